/*
 * Runs one test over a shared list of questions. A 1-based position moves through the list, and
 * each answer is stored on its question as RispostaData: 0 for none, otherwise the answer number
 * counted from 1. Per-question statistics are read and written by question code in the statistics
 * store. In the drill, Avanza picks the question, Presenta counts its showing and Rispondi scores
 * and records at once. In the simulation, VaiA, Avanti, Indietro and Scegli only change answers
 * and flags, and Consegna does all the writing once. Rilascia empties the list pointer, which is
 * why the methods below test it before use.
 */
#include "quiz/cMotoreQuiz.h"

#include "model/RisposteOfferte.h"
#include "model/cArgomento.h"
#include "platform/Piattaforma.h"

#include <algorithm>
#include <limits>

namespace {

// Counters of a damaged statistics file may sit at the top of the range: they
// stay there rather than wrap round.
void Incrementa(int32_t& contatore)
{
    if (contatore < std::numeric_limits<int32_t>::max())
        ++contatore;
}

} // namespace

// Absent pointers are replaced by an empty list, a default-built store and a log that discards
// lines, so later code can call them without checking for null.
cMotoreQuiz::cMotoreQuiz(std::shared_ptr<cQuesiti> quesiti, std::shared_ptr<cRecordBase> statistiche,
    int32_t numRisposte, RegistroUso registro, Modo modo)
    : quesiti_(quesiti ? std::move(quesiti) : std::make_shared<cQuesiti>())
    , statistiche_(statistiche ? std::move(statistiche) : std::make_shared<cRecordBase>())
    , registro_(registro ? std::move(registro) : [](const std::string&) {})
    , numRisposte_(numRisposte)
    , modo_(modo)
{
    // One review flag per question: position p is at index p-1.
    daRivedere_.assign(static_cast<size_t>(quesiti_->Count()), false);
    // A simulation opens on the first question; the drill stays at 0 so that its first Avanza
    // moves to 1.
    if (modo_ == Modo::Simulazione && quesiti_->Count() > 0)
        posizione_ = 1;
}

std::shared_ptr<cQuesito> cMotoreQuiz::Quesito(int32_t posizione) const
{
    return quesiti_ ? quesiti_->Item(posizione) : nullptr;
}

int32_t cMotoreQuiz::NumRisposte(const cQuesito& quesito) const
{
    return RisposteOfferte(quesito, numRisposte_);
}

void cMotoreQuiz::Rilascia()
{
    quesiti_.reset();
    // The store is replaced rather than cleared, so Marcata and the statistics writes never meet a
    // null store.
    statistiche_ = std::make_shared<cRecordBase>();
}

// ---------------------------------------------------------------------------
// The drill

int32_t cMotoreQuiz::EsattePassate() const
{
    // superati_ starts at 0 and only grows through std::max, so the clamp range is always valid.
    // Resumed with 5 right but only 3 passed, the score line shows 3.
    return std::clamp(numEsatte_, 0, superati_);
}

void cMotoreQuiz::Riprendi(int32_t posizione, int32_t esatte)
{
    if (!quesiti_)
        return;
    // superati_ is not restored here; Presenta and Avanza raise it from the new position.
    posizione_ = std::clamp<int32_t>(posizione, 0, quesiti_->Count());
    numEsatte_ = std::clamp<int32_t>(esatte, 0, quesiti_->NumRisposteEsatte());
}

bool cMotoreQuiz::Avanza()
{
    if (!quesiti_)
        return false;
    const int32_t totale = quesiti_->Count();
    while (true) {
        // Past the end, the scan finds the earliest question still unanswered (a deferred one) and
        // sets the position just before it, so the step below lands on it. With three questions
        // and only the second unanswered, position 3 becomes 1 and then 2, and superati_ becomes 3
        // because every question has been passed once.
        if (posizione_ >= totale) {
            int32_t trovato = 0;
            for (int32_t i = 1; i <= totale && trovato == 0; ++i)
                if (const auto q = quesiti_->Item(i); q && q->RispostaData == 0)
                    trovato = i;
            if (trovato == 0)
                return false;
            superati_ = std::max(superati_, totale);
            posizione_ = trovato - 1;
        }
        ++posizione_;
        // Answered or missing items are stepped over; standing at position p means p-1 questions
        // were passed.
        if (const auto q = quesiti_->Item(posizione_); q && q->RispostaData == 0) {
            superati_ = std::max(superati_, posizione_ - 1);
            return true;
        }
    }
}

