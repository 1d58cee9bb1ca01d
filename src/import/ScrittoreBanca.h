#pragma once

#include "import/Lettura.h"

#include <string>
#include <vector>

namespace importa {

// The outcome of judging the questions a reader found and writing them as a bank.
struct BancaScritta {
    std::string byte; // the bank file (empty when nothing may be written)
    std::vector<Segnalazione> errori; // bad rows, in source order (riga 0: the whole file)
    int quesiti = 0;
    int argomenti = 0;
    int risposte = 0;
    int scartate = 0;
};

// Judges every question (question text, at least two answers, a correct answer
// that names one of them, number, difficulty, Windows-1252 texts) and writes the
// good ones as a bank: NR: line, topics in order of first appearance, questions
// grouped by topic in their source order. `risposte` fixes the answers per
// question (0: the most any good question has). With bad rows and without
// `scartaErrate` nothing is written.
BancaScritta ScriviBanca(const Lettura& lettura, int risposte, bool scartaErrate);

} // namespace importa
