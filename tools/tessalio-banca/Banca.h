#pragma once

#include <cstdint>
#include <iosfwd>
#include <string>

// The commands of the bank tool. Each returns the process exit status and
// writes its output and its complaints to the streams given.
namespace banca {

// Readable source (UTF-8, "#" comments) to bank file (Windows-1252, CR LF,
// texts encoded). Nothing is written when the source has a fault.
int Encode(const std::string& sorgente, const std::string& destinazione, bool conTrattini, std::ostream& errori);

// Bank file back to readable source.
int Decode(const std::string& banca, std::ostream& uscita, std::ostream& errori);

// The bank as the loader and the display conversion see it, as JSON; with
// `perGeneratore`, the texts as a printed test has them (each on one line).
int Show(const std::string& banca, bool perGeneratore, std::ostream& uscita, std::ostream& errori);

// Every line the loader skips or cannot read fully, one per line; 1 if any.
// Then one "avviso:" line per giveaway of the keys (Indizi.h), which leaves
// the exit status alone.
int Check(const std::string& banca, std::ostream& uscita, std::ostream& errori);

// A valid bank of `quesiti` questions over 8 topics, Windows-1252 and CR LF.
void Synth(int32_t quesiti, uint64_t seme, int32_t risposte, std::ostream& uscita);

} // namespace banca
