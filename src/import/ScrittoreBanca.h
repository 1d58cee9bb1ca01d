#pragma once

#include "import/Lettura.h"
#include "model/cArgomenti.h"

#include <cstdint>
#include <functional>
#include <string_view>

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
    // Notes on the questions kept (characters replaced by their plain equivalent, an
    // explanation left out for a character Windows-1252 cannot hold), in source order.
    std::vector<Segnalazione> avvisi;
    int quesiti = 0;
    int argomenti = 0;
    int risposte = 0; // the most answers a question has: the bank's NR:
    int risposteMinime = 0; // the fewest
    int scartate = 0;
    // The good questions, written or not: what leaving the bad rows out would
    // write (0 when a fault of the whole file stops it anyway).
    int buone = 0;
    // Reports past kSegnalazioniElencate in `errori` and `avvisi`, counted only.
    size_t erroriOltre = 0;
    size_t avvisiOltre = 0;
};

// The bank writer fed one question at a time, in source order: each is judged
// at once and kept as its encoded bank lines, so a large source never needs to
// be held as questions.
class ScrittoreBanca {
public:
    // `stimaByte`: about how large the kept lines may grow (memory set aside, not
    // used). Without `elencaScartati`, BancaScritta::scartati stays empty.
    ScrittoreBanca(int risposte, bool scartaErrate, size_t stimaByte = 0, bool elencaScartati = true);
    ~ScrittoreBanca();
    ScrittoreBanca(const ScrittoreBanca&) = delete;
    ScrittoreBanca& operator=(const ScrittoreBanca&) = delete;

    void Aggiungi(const QuesitoImportato& q);
    // The bank, with the reader's own faults (bad rows it found, faults of the
    // whole file; `erroriOltre` more rows only counted).
    BancaScritta Fine(const std::vector<Segnalazione>& erroriLettura, size_t erroriOltre = 0);
    // As Fine, but the bank goes to `scrivi` a block at a time, in order, and
    // BancaScritta::byte stays empty: a large bank is never held whole in
    // memory. `scrivi` is called only when there is a bank to write; once it
    // returns false, nothing more is given to it.
    BancaScritta Fine(const std::vector<Segnalazione>& erroriLettura, size_t erroriOltre,
        const std::function<bool(std::string_view)>& scrivi);

private:
    struct Tenuto {
        uint64_t inizio = 0; // its lines in testi_
        uint32_t lunghezza = 0;
        int32_t numero = 0; // without a number given: its place among those without one, until Fine
        int32_t argomento = 0;
        uint8_t difficolta = 0;
        uint8_t corretta = 0;
        bool numerato = false;
    };
    int limite_;
    bool scartaErrate_;
    bool elencaScartati_;
    size_t letti_ = 0;
    int massime_ = 0;
    int minime_ = 0;
    int64_t massimoNumero_ = -1;
    uint32_t senzaNumero_ = 0; // questions read without a number
    std::vector<int32_t> numeriScartati_; // the numbers of the questions left out, which stay taken
    BancaScritta esito_;
    cArgomenti argomenti_;
    std::vector<Tenuto> tenuti_;
    std::string testi_; // the kept questions' QD: and R lines, bank bytes
    std::vector<std::string_view> sostituiti_;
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
