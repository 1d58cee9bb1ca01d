/*
 * Scores a test in ten-thousandths of a point, checks a set of rules against their limits, and
 * converts points between text and that fixed-point form. LeggiPunti parses text typed by the user
 * or read from a file, and TestoPunti writes the exact form files keep. The two TestoPunteggio
 * overloads and TestoPuntiEsatti produce the comma forms shown to the user. All arithmetic is
 * integer, so the only loss of digits is the deliberate rounding to hundredths.
 */
#include "quiz/cRegoleProva.h"

#include <cstdlib>

int64_t cRegoleProva::Punteggio(int32_t esatte, int32_t errate, int32_t omesse) const
{
    // The int32 counts are promoted to int64 by the points: 30 wrong answers at -3300 give -99000,
    // that is -9.9 points.
    return esatte * PuntiEsatta + errate * PuntiErrata + omesse * PuntiOmessa;
}

int64_t cRegoleProva::Massimo(int32_t domande) const
{
    // Whatever a notice gives a blank or a wrong answer, a full score is all right.
    return static_cast<int64_t>(domande) * PuntiEsatta;
}

std::string cRegoleProva::Problema() const
{
    if (Domande < 1 || Domande > kMassimoDomande)
        return "il numero di quesiti va da 1 a " + std::to_string(kMassimoDomande);
    if (Minuti < 0 || Minuti > kMassimoMinuti)
        return "i minuti vanno da 0 (nessun limite) a " + std::to_string(kMassimoMinuti);
    for (const int64_t p : { PuntiEsatta, PuntiErrata, PuntiOmessa })
        if (p < -kMassimoPunti || p > kMassimoPunti)
            return "i punti di una risposta vanno da -1000 a 1000";
    if (Soglia && (*Soglia < -kMassimoPunti * kMassimoDomande || *Soglia > kMassimoPunti * kMassimoDomande))
        return "punteggio minimo fuori misura";
    return {};
}

std::optional<int64_t> LeggiPunti(std::string_view testo)
{
    while (!testo.empty() && (testo.front() == ' ' || testo.front() == '\t'))
        testo.remove_prefix(1);
    while (!testo.empty() && (testo.back() == ' ' || testo.back() == '\t'))
        testo.remove_suffix(1);
    bool negativo = false;
    if (!testo.empty() && (testo.front() == '+' || testo.front() == '-')) {
        negativo = testo.front() == '-';
        testo.remove_prefix(1);
    }
    int64_t intero = 0;
    size_t cifreIntere = 0;
    while (!testo.empty() && testo.front() >= '0' && testo.front() <= '9') {
        intero = intero * 10 + (testo.front() - '0');
        // The integer part stops at 100000000, the largest pass mark Problema allows in whole
        // points; this also ends the digit loop long before int64 could overflow.
        if (intero > cRegoleProva::kMassimoPunti * cRegoleProva::kMassimoDomande / cRegoleProva::kUnita)
            return std::nullopt;
        ++cifreIntere;
        testo.remove_prefix(1);
    }
    int64_t decimi = 0;
    size_t cifreDecimali = 0;
    if (!testo.empty() && (testo.front() == ',' || testo.front() == '.')) {
        testo.remove_prefix(1);
        while (!testo.empty() && testo.front() >= '0' && testo.front() <= '9') {
            if (++cifreDecimali > 4)
                return std::nullopt; // finer than a ten-thousandth: not a notice's points
            decimi = decimi * 10 + (testo.front() - '0');
            testo.remove_prefix(1);
        }
        // A separator with no digits after it, as in "5.", is rejected.
        if (cifreDecimali == 0)
            return std::nullopt;
    }
    // Trailing text, or no digits at all as in "-" or ",", is not points.
    if (!testo.empty() || cifreIntere + cifreDecimali == 0)
        return std::nullopt;
    // The decimals are padded to four places: "-0,33" reads 33, which becomes 3300, so the result
    // is -3300.
    for (size_t i = cifreDecimali; i < 4; ++i)
        decimi *= 10;
    const int64_t valore = intero * cRegoleProva::kUnita + decimi;
    return negativo ? -valore : valore;
}

std::string TestoPunti(int64_t punti)
{
    const bool negativo = punti < 0;
    // The value is negated in unsigned arithmetic so that every int64 value has a magnitude.
    const uint64_t assoluto = negativo ? 0 - static_cast<uint64_t>(punti) : static_cast<uint64_t>(punti);
    std::string testo = std::to_string(assoluto / cRegoleProva::kUnita);
    uint64_t resto = assoluto % cRegoleProva::kUnita;
    if (resto != 0) {
        // Adding kUnita before printing keeps leading zeros: a remainder of 50 prints as "0050",
        // and after trailing zeros are dropped 10050 gives "1.005".
        std::string decimali = std::to_string(resto + cRegoleProva::kUnita).substr(1);
        while (decimali.back() == '0')
            decimali.pop_back();
        testo += "." + decimali;
    }
    return negativo ? "-" + testo : testo;
}

namespace {

// Hundredths, a half away from zero, of a value in ten-thousandths.
uint64_t CentesimiAssoluti(int64_t punti)
{
    const uint64_t assoluto = punti < 0 ? 0 - static_cast<uint64_t>(punti) : static_cast<uint64_t>(punti);
    // Adding 50 rounds the magnitude half away from zero: 226667 gives 2267, that is 22,67.
    return (assoluto + 50) / 100;
}

} // namespace

std::string TestoPunteggio(int64_t punti)
{
    const bool negativo = punti < 0;
    const uint64_t centesimi = CentesimiAssoluti(punti);
    std::string testo = std::to_string(centesimi / 100);
    if (const uint64_t resto = centesimi % 100; resto != 0) {
        // Adding 100 keeps a leading zero in the two decimals. Only one trailing zero can need
        // removing, so -15000 gives "1,50" and then "1,5".
        testo += "," + std::to_string(resto + 100).substr(1);
        if (testo.back() == '0')
            testo.pop_back();
    }
    // A negative score that rounds to 0, such as -40, shows as "0" without a sign.
    return negativo && centesimi != 0 ? "-" + testo : testo;
}

std::string TestoPuntiEsatti(int64_t punti)
{
    std::string testo = TestoPunti(punti);
    for (char& c : testo)
        if (c == '.')
            c = ',';
    return testo;
}

std::string TestoPunteggio(int64_t punti, std::optional<int64_t> soglia)
{
    if (soglia) {
        // Example: 209998 against a mark of 210000 rounds to 210000, which would pass while the
        // exact score fails, so the exact "20,9998" is shown instead.
        const auto centesimi = static_cast<int64_t>(CentesimiAssoluti(punti)) * 100;
        const int64_t arrotondato = punti < 0 ? -centesimi : centesimi;
        if ((arrotondato >= *soglia) != (punti >= *soglia))
            return TestoPuntiEsatti(punti);
    }
    return TestoPunteggio(punti);
}
