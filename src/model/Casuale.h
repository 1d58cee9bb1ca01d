#pragma once

#include <cstdint>
#include <optional>

// The process-wide uniform random source. The operations that shuffle or draw
// reseed it when they start; two reseeds never give the same sequence, even
// within the same clock tick.
namespace casuale {

// Next value in [0, 1).
double Rnd();

// Reseeds from the high-resolution clock (or, once a test fixed a seed, from
// that seed and the number of reseeds so far, so runs repeat exactly).
void Randomize();

// Tests fix the seed; nullopt goes back to the clock.
void FissaSeme(std::optional<uint64_t> seme);

} // namespace casuale
