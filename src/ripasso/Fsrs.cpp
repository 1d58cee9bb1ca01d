#include "ripasso/Fsrs.h"

#include <algorithm>
#include <cmath>

namespace fsrs {
namespace {

const auto& w = kPesi;

// The factor F that makes R(S, S) = 0.9.
const double kFattore = std::pow(0.9, -1.0 / w[20]) - 1.0;
const double kEspW8 = std::exp(w[8]);
const double kTettoLapsus = std::exp(w[17] * w[18]); // a lapse never leaves S above S / this
const double kD0Facile = w[4] - std::exp(w[5] * 3.0) + 1.0;
// The same-day factor e^(w17·(G − 3 + w18)) of a right and of a wrong answer.
const double kStessoGiornoEsatta = std::exp(w[17] * w[18]);
const double kStessoGiornoErrata = std::exp(w[17] * (-2.0 + w[18]));

// x^y for x > 0 as exp and log: a replay of years of answers calls it a few
// times per answer, and the pair costs less than pow.
double Potenza(double x, double y)
{
    return std::exp(y * std::log(x));
}

double Stabilita(double s)
{
    return std::clamp(s, kStabilitaMinima, kStabilitaMassima);
}

double Difficolta(double d)
{
    return std::clamp(d, 1.0, 10.0);
}

int Voto(bool esatta)
{
    return esatta ? 3 : 1;
}

} // namespace

double Richiamo(double giorni, double stabilita)
{
    return Potenza(1.0 + kFattore * giorni / stabilita, -w[20]);
}

double Intervallo(double stabilita, double ritenzione)
{
    return stabilita / kFattore * (std::pow(ritenzione, -1.0 / w[20]) - 1.0);
}

double DifficoltaIniziale(int voto)
{
    return voto == 4 ? kD0Facile : w[4] - std::exp(w[5] * (voto - 1)) + 1.0;
}

Memoria Prima(bool esatta)
{
    const int g = Voto(esatta);
    return { Stabilita(w[static_cast<size_t>(g - 1)]), Difficolta(DifficoltaIniziale(g)) };
}

Memoria Dopo(const Memoria& prima, int32_t giorni, bool esatta)
{
    const int g = Voto(esatta);
    const double s = prima.stabilita;
    const double d = prima.difficolta;
    double nuova = 0;
    if (giorni <= 0) {
        nuova = s * (esatta ? kStessoGiornoEsatta : kStessoGiornoErrata) * Potenza(s, -w[19]);
        if (esatta)
            nuova = std::max(nuova, s);
    } else {
        const double r = Richiamo(giorni, s);
        if (esatta)
            nuova = s * (1.0 + kEspW8 * (11.0 - d) * Potenza(s, -w[9]) * (std::exp(w[10] * (1.0 - r)) - 1.0));
        else
            nuova = std::min(w[11] * Potenza(d, -w[12]) * (Potenza(s + 1.0, w[13]) - 1.0)
                    * std::exp(w[14] * (1.0 - r)),
                s / kTettoLapsus);
    }
    // Linear damping: the nearer D is to 10, the less a wrong answer adds.
    const double d1 = d - w[6] * (g - 3) * (10.0 - d) / 9.0;
    return { Stabilita(nuova), Difficolta(w[7] * kD0Facile + (1.0 - w[7]) * d1) };
}

} // namespace fsrs