cRecordSpec cMotoreQuiz::Presenta(bool nonContare)
{
    const auto q = Corrente();
    if (!q)
        return {};
    // The record is read before the increment and returned as it was, so the caller sees the
    // counts from before this showing.
    const cRecordSpec prima = statistiche_->ReadRecord(q->Codice);
    if (!nonContare) {
        cRecordSpec r = prima;
        Incrementa(r.nVisualizzate);
        statistiche_->WriteRecord(q->Codice, r);
    }
    superati_ = std::max(superati_, posizione_ - 1);
    return prima;
}

void cMotoreQuiz::RegistraRisposta(cQuesito& q, bool esatta)
{
    // The log line is DOM: followed by the clock's date and time, the question code, and 1 or 0
    // for right or wrong.
    registro_(
        "DOM:" + piattaforma::Clock().DataOraGenerale() + "|" + std::to_string(q.Codice) + "|" + (esatta ? "1" : "0"));
    // Reading, changing and writing back the whole record keeps its other counters and its mark.
    cRecordSpec r = statistiche_->ReadRecord(q.Codice);
    if (esatta) {
        Incrementa(r.nEsatte);
    } else {
        // A wrong answer always marks the question, whatever "Registra le risposte errate" says.
        r.bnUltimoEsito = cRecordSpec::kMarcata;
        Incrementa(r.nSbagliate);
    }
    statistiche_->WriteRecord(q.Codice, r);
}

bool cMotoreQuiz::Rispondi(int indice)
{
    const auto q = Corrente();
    if (!q)
        return false;
    // Answers are stored from 1 so that 0 keeps meaning no answer: index 0 (A) is stored as 1.
    q->RispostaData = indice + 1;
    const bool esatta = q->RispostaData == q->RispostaCorretta;
    if (esatta)
        Incrementa(numEsatte_);
    RegistraRisposta(*q, esatta);
    return esatta;
}

bool cMotoreQuiz::Marcata(const cQuesito& quesito) const
{
    return statistiche_->ReadRecord(quesito.Codice).bnUltimoEsito == cRecordSpec::kMarcata;
}

void cMotoreQuiz::InvertiMarcatura()
{
    const auto q = Corrente();
    if (!q)
        return;
    cRecordSpec r = statistiche_->ReadRecord(q->Codice);
    // Unmarking writes 1, not whatever value the record held before it was marked.
    r.bnUltimoEsito = r.bnUltimoEsito == cRecordSpec::kMarcata ? 1 : cRecordSpec::kMarcata;
    statistiche_->WriteRecord(q->Codice, r);
}

// ---------------------------------------------------------------------------
// The simulation

void cMotoreQuiz::VaiA(int32_t posizione)
{
    // Without questions the range 1..0 would be invalid for std::clamp, so the position is left as
    // it is.
    if (Count() > 0)
        posizione_ = std::clamp<int32_t>(posizione, 1, Count());
}

bool cMotoreQuiz::Avanti()
{
    if (posizione_ >= Count())
        return false;
    ++posizione_;
    return true;
}

bool cMotoreQuiz::Indietro()
{
    if (posizione_ <= 1)
        return false;
    --posizione_;
    return true;
}

void cMotoreQuiz::Scegli(int indice)
{
    const auto q = Corrente();
    if (!q || consegnata_ || indice < 0 || indice >= NumRisposte(*q))
        return;
    // Choosing the same answer again stores 0: choosing B twice leaves the question blank.
    q->RispostaData = q->RispostaData == indice + 1 ? 0 : indice + 1;
}

