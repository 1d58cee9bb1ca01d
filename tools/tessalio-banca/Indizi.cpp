#include "Indizi.h"

#include "model/cDocumento.h"
#include "model/cQuesito.h"

#include <algorithm>
#include <cstdio>

namespace banca {
namespace {

constexpr int64_t kQuesitiMinimi = 50;
constexpr int64_t kPuntiPiuLunga = 7;
constexpr int64_t kPuntiRipetuta = 8;

bool ChiaveValida(const cQuesito& quesito, int32_t numRisposte)
{
    return quesito.RispostaCorretta >= 1 && quesito.RispostaCorretta <= RisposteOfferte(quesito, numRisposte);
}

// Wide enough for the products below with any count a 64-bit integer holds.
__extension__ typedef __int128 Intero128;

// (rate - chance) in points, times 60 * quesiti * su so that every term is
// whole: a figure that lands exactly on a limit is never pushed over it by a
// rounding error.
Intero128 Scarto(const IndiziBanca& indizi, const Conteggio& c)
{
    return static_cast<Intero128>(6000) * indizi.quesiti * c.casi
        - static_cast<Intero128>(100) * indizi.sommaCaso * c.su;
}

Intero128 Soglia(const IndiziBanca& indizi, const Conteggio& c, int64_t punti)
{
    return static_cast<Intero128>(60) * punti * indizi.quesiti * c.su;
}

std::string Percento(double valore)
{
    char testo[32];
    std::snprintf(testo, sizeof testo, "%.1f%%", valore * 100.0);
    std::string s = testo;
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

} // namespace

IndiziBanca MisuraIndizi(const std::vector<cQuesito>& quesiti, int32_t numRisposte)
{
    IndiziBanca indizi;
    const cQuesito* precedente = nullptr;
    for (const auto& quesito : quesiti) {
        const cQuesito* q = &quesito;
        const int32_t offerte = RisposteOfferte(*q, numRisposte);
        ++indizi.quesiti;
        indizi.sommaCaso += 60 / offerte;
        if (ChiaveValida(*q, numRisposte)) {
            size_t massima = 0;
            int32_t quante = 0;
            int32_t quale = 0;
            for (int32_t k = 1; k <= offerte; ++k) {
                const size_t lunghezza = q->VisualRisposta(k).size();
                if (lunghezza > massima) {
                    massima = lunghezza;
                    quante = 1;
                    quale = k;
                } else if (lunghezza == massima) {
                    ++quante;
                }
            }
            if (quante == 1) {
                ++indizi.piuLunga.su;
                if (quale == q->RispostaCorretta)
                    ++indizi.piuLunga.casi;
            }
            if (precedente && ChiaveValida(*precedente, numRisposte)) {
                ++indizi.ripetuta.su;
                if (precedente->RispostaCorretta == q->RispostaCorretta)
                    ++indizi.ripetuta.casi;
            }
        }
        precedente = q;
    }
    return indizi;
}

std::vector<std::string> AvvisiIndizi(const IndiziBanca& indizi)
{
    std::vector<std::string> avvisi;
    if (indizi.quesiti < kQuesitiMinimi)
        return avvisi;
    const double caso = static_cast<double>(indizi.sommaCaso) / (60.0 * static_cast<double>(indizi.quesiti));
    auto quota = [](const Conteggio& c) { return static_cast<double>(c.casi) / static_cast<double>(c.su); };
    const Conteggio& lunga = indizi.piuLunga;
    if (lunga.su > 0 && Scarto(indizi, lunga) > Soglia(indizi, lunga, kPuntiPiuLunga))
        avvisi.push_back("avviso: la risposta esatta è la più lunga in " + std::to_string(lunga.casi) + " quesiti su "
            + std::to_string(lunga.su) + " che ne hanno una sola più lunga delle altre (" + Percento(quota(lunga))
            + "; a caso sarebbe il " + Percento(caso) + ")");
    const Conteggio& ripetuta = indizi.ripetuta;
    if (ripetuta.su > 0) {
        const Intero128 scarto = Scarto(indizi, ripetuta);
        if (scarto > Soglia(indizi, ripetuta, kPuntiRipetuta) || -scarto > Soglia(indizi, ripetuta, kPuntiRipetuta))
            avvisi.push_back("avviso: la risposta esatta ripete quella del quesito precedente in "
                + std::to_string(ripetuta.casi) + " quesiti su " + std::to_string(ripetuta.su) + " ("
                + Percento(quota(ripetuta)) + "; a caso sarebbe il " + Percento(caso) + ")");
    }
    return avvisi;
}

} // namespace banca
