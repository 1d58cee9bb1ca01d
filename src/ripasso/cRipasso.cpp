#include "ripasso/cRipasso.h"

#include "model/cDocumento.h"
#include "model/cQuesiti.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int32_t kAnnullata = 9;

std::vector<bool> Annullate(const cDocumento& banca)
{
    std::vector<bool> esclusi(static_cast<size_t>(banca.Quesiti()->Count()) + 1, false);
    for (const auto& q : *banca.Quesiti())
        if (q->Difficolta == kAnnullata && q->Codice >= 1 && static_cast<size_t>(q->Codice) < esclusi.size())
            esclusi[static_cast<size_t>(q->Codice)] = true;
    return esclusi;
}

} // namespace

cRipasso::cRipasso(const cDocumento& banca)
    : cRipasso(banca.Quesiti()->Count(), Annullate(banca))
{
}

cRipasso::cRipasso(int32_t quesiti, std::vector<bool> esclusi)
    : quesiti_(static_cast<size_t>(std::max(quesiti, 0)) + 1)
    , esclusi_(quesiti_.size(), 0)
{
    for (size_t i = 0; i < esclusi.size() && i < esclusi_.size(); ++i)
        esclusi_[i] = esclusi[i];
    esclusi_[0] = 1;
    marca_.assign(quesiti_.size(), 0);
    ultimaEsatta_.assign(quesiti_.size(), 0);
}

void cRipasso::Azzera()
{
    nGrezze_ = 0; // whatever a failed reading left waiting
    Svuota();
    std::fill(quesiti_.begin(), quesiti_.end(), Quesito {});
    std::fill(ultimaEsatta_.begin(), ultimaEsatta_.end(), 0);
    scartate_ = 0;
}

Esito cRipasso::Carica(const std::string& percorsoLog)
{
    Azzera();
    cLogUso log(Quesiti());
    const Esito letto = log.Carica(percorsoLog, [&](cLogUso::TipoRiga tipo) {
        if (tipo == cLogUso::TipoRiga::Risposta) {
            const cLogUso::Risposta& r = log.UltimaRisposta();
            Accoda(r.codice, r.quando.giorno, r.esatta);
        }
    });
    Concludi();
    scartate_ = log.RigheScartate();
    return letto;
}

void cRipasso::LeggiTesto(std::string_view testo)
{
    Azzera();
    cLogUso log(Quesiti());
    log.LeggiTesto(testo, [&](cLogUso::TipoRiga tipo) {
        if (tipo == cLogUso::TipoRiga::Risposta) {
            const cLogUso::Risposta& r = log.UltimaRisposta();
            Accoda(r.codice, r.quando.giorno, r.esatta);
        }
    });
    Concludi();
    scartate_ = log.RigheScartate();
}

void cRipasso::Risposta(int32_t codice, int32_t giorno, bool esatta)
{
    Accoda(codice, giorno, esatta);
    Concludi();
}

void cRipasso::Elabora()
{
    const size_t n = nGrezze_;
    nGrezze_ = 0;
    const auto ultimo = static_cast<uint32_t>(Quesiti());
    // Everything the loop reads, in locals, so that no store of the loop makes
    // the compiler fetch it again.
    Quesito* const stati = quesiti_.data();
    const uint8_t* const esclusi = esclusi_.data();
    uint32_t* const marche = marca_.data();
    uint8_t* const ultimaEsatta = ultimaEsatta_.data();
    const Grezza* const grezze = grezze_;
    uint32_t lotto = lotto_;
    for (size_t k = 0; k < n; ++k) {
        const auto [codice, giorno, esatta] = grezze[k];
        if (static_cast<uint32_t>(codice) > ultimo)
            continue;
        Quesito& q = stati[codice];
        // A question left out keeps no answer: it is looked for only among those with none.
        if (q.risposte == 0) [[unlikely]] {
            if (esclusi[codice])
                continue;
            q.memoria = fsrs::Prima(esatta);
            q.primo = giorno;
            q.ultimo = giorno;
            q.risposte = 1;
            ultimaEsatta[codice] = esatta;
            continue;
        }
        // A question whose answer waits in the block: its next goes into the
        // second generation, and a third empties the block first.
        size_t generazione = 0;
        if (marche[codice] >> 1 == lotto) [[unlikely]] {
            if (marche[codice] & 1) {
                Svuota();
                lotto = lotto_;
            } else
                generazione = 1;
        }
        // A day before the last answer's is the clock put back: the same day.
        const int32_t dopo = giorno - q.ultimo;
        const int32_t trascorsi = dopo & ~(dopo >> 31);
        const bool pieno = blocco_.Aggiungi(generazione, q.memoria, trascorsi, esatta, codice);
        marche[codice] = lotto << 1 | static_cast<uint32_t>(generazione);
        q.memoria.difficolta = fsrs::DifficoltaDopo(q.memoria.difficolta, esatta);
        q.ultimo += trascorsi;
        // Without a branch: right and wrong come in no order a branch could guess.
        q.lapsus += static_cast<int32_t>(static_cast<uint8_t>(!esatta) & ultimaEsatta[codice]);
        ++q.risposte;
        ultimaEsatta[codice] = esatta;
        if (pieno) [[unlikely]] {
            Svuota();
            lotto = lotto_;
        }
    }
}

void cRipasso::Svuota()
{
    if (blocco_.Passi() == 0)
        return;
    blocco_.Calcola([this](int32_t codice) { return quesiti_[static_cast<size_t>(codice)].memoria.stabilita; },
        [this](int32_t codice, double s) { quesiti_[static_cast<size_t>(codice)].memoria.stabilita = s; });
    // A new block number leaves every question out of it at once.
    if (++lotto_ == 1u << 31) {
        std::fill(marca_.begin(), marca_.end(), 0);
        lotto_ = 1;
    }
}

double cRipasso::Richiamo(int32_t codice, int32_t oggi) const
{
    const Quesito& q = Stato(codice);
    return fsrs::Richiamo(std::max(0, oggi - q.ultimo), q.memoria.stabilita);
}

int32_t cRipasso::Scadenza(int32_t codice, double ritenzione) const
{
    const Quesito& q = Stato(codice);
    const double giorni = std::round(fsrs::Intervallo(q.memoria.stabilita, ritenzione));
    // S is at most 100 years, so the interval fits a day count.
    return q.ultimo + std::max(1, static_cast<int32_t>(giorni));
}

int32_t cRipasso::Scadenza(int32_t codice, double ritenzione, int32_t oggi) const
{
    const int32_t ultimo = Stato(codice).ultimo;
    return Scadenza(codice, ritenzione) - (ultimo > oggi ? ultimo - oggi : 0);
}
