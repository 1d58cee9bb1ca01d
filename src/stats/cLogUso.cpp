#include "stats/cLogUso.h"

#include "model/Numeri.h"

#include <array>
#include <cstring>

namespace {

constexpr std::string_view kPrefisso = "DOM:";
constexpr size_t kCampiRisposta = 3;
constexpr size_t kCampiTest = 10;

// Plain decimal digits, `minimo` to `massimo` of them, and nothing else.
bool Cifre(std::string_view testo, size_t minimo, size_t massimo, int32_t& valore)
{
    if (testo.size() < minimo || testo.size() > massimo)
        return false;
    int32_t v = 0;
    for (const char c : testo) {
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    valore = v;
    return true;
}

bool Bisestile(int32_t anno)
{
    return (anno % 4 == 0 && anno % 100 != 0) || anno % 400 == 0;
}

int32_t GiorniDelMese(int32_t anno, int32_t mese)
{
    static constexpr std::array<int32_t, 12> kGiorni = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    return mese == 2 && Bisestile(anno) ? 29 : kGiorni[static_cast<size_t>(mese - 1)];
}

// Splits at "|" into at most `massimo` + 1 fields; the count tells whether there were more.
size_t Dividi(std::string_view testo, std::array<std::string_view, kCampiTest + 1>& campi)
{
    size_t n = 0;
    size_t inizio = 0;
    while (n < campi.size()) {
        // The fields are a few characters long: a plain loop beats a call to memchr.
        size_t barra = inizio;
        while (barra < testo.size() && testo[barra] != '|')
            ++barra;
        if (barra == testo.size()) {
            campi[n++] = testo.substr(inizio);
            return n;
        }
        campi[n++] = testo.substr(inizio, barra - inizio);
        inizio = barra + 1;
    }
    return n; // more fields than any kind of line has
}

} // namespace

cLogUso::TipoRiga cLogUso::LeggiRigaIntera(std::string_view riga)
{
    // Answer lines are taken apart in one pass, the rare test lines field by field.
    if (riga.substr(0, kPrefisso.size()) != kPrefisso) {
        ++scartate_;
        return TipoRiga::Scartata;
    }
    riga.remove_prefix(kPrefisso.size());
    const char* const inizio = riga.data();
    const char* const fine = inizio + riga.size();
    // The fields are a few characters long: a plain loop beats a call to memchr.
    const auto barra = [fine](const char* da) -> const char* {
        for (; da < fine; ++da)
            if (*da == '|')
                return da;
        return nullptr;
    };
    const char* b1 = barra(inizio);
    const char* b2 = b1 ? barra(b1 + 1) : nullptr;
    Istante quando;
    if (b2 && LeggiQuando(std::string_view(inizio, b1 - inizio), quando)) {
        if (!barra(b2 + 1)) {
            int32_t codice = 0;
            const std::string_view esito(b2 + 1, fine - b2 - 1);
            if (Cifre(std::string_view(b1 + 1, b2 - b1 - 1), 1, 9, codice) && codice >= 1 && codice <= quesiti_
                && (esito == "1" || esito == "0")) {
                risposta_ = { quando, codice, esito[0] == '1' };
                return TipoRiga::Risposta;
            }
        } else {
            std::array<std::string_view, kCampiTest + 1> campi;
            if (Dividi(riga, campi) == kCampiTest) {
                // Topic, order, number, hours, minutes and first question are numbers,
                // the two options Boolean text: a line cut inside a field fails here.
                // The trainer's own plain digits and "True"/"False" are taken at sight.
                bool valida = true;
                for (const size_t i : { 1, 3, 4, 7, 8, 9 }) {
                    int32_t numero = 0;
                    valida = valida && (Cifre(campi[i], 1, 9, numero) || LeggiIntero(campi[i]).has_value());
                }
                for (const size_t i : { 5, 6 })
                    valida = valida
                        && (campi[i] == "True" || campi[i] == "False" || LeggiBooleano(campi[i]).has_value());
                if (valida) {
                    test_ = { quando, riga };
                    return TipoRiga::Test;
                }
            }
        }
    }
    ++scartate_;
    return TipoRiga::Scartata;
}

namespace {

// 1 to `massimo` digits at `p`, then `separatore` unless it is 0.
bool Numero(const char*& p, const char* fine, size_t minimo, size_t massimo, char separatore, int32_t& valore)
{
    size_t n = 0;
    valore = 0;
    while (p < fine && *p >= '0' && *p <= '9') {
        if (++n > massimo)
            return false;
        valore = valore * 10 + (*p++ - '0');
    }
    if (n < minimo)
        return false;
    if (separatore == 0)
        return true;
    if (p == fine || *p != separatore)
        return false;
    ++p;
    return true;
}

// d/m/yyyy, and nothing else.
bool LeggiData(std::string_view testo, int32_t& numero)
{
    const char* p = testo.data();
    const char* const fine = p + testo.size();
    int32_t giorno = 0, mese = 0, anno = 0;
    if (!Numero(p, fine, 1, 2, '/', giorno) || !Numero(p, fine, 1, 2, '/', mese) || !Numero(p, fine, 4, 4, 0, anno)
        || p != fine)
        return false;
    if (anno < 1970 || mese < 1 || mese > 12 || giorno < 1 || giorno > GiorniDelMese(anno, mese))
        return false;
    numero = cLogUso::GiornoDaData(anno, mese, giorno);
    return true;
}

// h:mm or h:mm:ss, and nothing else.
bool LeggiOra(std::string_view testo, int32_t& secondiDelGiorno)
{
    const char* p = testo.data();
    const char* const fine = p + testo.size();
    int32_t ore = 0, minuti = 0, secondi = 0;
    if (!Numero(p, fine, 1, 2, ':', ore) || !Numero(p, fine, 2, 2, 0, minuti))
        return false;
    if (p != fine && (*p++ != ':' || !Numero(p, fine, 2, 2, 0, secondi)))
        return false;
    if (p != fine || ore > 23 || minuti > 59 || secondi > 59)
        return false;
    secondiDelGiorno = (ore * 60 + minuti) * 60 + secondi;
    return true;
}

} // namespace

bool cLogUso::LeggiIstante(std::string_view testo, Istante& istante)
{
    const size_t spazio = testo.find(' ');
    if (spazio == std::string_view::npos)
        return false;
    Istante letto;
    if (!LeggiData(testo.substr(0, spazio), letto.giorno) || !LeggiOra(testo.substr(spazio + 1), letto.secondi))
        return false;
    istante = letto;
    return true;
}

bool cLogUso::LeggiQuando(std::string_view testo, Istante& istante)
{
    // The lines of a day follow one another: the date of the line before is
    // taken as it is, and only the time is read.
    if (lunghezzaData_ > 0 && testo.size() > lunghezzaData_ && testo[lunghezzaData_] == ' '
        && std::memcmp(testo.data(), data_, lunghezzaData_) == 0) {
        istante.giorno = giornoData_;
        return LeggiOra(testo.substr(lunghezzaData_ + 1), istante.secondi);
    }
    if (!LeggiIstante(testo, istante))
        return false;
    lunghezzaData_ = testo.find(' '); // at most 10 characters, or the date would not have been read
    std::memcpy(data_, testo.data(), lunghezzaData_);
    giornoData_ = istante.giorno;
    return true;
}

// The proleptic Gregorian calendar counted in 400-year eras of 146 097 days.
int32_t cLogUso::GiornoDaData(int32_t anno, int32_t mese, int32_t giorno)
{
    const int32_t a = anno - (mese <= 2 ? 1 : 0);
    const int32_t era = (a >= 0 ? a : a - 399) / 400;
    const int32_t annoEra = a - era * 400;
    const int32_t giornoAnno = (153 * (mese > 2 ? mese - 3 : mese + 9) + 2) / 5 + giorno - 1;
    const int32_t giornoEra = annoEra * 365 + annoEra / 4 - annoEra / 100 + giornoAnno;
    return era * 146097 + giornoEra - 719468;
}

void cLogUso::DataDaGiorno(int32_t numero, int32_t& anno, int32_t& mese, int32_t& giornoDelMese)
{
    const int32_t z = numero + 719468;
    const int32_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int32_t giornoEra = z - era * 146097;
    const int32_t annoEra = (giornoEra - giornoEra / 1460 + giornoEra / 36524 - giornoEra / 146096) / 365;
    const int32_t giornoAnno = giornoEra - (365 * annoEra + annoEra / 4 - annoEra / 100);
    const int32_t mp = (5 * giornoAnno + 2) / 153;
    giornoDelMese = giornoAnno - (153 * mp + 2) / 5 + 1;
    mese = mp < 10 ? mp + 3 : mp - 9;
    anno = annoEra + era * 400 + (mese <= 2 ? 1 : 0);
}
