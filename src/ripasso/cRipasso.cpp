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
    , esclusi_(std::move(esclusi))
{
    esclusi_.resize(quesiti_.size(), false);
    esclusi_[0] = true;
    lottoDi_.assign(quesiti_.size(), 0);
}

void cRipasso::Azzera()
{
    Svuota(); // whatever a failed reading left waiting
    std::fill(quesiti_.begin(), quesiti_.end(), Quesito {});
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
    Svuota();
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
    Svuota();
    scartate_ = log.RigheScartate();
}

void cRipasso::Risposta(int32_t codice, int32_t giorno, bool esatta)
{
    Accoda(codice, giorno, esatta);
    Svuota();
}

void cRipasso::Accoda(int32_t codice, int32_t giorno, bool esatta)
{
    if (codice < 1 || codice > Quesiti() || esclusi_[static_cast<size_t>(codice)])
        return;
    const auto i = static_cast<size_t>(codice);
    // A question answered again must first have its stability from the block.
    if (lottoDi_[i] == lotto_)
        Svuota();
    Quesito& q = quesiti_[i];
    if (q.risposte == 0) {
        q.memoria = fsrs::Prima(esatta);
        q.primo = giorno;
        q.ultimo = giorno;
    } else {
        // A day before the last answer's is the clock put back: the same day.
        const int32_t trascorsi = std::max(0, giorno - q.ultimo);
        inAttesa_[blocco_.Passi()] = codice;
        blocco_.Aggiungi(q.memoria, trascorsi, esatta);
        lottoDi_[i] = lotto_;
        q.ultimo += trascorsi;
        // Without a branch: right and wrong come in no order a branch could guess.
        q.lapsus += static_cast<int32_t>(!esatta & q.ultimaEsatta);
    }
    ++q.risposte;
    q.ultimaEsatta = esatta;
    if (blocco_.Pieno())
        Svuota();
}

void cRipasso::Svuota()
{
    const size_t n = blocco_.Passi();
    if (n == 0)
        return;
    fsrs::Memoria dopo[fsrs::Blocco::kCapienza];
    blocco_.Calcola(dopo);
    for (size_t k = 0; k < n; ++k)
        quesiti_[static_cast<size_t>(inAttesa_[k])].memoria = dopo[k];
    // A new block number leaves every question out of it at once.
    if (++lotto_ == 0) {
        std::fill(lottoDi_.begin(), lottoDi_.end(), 0);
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
