/*
 * Parses the numbers and Boolean words of bank, session and settings text by hand, with no locale.
 * LeggiNumero splits trimmed text into sign, whole part and fraction. LeggiIntero, LeggiDecimale
 * and LeggiBooleano each build on it. ArrotondaPari applies the same half-to-even rule to a double
 * that has already been computed.
 */
#include "model/Numeri.h"

#include <cctype>
#include <cmath>
#include <limits>

std::string_view TogliSpazi(std::string_view testo)
{
    // Only the space character is trimmed; a tab or line end stays and makes the text not a
    // number.
    while (!testo.empty() && testo.front() == ' ')
        testo.remove_prefix(1);
    while (!testo.empty() && testo.back() == ' ')
        testo.remove_suffix(1);
    return testo;
}

namespace {

// A number as banks, settings and sessions write it: blanks around, an optional
// sign, then a whole part and an optional fraction after a point, with at least
// one digit in all.
struct ParteNumero {
    bool negativo = false;
    double intero = 0; // exact: refused past 2^53
    double frazione = 0;
};

std::optional<ParteNumero> LeggiNumero(std::string_view testo)
{
    testo = TogliSpazi(testo);
    ParteNumero numero;
    if (!testo.empty() && (testo.front() == '+' || testo.front() == '-')) {
        numero.negativo = testo.front() == '-';
        testo.remove_prefix(1);
    }
    size_t i = 0;
    size_t cifre = 0;
    for (; i < testo.size() && testo[i] >= '0' && testo[i] <= '9'; ++i, ++cifre) {
        numero.intero = numero.intero * 10 + (testo[i] - '0');
        // The whole part stops at 2^53, beyond which a double can no longer count by one. The
        // check also ends long digit runs early.
        if (numero.intero > 9007199254740992.0)
            return std::nullopt;
    }
    if (i < testo.size() && testo[i] == '.') {
        // Each fraction digit adds digit × weight, with weights 0.1, 0.01 and so on; "2.5" gives a
        // fraction of exactly 0.5.
        double peso = 0.1;
        for (++i; i < testo.size() && testo[i] >= '0' && testo[i] <= '9'; ++i, ++cifre, peso /= 10)
            numero.frazione += (testo[i] - '0') * peso;
    }
    // Trailing characters, or no digit at all (as in "", "-" or "."), refuse the text. ".5" and
    // "5." are both accepted.
    if (i != testo.size() || cifre == 0)
        return std::nullopt;
    return numero;
}

} // namespace

std::optional<int32_t> LeggiIntero(std::string_view testo)
{
    const auto numero = LeggiNumero(testo);
    // Whole parts above 2^33 are refused before the int64 cast. Smaller ones that are still
    // outside int32 are caught after the sign is applied.
    if (!numero || numero->intero > double(int64_t(1) << 33))
        return std::nullopt;
    auto intero = static_cast<int64_t>(numero->intero);
    // Halves go to the even neighbour: "2.5" stays 2 and "3.5" becomes 4. The test is made on the
    // magnitude before the sign, so "-2.5" gives -2.
    if (numero->frazione > 0.5 || (numero->frazione == 0.5 && intero % 2 == 1))
        ++intero;
    if (numero->negativo)
        intero = -intero;
    // The range check comes after negation, so "-2147483648" is accepted while "2147483648" is
    // refused.
    if (intero < std::numeric_limits<int32_t>::min() || intero > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(intero);
}

std::optional<double> LeggiDecimale(std::string_view testo)
{
    const auto numero = LeggiNumero(testo);
    if (!numero)
        return std::nullopt;
    const double valore = numero->intero + numero->frazione;
    return numero->negativo ? -valore : valore;
}

int32_t ArrotondaPari(double valore)
{
    // NaN has no nearest whole number and becomes 0. Values at or beyond either end are clamped
    // before the cast.
    if (std::isnan(valore))
        return 0;
    if (valore >= std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (valore <= std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    // The default rounding mode sends halves to the even neighbour.
    const double arrotondato = std::nearbyint(valore);
    return static_cast<int32_t>(arrotondato);
}

std::optional<bool> LeggiBooleano(std::string_view testo)
{
    // Only the text side is folded to lower case; b is always passed in lower case.
    auto uguale = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) != b[i])
                return false;
        return true;
    };
    const std::string_view pulito = TogliSpazi(testo);
    if (uguale(pulito, "true"))
        return true;
    if (uguale(pulito, "false"))
        return false;
    // Any decimal counts, fraction included: "0.0" is false and "0.1" is true.
    if (auto numero = LeggiDecimale(pulito))
        return *numero != 0;
    return std::nullopt;
}

std::string TestoBooleano(bool valore)
{
    // Capital initials, which LeggiBooleano reads back in any case.
    return valore ? "True" : "False";
}
