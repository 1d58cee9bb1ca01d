#include "import/QtLettoreXlsx.h"

#include "import/QtLettoreXml.h"
#include "import/Tabella.h"
#include "import/TestoImportato.h"

#include <QIODevice>
#include <QString>
#include <QXmlStreamReader>

#include <zip.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>

namespace importa {
namespace {

// What the parts of a workbook may expand to when read: beyond this a small
// file is a zip bomb, not a question list. The small parts (workbook, relations,
// styles) have a lower cap of their own.
constexpr qint64 kMassimoXml = 256ll * 1024 * 1024;
constexpr qint64 kMassimoParteMinore = 16ll * 1024 * 1024;
constexpr int kMassimoColonne = 16384; // Excel's own: column XFD
constexpr int kMassimaRiga = 1048576; // Excel's own
constexpr size_t kMassimoFogli = 4096;
// Rows holding something, over all the sheets read: the largest banks of real
// competitions hold a few tens of thousands of questions, and every row read
// costs its question's memory.
constexpr int kMassimeRighe = 250000;
// What a cell and a shared string cost against the text cap beyond their text,
// so that a file of empty cells is bounded too.
constexpr qsizetype kCostoCella = 16;

QString Mib(qint64 byte)
{
    return QString::number(byte / (1024 * 1024)) + QStringLiteral(" MiB");
}

struct ChiudiZip {
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Zip = std::unique_ptr<zip_t, ChiudiZip>;

// One part of the zip, inflated while the XML reader asks for it, so a big
// worksheet never sits in memory whole. A read error (a CRC that does not match
// above all) or a part past its cap ends the data and is kept for the message.
class ParteZip : public QIODevice {
public:
    ParteZip(zip_file_t* file, qint64& restante, qint64 massimo)
        : file_(file)
        , restante_(restante)
        , massimo_(massimo)
    {
        open(QIODevice::ReadOnly);
    }
    ~ParteZip() override { zip_fclose(file_); }

