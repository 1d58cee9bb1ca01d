#include "model/Numeri.h"

#include <cctype>
#include <cmath>
#include <limits>

std::string_view TogliSpazi(std::string_view testo)
{
    while (!testo.empty() && testo.front() == ' ')
        testo.remove_prefix(1);
    while (!testo.empty() && testo.back() == ' ')
        testo.remove_suffix(1);
    return testo;
}

std::optional<int32_t> LeggiIntero(std::string_view testo)
{
    testo = TogliSpazi(testo);
    if (testo.empty())
        return std::nullopt;
    bool negativo = false;
    if (testo.front() == '+' || testo.front() == '-') {
        negativo = testo.front() == '-';
        testo.remove_prefix(1);
    }
    // Whole part, then an optional fraction; at least one digit in all.
    int64_t intero = 0;
    size_t i = 0;
    size_t cifre = 0;
    for (; i < testo.size() && testo[i] >= '0' && testo[i] <= '9'; ++i, ++cifre) {
        intero = intero * 10 + (testo[i] - '0');
        if (intero > int64_t(1) << 33)
            return std::nullopt;
    }
    double frazione = 0;
    if (i < testo.size() && testo[i] == '.') {
        double peso = 0.1;
        for (++i; i < testo.size() && testo[i] >= '0' && testo[i] <= '9'; ++i, ++cifre, peso /= 10)
            frazione += (testo[i] - '0') * peso;
    }
    if (i != testo.size() || cifre == 0)
        return std::nullopt;
    if (frazione > 0.5 || (frazione == 0.5 && intero % 2 == 1))
        ++intero;
    if (negativo)
        intero = -intero;
    if (intero < std::numeric_limits<int32_t>::min() || intero > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(intero);
}

std::optional<double> LeggiDecimale(std::string_view testo)
{
    testo = TogliSpazi(testo);
    bool negativo = false;
    if (!testo.empty() && (testo.front() == '+' || testo.front() == '-')) {
        negativo = testo.front() == '-';
        testo.remove_prefix(1);
    }
    double intero = 0;
    size_t i = 0;
    size_t cifre = 0;
    for (; i < testo.size() && testo[i] >= '0' && testo[i] <= '9'; ++i, ++cifre) {
        intero = intero * 10 + (testo[i] - '0');
        if (intero > 9007199254740992.0)
            return std::nullopt;
    }
    double frazione = 0;
    if (i < testo.size() && testo[i] == '.') {
        double peso = 0.1;
        for (++i; i < testo.size() && testo[i] >= '0' && testo[i] <= '9'; ++i, ++cifre, peso /= 10)
            frazione += (testo[i] - '0') * peso;
    }
    if (i != testo.size() || cifre == 0)
        return std::nullopt;
    const double valore = intero + frazione;
    return negativo ? -valore : valore;
}

int32_t ArrotondaPari(double valore)
{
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
    if (auto numero = LeggiDecimale(pulito))
        return *numero != 0;
    return std::nullopt;
}

std::string TestoBooleano(bool valore) { return valore ? "True" : "False"; }
