#pragma once

#include "model/Esito.h"
#include "ripasso/Fsrs.h"
#include "stats/cLogUso.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class cDocumento;

// What the candidate remembers of each question of a bank, replayed from its
// usage log: every answer of the drill and of the simulation, in the order the
// log has them, moves the question's memory by the model (see Fsrs.h). Days are
// the calendar dates of the lines; a date before the question's previous answer
// (the clock was put back) counts as that answer's day. Damaged lines, codes
// outside the bank and annulled questions take no part.
class cRipasso {
public:
    // 32 bytes on a 32-byte boundary: the state of a question never spans two
    // cache lines, and the replay reads and writes one per answer.
    struct alignas(32) Quesito {
        fsrs::Memoria memoria;
        int32_t primo = 0; // day of the first answer, days since 1 January 1970
        int32_t ultimo = 0; // day of the last answer
        int32_t risposte = 0; // 0: never answered
        int32_t lapsus = 0; // wrong answers right after a right one
    };

    // Annulled questions of `banca` are left out.
    explicit cRipasso(const cDocumento& banca);
    // Questions 1 to `quesiti`; `esclusi[codice]` (when there) leaves one out.
    cRipasso(int32_t quesiti, std::vector<bool> esclusi);

    // Replays the log file; a missing log is an empty history. Fails only when
    // the file is there but cannot be read. Each reading starts from nothing.
    Esito Carica(const std::string& percorsoLog);
    void LeggiTesto(std::string_view log);
    // One answer, as a log line would give it.
    void Risposta(int32_t codice, int32_t giorno, bool esatta);
    // A replay fed by a reading of the log made for something else (the progress
    // figures): Inizia, then every answer line's answer in the log's order, then
    // Finisci with the damaged lines that reading counted. The memory of the
    // questions is final only after Finisci.
    void Inizia() { Azzera(); }
    void Accoda(const cLogUso::Risposta& r) { Accoda(r.codice, r.quando.giorno, r.esatta); }
    void Finisci(int64_t righeScartate)
    {
        Concludi();
        scartate_ = righeScartate;
    }
    // Forgets every answer.
    void Azzera();

    int32_t Quesiti() const { return static_cast<int32_t>(quesiti_.size()) - 1; }
    // Codes 1 to Quesiti().
    const Quesito& Stato(int32_t codice) const { return quesiti_[static_cast<size_t>(codice)]; }
    bool Escluso(int32_t codice) const { return esclusi_[static_cast<size_t>(codice)] != 0; }
    int64_t RigheScartate() const { return scartate_; }

    // The chance of recalling an answered question on day `oggi`.
    double Richiamo(int32_t codice, int32_t oggi) const;
    // The day an answered question falls due: its last answer's day plus
    // max(1, round(I(S, r))). It may lie before today.
    int32_t Scadenza(int32_t codice, double ritenzione) const;
    // The same on day `oggi`: a last answer dated after it (the clock was ahead
    // when it was written, or the line was damaged into a far year) counts as
    // given on `oggi`, so the question is not put off until that date.
    int32_t Scadenza(int32_t codice, double ritenzione, int32_t oggi) const;

private:
    // The answers of the log are taken as they come and worked a few hundred at
    // a time, in a loop of their own (Elabora). Later answers of different
    // questions go into a block whose stabilities are computed together
    // (fsrs::Blocco); D moves at once. A question's S is final once the block is
    // emptied, as Concludi does for Carica, LeggiTesto, Risposta and Finisci
    // before they return.
    void Accoda(int32_t codice, int32_t giorno, bool esatta)
    {
        grezze_[nGrezze_] = { codice, giorno, esatta };
        if (++nGrezze_ == kGrezze)
            Elabora();
    }
    void Elabora();
    void Svuota();
    void Concludi()
    {
        Elabora();
        Svuota();
    }

    struct Grezza {
        int32_t codice = 0;
        int32_t giorno = 0;
        bool esatta = false;
    };
    static constexpr size_t kGrezze = 256;

    std::vector<Quesito> quesiti_; // index 0 unused
    std::vector<uint8_t> esclusi_;
    int64_t scartate_ = 0;
    fsrs::Blocco blocco_;
    // Per question: the block its last answer waits in, times two, plus its generation.
    std::vector<uint32_t> marca_;
    std::vector<uint8_t> ultimaEsatta_; // per question: its last answer was right
    uint32_t lotto_ = 1;
    Grezza grezze_[kGrezze];
    size_t nGrezze_ = 0;
};