    bool isSequential() const override { return true; }
    const QString& Guasto() const { return guasto_; }

protected:
    qint64 readData(char* dati, qint64 massimo) override
    {
        if (!guasto_.isEmpty())
            return 0;
        const zip_int64_t letti = zip_fread(file_, dati, static_cast<zip_uint64_t>(massimo));
        if (letti < 0) {
            guasto_ = QStringLiteral("parte danneggiata (") + QString::fromUtf8(zip_file_strerror(file_))
                + QStringLiteral(")");
            return 0;
        }
        letti_ += letti;
        if (letti_ > massimo_) {
            guasto_ = QStringLiteral("la parte supera ") + Mib(massimo_) + QStringLiteral(" una volta decompressa");
            return 0;
        }
        if (letti > restante_) {
            guasto_ = QStringLiteral("la cartella di lavoro supera ") + Mib(kMassimoXml)
                + QStringLiteral(" una volta decompressa");
            return 0;
        }
        restante_ -= letti;
        return letti;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* file_;
    qint64& restante_;
    qint64 massimo_;
    qint64 letti_ = 0;
    QString guasto_;
};

// "BC12" -> column 54 (0-based), or -1.
int ColonnaDiRiferimento(QStringView riferimento)
{
    int colonna = 0;
    int lettere = 0;
    for (const QChar c : riferimento) {
        const char16_t u = c.toUpper().unicode();
        if (u < 'A' || u > 'Z')
            break;
        colonna = colonna * 26 + (u - 'A' + 1);
        if (++lettere > 3)
            return -1;
    }
    return lettere == 0 ? -1 : colonna - 1;
}

int RigaDiRiferimento(QStringView riferimento)
{
    qsizetype k = 0;
    while (k < riferimento.size() && riferimento[k].isLetter())
        ++k;
    bool ok = false;
    const int riga = riferimento.mid(k).toInt(&ok);
    return ok && riga > 0 && riga <= kMassimaRiga ? riga : -1;
}

// Excel writes characters XML cannot carry (above all the CR of a line break)
// as "_xHHHH_"; "_x005F_" escapes a literal underscore.
QString SciogliEscape(const QString& testo)
{
    if (!testo.contains(QLatin1String("_x")))
        return testo;
    QString r;
    r.reserve(testo.size());
    for (qsizetype i = 0; i < testo.size(); ++i) {
        if (testo[i] == u'_' && i + 6 < testo.size() && testo[i + 1] == u'x' && testo[i + 6] == u'_') {
            bool ok = false;
            const ushort codice = testo.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                // CR LF becomes the LF of a line break, a CR alone a line break too.
                if (codice != 0x0D)
                    r += QChar(codice);
                else if (i + 7 >= testo.size() || testo[i + 7] != u'\n')
                    r += u'\n';
                i += 6;
                continue;
            }
        }
        r += testo[i];
    }
    return r;
}

// The text of a string item (<si> or <is>) just started: its <t> runs, phonetic
// hints left out. Leaves the reader at the item's end.
QString TestoStringa(LettoreXml& lettore)
{
    auto& xml = lettore.xml();
    QString testo;
    int profondita = 1;
    int fonetica = 0;
    while (profondita > 0 && !xml.atEnd()) {
        const auto tipo = lettore.Avanti();
        if (tipo == QXmlStreamReader::StartElement) {
            if (xml.name() == u"rPh") {
                ++fonetica;
                ++profondita;
            } else if (xml.name() == u"t" && fonetica == 0) {
                testo += lettore.Testo();
            } else {
                ++profondita;
            }
        } else if (tipo == QXmlStreamReader::EndElement) {
            --profondita;
            if (xml.name() == u"rPh" && fonetica > 0)
                --fonetica;
        }
    }
    return SciogliEscape(testo);
}

// ---- number formats ----

// Excel's built-in formats an Italian Excel shows (the currency ones without the symbol).
std::string_view FormatoIncorporato(int id)
{
    switch (id) {
    case 1:
        return "0";
    case 2:
        return "0.00";
    case 3:
    case 5:
    case 6:
    case 37:
    case 38:
        return "#,##0";
    case 4:
    case 7:
    case 8:
    case 39:
    case 40:
        return "#,##0.00";
    case 9:
        return "0%";
    case 10:
        return "0.00%";
    case 11:
        return "0.00E+00";
    case 12:
        return "# ?/?";
    case 13:
        return "# \?\?/\?\?"; // escaped so that no compiler reads a trigraph
    case 14:
    case 15:
    case 16:
    case 17:
        return "dd/mm/yyyy";
    case 18:
    case 20:
        return "hh:mm";
    case 19:
    case 21:
        return "hh:mm:ss";
    case 22:
        return "dd/mm/yyyy hh:mm";
    case 45:
        return "mm:ss";
    case 46:
        return "[h]:mm:ss";
    case 47:
        return "mm:ss.0";
    case 48:
        return "##0.0E+0";
    case 49:
        return "@";
    default:
        return "General";
    }
}

struct FormatoNumero {
    bool generale = false;
    bool solotesto = false;
    bool data = false;
    bool ora = false;
    bool secondi = false;
    bool oreTrascorse = false; // [h]
    bool percento = false;
    bool scientifico = false;
    bool migliaia = false;
    int zeriInteri = 0;
    int decimaliMinimi = 0;
    int decimaliMassimi = 0;
    int cifreEsponente = 0;
    std::string prima; // literal text around the number
    std::string dopo;
};

// The sections of a format ("positive;negative;zero;text"), split outside quotes and brackets.
std::vector<std::string_view> Sezioni(std::string_view formato)
{
    std::vector<std::string_view> sezioni;
    size_t inizio = 0;
    bool citato = false;
    bool parentesi = false;
    for (size_t i = 0; i < formato.size(); ++i) {
        const char c = formato[i];
        if (citato) {
            citato = c != '"';
        } else if (parentesi) {
            parentesi = c != ']';
        } else if (c == '"') {
            citato = true;
        } else if (c == '[') {
            parentesi = true;
        } else if (c == '\\' || c == '_' || c == '*') {
            ++i;
        } else if (c == ';') {
            sezioni.push_back(formato.substr(inizio, i - inizio));
            inizio = i + 1;
        }
    }
    sezioni.push_back(formato.substr(inizio));
    return sezioni;
}

FormatoNumero Analizza(std::string_view sezione)
{
    FormatoNumero f;
    bool cifre = false; // a digit placeholder met
    bool decimale = false;
    bool esponente = false;
    std::string letterale; // literal text since the last placeholder
    auto aggiungi = [&](std::string_view s) { letterale += s; };
    for (size_t i = 0; i < sezione.size(); ++i) {
        const char c = sezione[i];
        const char minuscola = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
        if (c == '"') {
            const size_t fine = sezione.find('"', i + 1);
            aggiungi(sezione.substr(i + 1, (fine == std::string_view::npos ? sezione.size() : fine) - i - 1));
            i = fine == std::string_view::npos ? sezione.size() : fine;
        } else if (c == '\\' && i + 1 < sezione.size()) {
            aggiungi(sezione.substr(++i, 1));
        } else if (c == '_') {
            ++i;
            aggiungi(" ");
        } else if (c == '*') {
            ++i; // a fill character: nothing to show in a text
        } else if (c == '[') {
            const size_t fine = sezione.find(']', i);
            const std::string_view dentro
                = sezione.substr(i + 1, (fine == std::string_view::npos ? sezione.size() : fine) - i - 1);
            if (dentro.starts_with('$'))
                aggiungi(dentro.substr(
                    1, dentro.find('-') == std::string_view::npos ? dentro.size() - 1 : dentro.find('-') - 1));
            else if (!dentro.empty() && (dentro[0] == 'h' || dentro[0] == 'H'))
                f.ora = f.oreTrascorse = true;
            else if (!dentro.empty() && (dentro[0] == 'm' || dentro[0] == 'M' || dentro[0] == 's' || dentro[0] == 'S'))
                f.ora = true;
            i = fine == std::string_view::npos ? sezione.size() : fine;
        } else if (minuscola == 'g' && sezione.substr(i).size() >= 7
            && (sezione.substr(i, 7) == "General" || sezione.substr(i, 7) == "general"
                || sezione.substr(i, 7) == "GENERAL")) {
            f.generale = true;
            f.prima = std::move(letterale);
            letterale.clear();
            i += 6;
        } else if (c == '@') {
            f.generale = true;
            f.prima = std::move(letterale);
            letterale.clear();
        } else if ((c == 'E' || c == 'e') && cifre && i + 1 < sezione.size()
            && (sezione[i + 1] == '+' || sezione[i + 1] == '-')) {
            f.scientifico = esponente = true;
            ++i;
        } else if (minuscola == 'd' || minuscola == 'y') {
            f.data = true;
        } else if (minuscola == 'h') {
            f.ora = true;
        } else if (minuscola == 's' && !cifre) {
            f.ora = f.secondi = true;
        } else if (minuscola == 'm' && !cifre) {
            // Minutes next to hours or seconds, the month otherwise.
            const bool minuti = f.ora || sezione.find_first_of("sS", i) != std::string_view::npos;
            (minuti ? f.ora : f.data) = true;
        } else if (minuscola == 'a' && (sezione.substr(i, 5) == "AM/PM" || sezione.substr(i, 3) == "A/P")) {
            i += sezione.substr(i, 5) == "AM/PM" ? 4 : 2;
        } else if (c == '0' || c == '#' || c == '?') {
            if (f.data || f.ora)
                continue; // tenths of a second
            if (!cifre)
                f.prima = std::move(letterale);
            letterale.clear();
            cifre = true;
            if (esponente)
                ++f.cifreEsponente;
            else if (decimale) {
                ++f.decimaliMassimi;
                if (c == '0')
                    f.decimaliMinimi = f.decimaliMassimi;
            } else if (c == '0')
                ++f.zeriInteri;
        } else if (c == '.' && !esponente && !(f.data || f.ora)) {
            if (!cifre)
                f.prima = std::move(letterale), letterale.clear();
            cifre = true;
            decimale = true;
        } else if (c == ',' && cifre && !decimale) {
            f.migliaia = true;
        } else if (c == '%') {
            f.percento = true;
            aggiungi("%");
        } else {
            aggiungi(sezione.substr(i, 1));
        }
    }
    if (!cifre && !f.data && !f.ora && !f.generale)
        f.solotesto = true; // a section of text alone ("zero") shows just that
    f.dopo = std::move(letterale);
    return f;
}

std::string ConVirgola(std::string s)
{
    std::replace(s.begin(), s.end(), '.', ',');
    return s;
}

// Excel's General: up to 15 significant digits, so the noise of binary fractions
// (90.51000000000001) never shows; very large and very small numbers in exponent form.
std::string Generale(double v)
{
    char buffer[64];
    const double a = std::fabs(v);
    if (a != 0 && (a >= 1e15 || a < 1e-9)) {
        std::snprintf(buffer, sizeof buffer, "%.5E", v);
        std::string s = buffer;
        const size_t e = s.find('E');
        std::string mantissa = s.substr(0, e);
        while (mantissa.ends_with('0'))
            mantissa.pop_back();
        if (mantissa.ends_with('.'))
            mantissa.pop_back();
        return ConVirgola(mantissa) + s.substr(e);
    }
    std::snprintf(buffer, sizeof buffer, "%.15g", v);
    return ConVirgola(buffer);
}

// Days since 1970-01-01 to a civil date (H. Hinnant's algorithm).
void DataCivile(long long giorni, long long& anno, unsigned& mese, unsigned& giorno)
{
    giorni += 719468;
    const long long era = (giorni >= 0 ? giorni : giorni - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(giorni - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    giorno = doy - (153 * mp + 2) / 5 + 1;
    mese = mp < 10 ? mp + 3 : mp - 9;
    anno = static_cast<long long>(yoe) + era * 400 + (mese <= 2);
}

std::string DataOra(double v, const FormatoNumero& f, bool data1904)
{
    const long long secondi = std::llround(v * 86400.0);
    const long long giorni = secondi / 86400;
    const long long resto = secondi % 86400;
    char buffer[64];
    std::string r;
    if (f.data) {
        long long anno = 1900;
        unsigned mese = 1;
        unsigned giorno = 0;
        if (data1904) {
            DataCivile(giorni - 24107, anno, mese, giorno); // 1904-01-01 is day -24107 of 1970
        } else if (giorni == 60) {
            giorno = 29, mese = 2; // the day Excel keeps from Lotus 1-2-3, which never was
        } else if (giorni > 0) {
            DataCivile(giorni - (giorni < 60 ? 25568 : 25569), anno, mese, giorno);
        }
        std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04lld", giorno, mese, anno);
        r = buffer;
    }
    if (f.ora) {
        const long long ore = f.oreTrascorse ? secondi / 3600 : resto / 3600;
        if (f.secondi)
            std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld", ore, resto / 60 % 60, resto % 60);
        else
            std::snprintf(buffer, sizeof buffer, "%02lld:%02lld", ore, resto / 60 % 60);
        r += (r.empty() ? "" : " ") + std::string(buffer);
    }
    return r;
}

// `v` (not negative) with `decimali` places, rounded as Excel rounds: on the
// 15 significant digits it keeps, a half away from zero (2.5 shows as 3, 0.125
// with two places as 0.13). A point before the places, none without them.
std::string Arrotonda(double v, int decimali)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", v);
    std::string mantissa(1, buffer[0]);
    mantissa.append(buffer + 2, 14);
    const int esponente = std::atoi(std::strchr(buffer, 'e') + 1);
    // The digits of round(v * 10^decimali).
    const int tenute = esponente + 1 + decimali;
    std::string cifre;
    if (tenute >= 15) {
        cifre = mantissa + std::string(static_cast<size_t>(tenute - 15), '0');
    } else if (tenute >= 0) {
        cifre = mantissa.substr(0, static_cast<size_t>(tenute));
        if (mantissa[static_cast<size_t>(tenute)] >= '5') {
            size_t k = cifre.size();
            while (k > 0 && cifre[k - 1] == '9')
                cifre[--k] = '0';
            if (k == 0)
                cifre.insert(cifre.begin(), '1');
            else
                ++cifre[k - 1];
        }
    }
    const auto posti = static_cast<size_t>(decimali);
    if (cifre.size() <= posti)
        cifre.insert(0, posti + 1 - cifre.size(), '0');
    size_t zeri = 0;
    while (zeri + 1 < cifre.size() - posti && cifre[zeri] == '0')
        ++zeri;
    std::string r = cifre.substr(zeri, cifre.size() - posti - zeri);
    if (posti > 0)
        r += "." + cifre.substr(cifre.size() - posti);
    return r;
}

// A fraction format ("# ?/?", "# ??/??", "?/?", "# ?/8"): whether it shows a
// whole part, and the largest denominator or the fixed one.
struct FormatoFrazione {
    bool intero = false;
    int massimo = 0;
    int fisso = 0;
};

std::optional<FormatoFrazione> Frazione(std::string_view sezione)
{
    const size_t barra = sezione.find('/');
    if (barra == std::string_view::npos || sezione.find_first_of("\"[dDmMyYhHsS") != std::string_view::npos)
        return std::nullopt;
    auto segnaposto = [](char c) { return c == '#' || c == '0' || c == '?'; };
    size_t inizio = barra;
    while (inizio > 0 && segnaposto(sezione[inizio - 1]))
        --inizio;
    if (inizio == barra)
        return std::nullopt;
    FormatoFrazione f;
    const std::string_view prima = sezione.substr(0, inizio);
    f.intero = std::any_of(prima.begin(), prima.end(), segnaposto);
    const std::string_view dopo = sezione.substr(barra + 1);
    size_t fine = 0;
    if (!dopo.empty() && dopo[0] >= '1' && dopo[0] <= '9') {
        while (fine < dopo.size() && fine < 6 && dopo[fine] >= '0' && dopo[fine] <= '9')
            f.fisso = f.fisso * 10 + (dopo[fine++] - '0');
        return f;
    }
    while (fine < dopo.size() && segnaposto(dopo[fine]))
        ++fine;
    if (fine == 0)
        return std::nullopt;
    f.massimo = 1;
    for (size_t k = 0; k < std::min<size_t>(fine, 4); ++k)
        f.massimo *= 10;
    --f.massimo;
    return f;
}

// A number as a fraction format shows it: "1/2", "1 1/4", "3/2" without a whole part.
std::string ComeFrazione(double valore, const FormatoFrazione& f)
{
    const double a = std::fabs(valore);
    double intera = f.intero ? std::floor(a) : 0.0;
    const double parte = a - intera;
    long long numeratore = 0;
    long long denominatore = 1;
    if (f.fisso > 0) {
        denominatore = f.fisso;
        numeratore = std::llround(parte * f.fisso);
    } else {
        double scarto = 2.0;
        for (int d = 1; d <= f.massimo; ++d) {
            const long long n = std::llround(parte * d);
            const double e = std::fabs(parte - static_cast<double>(n) / d);
            if (e < scarto) {
                scarto = e;
                numeratore = n;
                denominatore = d;
            }
        }
    }
    if (f.intero && numeratore == denominatore) {
        intera += 1;
        numeratore = 0;
    }
    std::string r;
    if (f.intero && (intera > 0 || numeratore == 0))
        r = Arrotonda(intera, 0);
    if (numeratore != 0 || !f.intero)
        r += (r.empty() ? "" : " ") + std::to_string(numeratore) + "/" + std::to_string(denominatore);
    const bool zero = intera == 0 && numeratore == 0;
    return (valore < 0 && !zero ? "-" : "") + r;
}

std::string Cifre(double v, const FormatoNumero& f)
{
    if (f.scientifico) {
        int esponente = v == 0 ? 0 : static_cast<int>(std::floor(std::log10(v)));
        double mantissa = v / std::pow(10.0, esponente);
        const int decimali = std::min(f.decimaliMassimi, 30);
        std::string cifre = Arrotonda(mantissa, decimali);
        if (cifre.starts_with("10")) {
            ++esponente;
            mantissa /= 10;
            cifre = Arrotonda(mantissa, decimali);
        }
        char e[16];
        std::snprintf(
            e, sizeof e, "E%c%0*d", esponente < 0 ? '-' : '+', std::max(f.cifreEsponente, 1), std::abs(esponente));
        return ConVirgola(cifre) + e;
    }
    const std::string s = Arrotonda(v, std::min(f.decimaliMassimi, 30));
    const size_t punto = s.find('.');
    std::string intera = s.substr(0, punto);
    std::string frazione = punto == std::string::npos ? std::string() : s.substr(punto + 1);
    while (static_cast<int>(frazione.size()) > f.decimaliMinimi && frazione.ends_with('0'))
        frazione.pop_back();
    if (intera == "0" && f.zeriInteri == 0)
        intera.clear();
    while (static_cast<int>(intera.size()) < f.zeriInteri)
        intera.insert(intera.begin(), '0');
    if (f.migliaia)
        for (int k = static_cast<int>(intera.size()) - 3; k > 0; k -= 3)
            intera.insert(static_cast<size_t>(k), 1, '.');
    return frazione.empty() ? intera : intera + "," + frazione;
}

} // namespace

std::string NumeroComeExcel(double valore, std::string_view formato, bool data1904)
{
    if (!std::isfinite(valore))
        return Generale(valore);
    const auto sezioni = Sezioni(formato);
    std::string_view sezione = sezioni[0];
    bool segnoProprio = false; // the negative section shows the sign its own way
    if (valore < 0 && sezioni.size() >= 2 && !sezioni[1].empty()) {
        sezione = sezioni[1];
        segnoProprio = true;
    } else if (valore == 0 && sezioni.size() >= 3) {
        sezione = sezioni[2];
    }
    if (const auto frazione = Frazione(sezione))
        return ComeFrazione(segnoProprio ? std::fabs(valore) : valore, *frazione);
    const FormatoNumero f = Analizza(sezione);
    if (f.data || f.ora) {
        // A serial date outside the calendar Excel knows shows as the number.
        if (valore < 0 || valore >= 2958466.0)
            return Generale(valore);
        return DataOra(valore, f, data1904);
    }
    if (f.solotesto)
        return f.dopo;
    if (f.generale)
        return f.prima + (segnoProprio ? Generale(std::fabs(valore)) : Generale(valore)) + f.dopo;
    double v = std::fabs(valore);
    if (f.percento)
        v *= 100;
    std::string cifre = Cifre(v, f);
    const bool zero = cifre.find_first_of("123456789") == std::string::npos; // "-0" is no number Excel shows
    const bool meno = valore < 0 && !segnoProprio && !zero;
    return (meno ? "-" : "") + f.prima + cifre + f.dopo;
}

namespace {

// ---- the workbook ----

struct Foglio {
    QString nome;
    std::string parte;
};

struct Condivisa {
    uint32_t inizio = 0; // the shared strings are within the text cap, far below 4 GiB
    uint32_t lunghezza = 0;
};

class Cartella {
public:
    // An error message, empty when the workbook opened.
    QString Apri(std::string_view byte);
    const std::vector<Foglio>& Fogli() const { return fogli_; }
    // Reads a sheet into `tabella` (whose store must come from TogliTesti); an error message or empty.
    QString LeggiFoglio(const Foglio& foglio, Tabella& tabella);
    std::string TogliTesti() { return std::move(testi_); }
    void RendiTesti(std::string testi)
    {
        testi_ = std::move(testi);
        testi_.resize(lunghezzaCondivise_); // a sheet's own texts go with the sheet
    }

private:
    struct Esito {
        bool manca = false;
        QString errore;
    };
    template <class F> Esito LeggiParte(const std::string& nome, qint64 massimo, F&& lettore);
    QString LeggiCartella();
    QString LeggiStili();
    QString LeggiCondivise();
    std::string_view Formato(int stile) const;

