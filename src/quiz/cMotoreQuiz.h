#pragma once

#include "model/cQuesiti.h"
#include "quiz/cRegoleProva.h"
#include "quiz/cRisultatiSimulazione.h"
#include "stats/cRecordBase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The quiz engine behind both quiz windows: it holds the test, the position and
// the answers, decides which question comes next, scores, and writes the
// statistics, the usage log and the results. The windows draw what it holds and
// forward the user's keys and clicks; nothing here knows a window.
//
// Two ways of taking a test:
// - Esercitazione (the drill): every answer is scored and recorded at once; a
//   deferred question comes back after the others; the test ends when none is
//   left unanswered.
// - Simulazione (the exam): the candidate moves freely, changes or clears
//   answers and flags questions; nothing is scored or written until the test is
//   handed in, and an abandoned test writes nothing.
class cMotoreQuiz {
public:
    enum class Modo { Esercitazione, Simulazione };
    // Where the lines of the usage log go, one at a time; the engine neither
    // knows nor cares whether they reach a file.
    using RegistroUso = std::function<void(const std::string& riga)>;

    // The outcome of a handed-in simulation, by topic too.
    struct Conteggio {
        std::string argomento; // Windows-1252, as in the bank
        int32_t domande = 0;
        int32_t esatte = 0;
        int32_t errate = 0;
        int32_t omesse = 0;
    };
    struct EsitoProva {
        cRisultatoSimulazione risultato;
        std::vector<Conteggio> perArgomento; // in order of first appearance in the test
        std::vector<bool> daRivedere; // by position from 0: flagged when handed in
        std::vector<int32_t> risposteOfferte; // by position from 0: the answers each question offered
        bool registrato = false; // the results line reached its file
        bool tempoScaduto = false; // handed in by the clock, not by the candidate
    };

    // `numRisposte` is the bank's answers per question. Without a statistics
    // store the engine works on a closed one: it reads zeros and drops writes;
    // without a log it writes none.
    cMotoreQuiz(std::shared_ptr<cQuesiti> quesiti, std::shared_ptr<cRecordBase> statistiche, int32_t numRisposte,
        RegistroUso registro, Modo modo = Modo::Esercitazione);

    Modo Modalita() const { return modo_; }
    int32_t Count() const { return quesiti_ ? quesiti_->Count() : 0; }
    // 1-based; 0 before the first question.
    int32_t Posizione() const { return posizione_; }
    std::shared_ptr<cQuesito> Quesito(int32_t posizione) const;
    std::shared_ptr<cQuesito> Corrente() const { return Quesito(posizione_); }
    // How many answers a question offers (RisposteOfferte in this bank): keys
    // and answer boxes beyond it do nothing.
    int32_t NumRisposte(const cQuesito& quesito) const;
    // Drops the test, the statistics store becoming a closed one: the window is gone.
    void Rilascia();

    // --- The drill -------------------------------------------------------------
    int32_t NumEsatte() const { return numEsatte_; }
    // Questions passed, answered or deferred: the largest position reached less one.
    int32_t Superati() const { return superati_; }
    // Right answers counted in the score line: never more than the questions passed.
    int32_t EsattePassate() const;
    // Resumes a saved test at `posizione` with `esatte` right answers; a damaged
    // session's values are kept within the test.
    void Riprendi(int32_t posizione, int32_t esatte);
    // Moves to the next unanswered question, wrapping round to the earliest
    // deferred one. False when no question is left: the test is over.
    bool Avanza();
    // The question on screen is presented: counts it in its statistics unless
    // `nonContare`, and gives its record as it was before.
    cRecordSpec Presenta(bool nonContare);
    // Scores answer `indice` (0 = A) of the question on screen and records it:
    // statistics, usage log. True when right.
    bool Rispondi(int indice);
    // The wrong-answer mark of a question, and its toggle by the user.
    bool Marcata(const cQuesito& quesito) const;
    void InvertiMarcatura();

    // --- The simulation --------------------------------------------------------
    void VaiA(int32_t posizione); // kept within the test
    bool Avanti();
    bool Indietro();
    // Chooses answer `indice` of the question on screen; the same one again
    // clears it. An answer the question does not offer does nothing.
    void Scegli(int indice);
    bool DaRivedere(int32_t posizione) const;
    void InvertiDaRivedere();
    int32_t Omesse() const;
    // The outcome as it would be now by these rules, nothing written.
    EsitoProva Calcola(const cRegoleProva& regole, int64_t secondi) const;
    // Hands in: the test's line in the usage log (`rigaTest`, empty for none),
    // then for each question in test order one presentation in its statistics
    // and, when answered, its answer as the drill records one; then the results
    // line into `percorsoRisultati`. Only once; later calls give the same outcome.
    // `statistiche`, when given, is the store written from now on: a simulation
    // opens (and makes) its statistics file only when it is handed in.
    EsitoProva Consegna(const cRegoleProva& regole, int64_t secondi, const std::string& rigaTest,
        const std::string& percorsoRisultati, std::shared_ptr<cRecordBase> statistiche = nullptr);
    bool Consegnata() const { return consegnata_; }

private:
    void RegistraRisposta(cQuesito& quesito, bool esatta);

    std::shared_ptr<cQuesiti> quesiti_;
    std::shared_ptr<cRecordBase> statistiche_;
    RegistroUso registro_;
    int32_t numRisposte_ = 4;
    Modo modo_;
    int32_t posizione_ = 0;
    int32_t numEsatte_ = 0;
    int32_t superati_ = 0;
    std::vector<bool> daRivedere_;
    bool consegnata_ = false;
    EsitoProva consegna_;
};
