/*
 * Holds one 64-bit Mersenne Twister, created on first use from random_device, plus an optional
 * fixed seed and a reseed counter shared by Randomize and FissaSeme; Rnd only draws, Randomize
 * reseeds, and FissaSeme chooses the mode and restarts the count.
 */
#include "model/Casuale.h"

#include <chrono>
#include <random>

namespace casuale {
namespace {

std::mt19937_64& Generatore()
{
    static std::mt19937_64 generatore(std::random_device{}());
    return generatore;
}

std::optional<uint64_t> gSemeFisso;
uint64_t gReseed = 0;

} // namespace

double Rnd()
{
    // 53 random bits make a double in [0, 1).
    return static_cast<double>(Generatore()() >> 11) * (1.0 / 9007199254740992.0);
}

void Randomize()
{
    ++gReseed;
    if (gSemeFisso) {
        // The counter varies each fixed-seed reseed, so successive reseeds differ from one another
        // yet repeat run after run.
        Generatore().seed(*gSemeFisso + gReseed * 0x9E3779B97F4A7C15ULL);
        return;
    }
    // The reseed counter keeps two reseeds within one clock tick apart.
    const uint64_t ora = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    std::seed_seq seme{static_cast<uint32_t>(ora), static_cast<uint32_t>(ora >> 32), static_cast<uint32_t>(gReseed),
                       static_cast<uint32_t>(gReseed >> 32)};
    Generatore().seed(seme);
}

void FissaSeme(std::optional<uint64_t> seme)
{
    gSemeFisso = seme;
    gReseed = 0;
    if (seme)
        Generatore().seed(*seme);
}

} // namespace casuale
