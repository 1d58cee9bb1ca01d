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
}

void cRipasso::Azzera()
{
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
            Risposta(r.codice, r.quando.giorno, r.esatta);
        }
    });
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
            Risposta(r.codice, r.quando.giorno, r.esatta);
        }
    });
    scartate_ = log.RigheScartate();
}

void cRipasso::Risposta(int32_t codice, int32_t giorno, bool esatta)
{
    if (codice < 1 || codice > Quesiti() || esclusi_[static_cast<size_t>(codice)])
        return;
    Quesito& q = quesiti_[static_cast<size_t>(codice)];
    if (q.risposte == 0) {
        q.memoria = fsrs::Prima(esatta);
        q.primo = giorno;
        q.ultimo = giorno;
    } else {
        // A day before the last answer's is the clock put back: the same day.
        const int32_t trascorsi = std::max(0, giorno - q.ultimo);
        q.memoria = fsrs::Dopo(q.memoria, trascorsi, esatta);
        q.ultimo += trascorsi;
        q.lapsus += !esatta && q.ultimaEsatta ? 1 : 0;
    }
    ++q.risposte;
    q.ultimaEsatta = esatta;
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