    Zip zip_;
    qint64 xmlRestante_ = kMassimoXml;
    qsizetype testoRestante_ = kMassimoTestoXml; // the text the cells may show, counting every use of a shared one
    qsizetype condiviseRestante_ = kMassimoTestoXml;
    std::vector<Foglio> fogli_;
    bool data1904_ = false;
    std::vector<int> stili_; // by the cell's style index: its number format's id
    std::map<int, std::string> formatiPropri_; // the workbook's own number formats, by id
    std::string testi_; // the shared strings, one after another
    std::vector<Condivisa> condivise_;
    size_t lunghezzaCondivise_ = 0;
    int righeRestanti_ = kMassimeRighe;
};

template <class F> Cartella::Esito Cartella::LeggiParte(const std::string& nome, qint64 massimo, F&& lettore)
{
    Esito esito;
    const QString parte = QString::fromStdString(nome);
    zip_file_t* file = zip_fopen(zip_.get(), nome.c_str(), ZIP_FL_NOCASE);
    if (!file) {
        zip_error_t* errore = zip_get_error(zip_.get());
        if (zip_error_code_zip(errore) == ZIP_ER_NOENT) {
            esito.manca = true;
        } else {
            esito.errore = parte + QStringLiteral(": parte illeggibile (")
                + QString::fromUtf8(zip_error_strerror(errore)) + QStringLiteral(")");
        }
        zip_error_clear(zip_.get());
        return esito;
    }
    ParteZip dispositivo(file, xmlRestante_, massimo);
    QXmlStreamReader xml(&dispositivo);
    lettore(xml);
    if (!dispositivo.Guasto().isEmpty())
        esito.errore = parte + QStringLiteral(": ") + dispositivo.Guasto();
    else if (xml.hasError())
        esito.errore = ErroreXml(xml, parte);
    return esito;
}

QString Cartella::Apri(std::string_view byte)
{
    const QString nonCartella = QStringLiteral("il file non è una cartella di lavoro XLSX");
    zip_error_t errore;
    zip_error_init(&errore);
    zip_source_t* sorgente = zip_source_buffer_create(byte.data(), byte.size(), 0, &errore);
    if (!sorgente) {
        zip_error_fini(&errore);
        return nonCartella;
    }
    zip_.reset(zip_open_from_source(sorgente, ZIP_RDONLY, &errore));
    zip_error_fini(&errore);
    if (!zip_) {
        zip_source_free(sorgente);
        return nonCartella;
    }
    if (QString e = LeggiCartella(); !e.isEmpty())
        return e;
    if (QString e = LeggiStili(); !e.isEmpty())
        return e;
    return LeggiCondivise();
}

// The sheets in the workbook's order, through its relations; the date system.
QString Cartella::LeggiCartella()
{
    std::vector<std::pair<QString, QString>> elenco; // name, relation id
    const auto cartella = LeggiParte("xl/workbook.xml", kMassimoParteMinore, [&](QXmlStreamReader& xml) {
        qsizetype restante = kMassimoTestoXml;
        LettoreXml lettore(xml, restante);
        while (!xml.atEnd()) {
            if (lettore.Avanti() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"sheet" && elenco.size() < kMassimoFogli) {
                QString id;
                for (const auto& attributo : xml.attributes())
                    if (attributo.name() == u"id")
                        id = attributo.value().toString();
                elenco.emplace_back(xml.attributes().value(QLatin1String("name")).toString(), id);
            } else if (xml.name() == u"workbookPr") {
                const auto valore = xml.attributes().value(QLatin1String("date1904"));
                data1904_ = valore == u"1" || valore == u"true";
            }
        }
    });
    if (!cartella.errore.isEmpty())
        return cartella.errore;
    std::map<QString, QString> bersagli;
    const auto relazioni = LeggiParte("xl/_rels/workbook.xml.rels", kMassimoParteMinore, [&](QXmlStreamReader& xml) {
        qsizetype restante = kMassimoTestoXml;
        LettoreXml lettore(xml, restante);
        while (!xml.atEnd())
            if (lettore.Avanti() == QXmlStreamReader::StartElement && xml.name() == u"Relationship"
                && bersagli.size() < 4 * kMassimoFogli)
                bersagli.emplace(xml.attributes().value(QLatin1String("Id")).toString(),
                    xml.attributes().value(QLatin1String("Target")).toString());
    });
    if (!relazioni.errore.isEmpty())
        return relazioni.errore;
    for (const auto& [nome, id] : elenco) {
        const auto trovato = bersagli.find(id);
        if (trovato == bersagli.end())
            continue;
        QString bersaglio = trovato->second;
        if (bersaglio.startsWith(u'/'))
            bersaglio.remove(0, 1);
        else
            bersaglio.prepend(QStringLiteral("xl/"));
        bersaglio.replace(QLatin1String("xl/../"), QString());
        fogli_.push_back({ nome, bersaglio.toStdString() });
    }
    // A workbook without its list of sheets: the usual name of the first one.
    if (fogli_.empty() && (cartella.manca || relazioni.manca))
        fogli_.push_back({ QString(), "xl/worksheets/sheet1.xml" });
    return {};
}

// The number format of every cell style.
QString Cartella::LeggiStili()
{
    auto& propri = formatiPropri_;
    auto& stili = stili_;
    const auto esito = LeggiParte("xl/styles.xml", kMassimoParteMinore, [&](QXmlStreamReader& xml) {
        qsizetype restante = kMassimoTestoXml;
        LettoreXml lettore(xml, restante);
        int inCellXfs = 0;
        while (!xml.atEnd()) {
            const auto tipo = lettore.Avanti();
            if (tipo == QXmlStreamReader::StartElement) {
                if (xml.name() == u"numFmt") {
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                    const QString codice = xml.attributes().value(QLatin1String("formatCode")).toString();
                    if (!lettore.Conta(codice.size()))
                        return;
                    propri[id] = codice.toStdString();
                } else if (xml.name() == u"cellXfs") {
                    ++inCellXfs;
                } else if (xml.name() == u"xf" && inCellXfs > 0) {
                    stili.push_back(xml.attributes().value(QLatin1String("numFmtId")).toInt());
                }
            } else if (tipo == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
                --inCellXfs;
            }
        }
    });
    return esito.errore;
}

std::string_view Cartella::Formato(int stile) const
{
    if (stile < 0 || static_cast<size_t>(stile) >= stili_.size())
        return "General";
    const int id = stili_[static_cast<size_t>(stile)];
    const auto proprio = formatiPropri_.find(id);
    return proprio != formatiPropri_.end() ? std::string_view(proprio->second) : FormatoIncorporato(id);
}

QString Cartella::LeggiCondivise()
{
    const auto esito = LeggiParte("xl/sharedStrings.xml", kMassimoXml, [&](QXmlStreamReader& xml) {
        LettoreXml lettore(xml, condiviseRestante_);
        while (!xml.atEnd())
            if (lettore.Avanti() == QXmlStreamReader::StartElement && xml.name() == u"si") {
                if (!lettore.Conta(kCostoCella))
                    return;
                const std::string testo = TestoStringa(lettore).toStdString();
                condivise_.push_back({ static_cast<uint32_t>(testi_.size()), static_cast<uint32_t>(testo.size()) });
                testi_ += testo;
            }
    });
    lunghezzaCondivise_ = testi_.size();
    return esito.errore;
}

// Cells come in column order; one out of order or repeated (a hand-made file) is put in its place.
void Metti(std::vector<CellaTabella>& dove, CellaTabella cella)
{
    if (dove.empty() || dove.back().colonna < cella.colonna) {
        dove.push_back(cella);
        return;
    }
    const auto posto = std::lower_bound(
        dove.begin(), dove.end(), cella.colonna, [](const CellaTabella& c, uint32_t k) { return c.colonna < k; });
    if (posto != dove.end() && posto->colonna == cella.colonna)
        *posto = cella;
    else
        dove.insert(posto, cella);
}

CellaTabella Scrivi(Tabella& tabella, uint32_t colonna, std::string_view testo)
{
    CellaTabella cella { colonna, static_cast<uint32_t>(testo.size()), tabella.testi.size() };
    tabella.testi += testo;
    return cella;
}

QString Cartella::LeggiFoglio(const Foglio& foglio, Tabella& tabella)
{
    const QString parte = QString::fromStdString(foglio.parte);
    const auto esito = LeggiParte(foglio.parte, kMassimoXml, [&](QXmlStreamReader& xml) {
        qsizetype restanteXml = kMassimoXml; // the values' own text is bounded by the part's size
        LettoreXml lettore(xml, restanteXml);
        RigaTabella riga;
        bool inRiga = false;
        int ultimaRiga = 0;
        auto chiudiRiga = [&] {
            if (inRiga && !riga.sparse.empty()) {
                if (--righeRestanti_ < 0) {
                    xml.raiseError(QStringLiteral("più di %1 righe con dati: troppe per una banca").arg(kMassimeRighe));
                    return;
                }
                tabella.righe.push_back(std::move(riga));
            }
            riga = RigaTabella {};
            inRiga = false;
        };
        while (!xml.atEnd()) {
            const auto tipo = lettore.Avanti();
            if (tipo == QXmlStreamReader::EndElement && xml.name() == u"row") {
                chiudiRiga();
                continue;
            }
            if (tipo != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"row") {
                chiudiRiga();
                const int numero = RigaDiRiferimento(xml.attributes().value(QLatin1String("r")));
                riga.numero = numero > 0 ? numero : std::min(ultimaRiga + 1, kMassimaRiga);
                ultimaRiga = riga.numero;
                inRiga = true;
                continue;
            }
            if (xml.name() != u"c" || !inRiga)
                continue;
            const auto attributi = xml.attributes();
            const QString tipoCella = attributi.value(QLatin1String("t")).toString();
            const int stile = attributi.value(QLatin1String("s")).toInt();
            int colonna = ColonnaDiRiferimento(attributi.value(QLatin1String("r")));
            if (colonna < 0)
                colonna = riga.sparse.empty() ? 0 : static_cast<int>(riga.sparse.back().colonna) + 1;
            QString valore;
            QString inLinea;
            int profondita = 1;
            while (profondita > 0 && !xml.atEnd()) {
                const auto t = lettore.Avanti();
                if (t == QXmlStreamReader::StartElement && xml.name() == u"v" && profondita == 1)
                    valore = lettore.Testo();
                else if (t == QXmlStreamReader::StartElement && xml.name() == u"is" && profondita == 1)
                    inLinea = TestoStringa(lettore);
                else if (t == QXmlStreamReader::StartElement)
                    ++profondita;
                else if (t == QXmlStreamReader::EndElement)
                    --profondita;
            }
            if (xml.hasError() || colonna >= kMassimoColonne)
                continue;
            const auto col = static_cast<uint32_t>(colonna);
            auto conta = [&](size_t testo) {
                const qsizetype lunghezza = static_cast<qsizetype>(testo) + kCostoCella;
                if (lunghezza > testoRestante_) {
                    xml.raiseError(QStringLiteral("il testo delle celle supera il limite di ") + Mib(kMassimoTestoXml));
                    return false;
                }
                testoRestante_ -= lunghezza;
                return true;
            };
            if (tipoCella == u"s") {
                bool ok = false;
                const qlonglong indice = valore.trimmed().toLongLong(&ok);
                if (!ok || indice < 0 || static_cast<size_t>(indice) >= condivise_.size())
                    continue;
                const Condivisa c = condivise_[static_cast<size_t>(indice)];
                if (c.lunghezza == 0 || !conta(c.lunghezza))
                    continue;
                // The shared text is not copied: the cell points at it.
                Metti(riga.sparse, { col, c.lunghezza, c.inizio });
                continue;
            }
            std::string mostrato;
            std::string grezzo;
            if (tipoCella == u"inlineStr") {
                mostrato = inLinea.toStdString();
            } else if (tipoCella == u"b") {
                grezzo = valore.trimmed().toStdString();
                mostrato = grezzo == "1" ? "VERO" : grezzo == "0" ? "FALSO" : grezzo;
            } else if (tipoCella == u"str" || tipoCella == u"e") {
                mostrato = SciogliEscape(valore).toStdString();
            } else if (tipoCella == u"d") {
                // An ISO date (yyyy-mm-dd...) shown as an Italian one.
                grezzo = valore.trimmed().toStdString();
                mostrato = grezzo;
                if (grezzo.size() >= 10 && grezzo[4] == '-' && grezzo[7] == '-')
                    mostrato = grezzo.substr(8, 2) + "/" + grezzo.substr(5, 2) + "/" + grezzo.substr(0, 4);
            } else {
                grezzo = valore.trimmed().toStdString();
                double numero = 0;
                const auto [fine, errore] = std::from_chars(grezzo.data(), grezzo.data() + grezzo.size(), numero);
                if (errore == std::errc() && fine == grezzo.data() + grezzo.size() && !grezzo.empty()) {
                    mostrato = NumeroComeExcel(numero, Formato(stile), data1904_);
                } else {
                    mostrato = grezzo; // not a number after all: as written
                }
            }
            if (mostrato.empty() || !conta(mostrato.size() + (grezzo != mostrato ? grezzo.size() : 0)))
                continue;
            Metti(riga.sparse, Scrivi(tabella, col, mostrato));
            if (!grezzo.empty() && grezzo != mostrato)
                Metti(riga.valori, Scrivi(tabella, col, grezzo));
        }
        chiudiRiga();
    });
    if (esito.manca)
        return parte + QStringLiteral(": il foglio non c'è");
    return esito.errore;
}

bool HaQuesiti(const Lettura& lettura)
{
    return std::any_of(lettura.quesiti.begin(), lettura.quesiti.end(), [](const QuesitoImportato& q) {
        return !q.domanda.empty() && std::count_if(q.risposte.begin(), q.risposte.end(), [](const std::string& r) {
            return !r.empty();
        }) >= 2;
    });
}

std::string Virgolettato(const QString& nome)
{
    return "\"" + nome.toStdString() + "\"";
}

} // namespace

Lettura LeggiXlsx(
    std::string_view byte, const std::vector<std::string>& colonne, const std::string& foglio, Tabella* inizio)
{
    Lettura lettura;
    auto fallisci = [&](const QString& motivo) {
        Lettura l;
        l.errori = { { 0, motivo.toStdString() } };
        return l;
    };
    Cartella cartella;
    if (const QString errore = cartella.Apri(byte); !errore.isEmpty())
        return fallisci(errore);
    const auto& fogli = cartella.Fogli();
    if (fogli.empty())
        return fallisci(QStringLiteral("la cartella di lavoro non ha fogli"));

    std::vector<size_t> scelti;
    if (!foglio.empty()) {
        const QString nome = QString::fromStdString(foglio);
        for (size_t k = 0; k < fogli.size() && scelti.empty(); ++k)
            if (fogli[k].nome.compare(nome, Qt::CaseInsensitive) == 0)
                scelti.push_back(k);
        bool ok = false;
        const int numero = nome.toInt(&ok);
        if (scelti.empty() && ok && numero >= 1 && static_cast<size_t>(numero) <= fogli.size())
            scelti.push_back(static_cast<size_t>(numero - 1));
        if (scelti.empty()) {
            QString elenco;
            for (const auto& f : fogli)
                elenco += (elenco.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("\"") + f.nome
                    + QStringLiteral("\"");
            return fallisci(QStringLiteral("il foglio \"") + nome + QStringLiteral("\" non c'è (fogli: ") + elenco
                + QStringLiteral(")"));
        }
    } else {
        for (size_t k = 0; k < fogli.size(); ++k)
            scelti.push_back(k);
    }

    // The sheet's name is the topic of a table without a topic column when the
    // workbook has more sheets than one (a lone "Foglio1" says nothing).
    const bool nomeArgomento = fogli.size() > 1;
    std::optional<Lettura> primoRifiuto;
    std::vector<std::string> lasciati;
    bool letto = false;
    bool inizioLetto = false; // `inizio` holds a sheet that is read, not one left out
    for (const size_t k : scelti) {
        Tabella tabella;
        tabella.testi = cartella.TogliTesti();
        const QString errore = cartella.LeggiFoglio(fogli[k], tabella);
        Lettura l = errore.isEmpty() ? QuesitiDaTabella(tabella, colonne,
                        nomeArgomento ? fogli[k].nome.toStdString() : std::string(), scelti.size() == 1)
                                     : Lettura {};
        // The cells point into the texts, which go back to the workbook now.
        Tabella primeRighe;
        if (inizio && !inizioLetto && errore.isEmpty() && !tabella.righe.empty())
            primeRighe = InizioTabella(tabella);
        cartella.RendiTesti(std::move(tabella.testi));
        if (!errore.isEmpty())
            return fallisci(errore);
        if (tabella.righe.empty()) {
            if (scelti.size() > 1)
                lasciati.push_back("foglio " + Virgolettato(fogli[k].nome) + " tralasciato: è vuoto");
            if (!primoRifiuto)
                primoRifiuto = std::move(l);
            continue;
        }
        tabella = Tabella {};
        // A sheet whose header is not known (or, with --columns, where no row has a
        // question and two answers) holds notes, totals, instructions: it is left out.
        const bool senzaIntestazione = l.quesiti.empty()
            && std::any_of(l.errori.begin(), l.errori.end(), [](const Segnalazione& s) { return s.riga == 0; });
        if (scelti.size() > 1 && (senzaIntestazione || (!colonne.empty() && !HaQuesiti(l)))) {
            lasciati.push_back("foglio " + Virgolettato(fogli[k].nome) + " tralasciato: "
                + (senzaIntestazione && colonne.empty() ? "nessuna intestazione riconosciuta" : "non ha quesiti"));
            if (!primoRifiuto)
                primoRifiuto = std::move(l);
            if (inizio && inizio->righe.empty() && !primeRighe.righe.empty())
                *inizio = std::move(primeRighe);
            continue;
        }
        if (inizio && !inizioLetto) {
            *inizio = std::move(primeRighe);
            inizioLetto = true;
        }
        letto = true;
        if (scelti.size() > 1) {
            // Each sheet numbers its rows from 1: the sheet tells them apart.
            const auto posto = static_cast<int>(k) + 1;
            const std::string nome = fogli[k].nome.toStdString();
            for (auto& q : l.quesiti)
                q.foglio = posto, q.nomeFoglio = nome;
            for (auto* elenco : { &l.errori, &l.avvisi, &l.note })
                for (auto& s : *elenco)
                    s.foglio = posto, s.nomeFoglio = nome;
        }
        for (auto& q : l.quesiti)
            lettura.quesiti.push_back(std::move(q));
        // The cap holds over the whole workbook, not sheet by sheet; a sheet's own
        // reasons (row 0) are few and always kept.
        for (auto& e : l.errori)
            e.riga == 0 ? lettura.errori.push_back(std::move(e)) : lettura.Errore(std::move(e));
        for (auto& a : l.avvisi)
            a.riga == 0 ? lettura.avvisi.push_back(std::move(a)) : lettura.Avviso(std::move(a));
        for (auto& n : l.note)
            n.riga == 0 ? lettura.note.push_back(std::move(n)) : lettura.Nota(std::move(n));
        lettura.correttaSempreA = lettura.correttaSempreA || l.correttaSempreA;
        lettura.avvisiOltre += l.avvisiOltre;
        lettura.erroriOltre += l.erroriOltre;
        lettura.noteOltre += l.noteOltre;
    }
    if (!letto) {
        if (primoRifiuto)
            return std::move(*primoRifiuto);
        if (lettura.errori.empty())
            lettura.errori.push_back({ 0, "intestazione non riconosciuta: la cartella di lavoro non ha righe" });
        return lettura;
    }
    for (auto& motivo : lasciati)
        lettura.note.push_back({ 0, std::move(motivo) });
    return lettura;
}

} // namespace importa
