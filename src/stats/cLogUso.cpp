#include "stats/cLogUso.h"

#include "model/FileTesto.h"
#include "model/Numeri.h"

#include <array>
#include <cerrno>
#include <sys/stat.h>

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
        const size_t barra = testo.find('|', inizio);
        if (barra == std::string_view::npos) {
            campi[n++] = testo.substr(inizio);
            return n;
        }
        campi[n++] = testo.substr(inizio, barra - inizio);
        inizio = barra + 1;
    }
    return n; // more fields than any kind of line has
}

} // namespace

bool cLogUso::Carica(const std::string& percorso)
{
    struct stat info { };
    if (stat(percorso.c_str(), &info) != 0 && errno == ENOENT)
        return true; // no test taken yet with this bank
    std::string testo;
    if (!LeggiFile(percorso, testo))
        return false;
    LeggiTesto(testo);
    return true;
}

void cLogUso::LeggiTesto(std::string_view testo)
{
    // Answer lines are about 35 bytes; reserving avoids regrowing the list of a long history.
    risposte_.reserve(risposte_.size() + testo.size() / 32);
    PerOgniRiga(testo, [this](std::string_view riga) { LeggiRiga(riga); });
}

cLogUso::TipoRiga cLogUso::LeggiRiga(std::string_view riga)
{
    if (riga.substr(0, kPrefisso.size()) != kPrefisso) {
        ++scartate_;
        return TipoRiga::Scartata;
    }
    riga.remove_prefix(kPrefisso.size());
    std::array<std::string_view, kCampiTest + 1> campi;
    const size_t n = Dividi(riga, campi);
    Istante quando;
    if ((n == kCampiRisposta || n == kCampiTest) && LeggiIstante(campi[0], quando)) {
        if (n == kCampiRisposta) {
            int32_t codice = 0;
            if (Cifre(campi[1], 1, 9, codice) && codice >= 1 && codice <= quesiti_
                && (campi[2] == "1" || campi[2] == "0")) {
                risposte_.push_back({ quando, codice, campi[2] == "1" });
                return TipoRiga::Risposta;
            }
        } else {
            // Topic, order, number, hours, minutes and first question are numbers,
            // the two options Boolean text: a line cut inside a field fails here.
            bool valida = true;
            for (const size_t i : { 1, 3, 4, 7, 8, 9 })
                valida = valida && LeggiIntero(campi[i]).has_value();
            for (const size_t i : { 5, 6 })
                valida = valida && LeggiBooleano(campi[i]).has_value();
            if (valida) {
                test_.push_back({ quando, std::string(riga) });
                return TipoRiga::Test;
            }
        }
    }
    ++scartate_;
    return TipoRiga::Scartata;
}

bool cLogUso::LeggiIstante(std::string_view testo, Istante& istante)
{
    const size_t spazio = testo.find(' ');
    if (spazio == std::string_view::npos)
        return false;
    const std::string_view data = testo.substr(0, spazio);
    const std::string_view ora = testo.substr(spazio + 1);

    const size_t b1 = data.find('/');
    const size_t b2 = b1 == std::string_view::npos ? b1 : data.find('/', b1 + 1);
    if (b2 == std::string_view::npos)
        return false;
    int32_t giorno = 0, mese = 0, anno = 0;
    if (!Cifre(data.substr(0, b1), 1, 2, giorno) || !Cifre(data.substr(b1 + 1, b2 - b1 - 1), 1, 2, mese)
        || !Cifre(data.substr(b2 + 1), 4, 4, anno))
        return false;
    if (anno < 1970 || mese < 1 || mese > 12 || giorno < 1 || giorno > GiorniDelMese(anno, mese))
        return false;

    const size_t d1 = ora.find(':');
    if (d1 == std::string_view::npos)
        return false;
    const size_t d2 = ora.find(':', d1 + 1);
    int32_t ore = 0, minuti = 0, secondi = 0;
    if (!Cifre(ora.substr(0, d1), 1, 2, ore) || ore > 23)
        return false;
    if (!Cifre(ora.substr(d1 + 1, d2 == std::string_view::npos ? std::string_view::npos : d2 - d1 - 1), 2, 2, minuti)
        || minuti > 59)
        return false;
    if (d2 != std::string_view::npos && (!Cifre(ora.substr(d2 + 1), 2, 2, secondi) || secondi > 59))
        return false;

    istante.giorno = GiornoDaData(anno, mese, giorno);
    istante.secondi = (ore * 60 + minuti) * 60 + secondi;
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
