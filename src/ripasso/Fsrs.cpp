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
    return std::pow(1.0 + kFattore * giorni / stabilita, -w[20]);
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
        nuova = s * std::exp(w[17] * (g - 3 + w[18])) * std::pow(s, -w[19]);
        if (esatta)
            nuova = std::max(nuova, s);
    } else {
        const double r = Richiamo(giorni, s);
        if (esatta)
            nuova = s * (1.0 + kEspW8 * (11.0 - d) * std::pow(s, -w[9]) * (std::exp(w[10] * (1.0 - r)) - 1.0));
        else
            nuova = std::min(w[11] * std::pow(d, -w[12]) * (std::pow(s + 1.0, w[13]) - 1.0)
                    * std::exp(w[14] * (1.0 - r)),
                s / kTettoLapsus);
    }
    // Linear damping: the nearer D is to 10, the less a wrong answer adds.
    const double d1 = d - w[6] * (g - 3) * (10.0 - d) / 9.0;
    return { Stabilita(nuova), Difficolta(w[7] * kD0Facile + (1.0 - w[7]) * d1) };
}

} // namespace fsrs
