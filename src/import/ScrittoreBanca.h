#pragma once

#include "import/Lettura.h"

#include <string>
#include <utility>
#include <vector>

namespace importa {

// The outcome of judging the questions a reader found and writing them as a bank.
struct BancaScritta {
    std::string byte; // the bank file (empty when nothing may be written)
    std::vector<Segnalazione> errori; // bad rows, in source order (riga 0: the whole file)
    // The questions left out, by their place among those read, with the reason; in that order.
    std::vector<std::pair<size_t, std::string>> scartati;
    // What the user should know about questions kept: an explanation left out
    // (a character Windows-1252 cannot hold costs the explanation, not the question).
    std::vector<Segnalazione> note;
    int quesiti = 0;
    int argomenti = 0;
    int risposte = 0; // the most answers a question has: the bank's NR:
    int risposteMinime = 0; // the fewest
    int scartate = 0;
};

// Judges every question (question text, two to five answers, a correct answer
// that names one of them, number, difficulty, Windows-1252 texts) and writes the
// good ones as a bank: NR: line (the most answers any question has), topics in
// order of first appearance, questions grouped by topic in their source order,
// each with its own answer lines. `risposte` keeps at most that many answers
// per question (0: all of them). With bad rows and without `scartaErrate`
// nothing is written.
BancaScritta ScriviBanca(const Lettura& lettura, int risposte, bool scartaErrate);

} // namespace importa