bool cMotoreQuiz::DaRivedere(int32_t posizione) const
{
    return posizione >= 1 && posizione <= static_cast<int32_t>(daRivedere_.size())
        && daRivedere_[static_cast<size_t>(posizione - 1)];
}

void cMotoreQuiz::InvertiDaRivedere()
{
    if (posizione_ >= 1 && posizione_ <= static_cast<int32_t>(daRivedere_.size()))
        daRivedere_[static_cast<size_t>(posizione_ - 1)] = !daRivedere_[static_cast<size_t>(posizione_ - 1)];
}

int32_t cMotoreQuiz::Omesse() const
{
    if (!quesiti_)
        return 0;
    return static_cast<int32_t>(
        std::count_if(quesiti_->begin(), quesiti_->end(), [](const auto& q) { return q->RispostaData == 0; }));
}

cMotoreQuiz::EsitoProva cMotoreQuiz::Calcola(const cRegoleProva& regole, int64_t secondi) const
{
    EsitoProva esito;
    auto& r = esito.risultato;
    if (quesiti_) {
        for (const auto& q : *quesiti_) {
            const std::string argomento = q->Argomento ? q->Argomento->Descrizione : std::string();
            // Topics are matched by description with a linear search; questions without a topic
            // are grouped under the empty string.
            auto voce = std::find_if(esito.perArgomento.begin(), esito.perArgomento.end(),
                [&](const Conteggio& c) { return c.argomento == argomento; });
            if (voce == esito.perArgomento.end()) {
                esito.perArgomento.push_back({ argomento, 0, 0, 0, 0 });
                voce = esito.perArgomento.end() - 1;
            }
            ++voce->domande;
            ++r.domande;
            esito.risposteOfferte.push_back(NumRisposte(*q));
            if (q->RispostaData == 0) {
                ++voce->omesse;
                ++r.omesse;
            } else if (q->RispostaData == q->RispostaCorretta) {
                ++voce->esatte;
                ++r.esatte;
            } else {
                ++voce->errate;
                ++r.errate;
            }
        }
    }
    r.punteggio = regole.Punteggio(r.esatte, r.errate, r.omesse);
    r.massimo = regole.Massimo(r.domande);
    r.soglia = regole.Soglia;
    // A negative elapsed time is recorded as 0.
    r.secondi = std::max<int64_t>(secondi, 0);
    r.regole = regole;
    esito.daRivedere = daRivedere_;
    return esito;
}

cMotoreQuiz::EsitoProva cMotoreQuiz::Consegna(const cRegoleProva& regole, int64_t secondi, const std::string& rigaTest,
    const std::string& percorsoRisultati, std::shared_ptr<cRecordBase> statistiche)
{
    if (consegnata_)
        return consegna_;
    // The flag is set before any writing, so a second call returns the first outcome untouched,
    // even when given other rules or paths.
    consegnata_ = true;
    // The new store takes effect before the per-question writes below.
    if (statistiche)
        statistiche_ = std::move(statistiche);
    consegna_ = Calcola(regole, secondi);
    // The date text is taken from the clock and then read into quando by the same reader LeggiRiga
    // uses on the results file.
    consegna_.risultato.data = piattaforma::Clock().DataOraGenerale();
    (void)cLogUso::LeggiIstante(consegna_.risultato.data, consegna_.risultato.quando);

    if (!rigaTest.empty())
        registro_(rigaTest);
    if (quesiti_) {
        for (const auto& q : *quesiti_) {
            cRecordSpec r = statistiche_->ReadRecord(q->Codice);
            Incrementa(r.nVisualizzate);
            statistiche_->WriteRecord(q->Codice, r);
            // A blank answer changes nothing else: not even the skipped counter,
            // which no operation of the trainer advances.
            if (q->RispostaData != 0)
                RegistraRisposta(*q, q->RispostaData == q->RispostaCorretta);
        }
    }
    // registrato only reports whether Aggiungi wrote the whole line; the statistics and log writes
    // above happen either way.
    consegna_.registrato = cRisultatiSimulazione::Aggiungi(percorsoRisultati, consegna_.risultato);
    return consegna_;
}
