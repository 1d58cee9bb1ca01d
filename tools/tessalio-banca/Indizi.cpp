/*
 * Measures how guessable a bank's keys are and turns the counts into warnings. MisuraIndizi walks
 * the questions once, filling the bank-wide counters of IndiziBanca and, through MisuraForme, the
 * two answer-shape counters, which use ParolaAssoluta and Quantita to read each displayed answer
 * as Windows-1252 text. AvvisiIndizi then compares each rate with the chance of a blind guess in
 * whole-number arithmetic (Scarto and Soglia, and the same scaling inside AvvisiForme). Text is
 * scanned byte by byte: lowercasing touches only ASCII, and word boundaries follow
 * CarattereParola.
 */
#include "Indizi.h"

#include "model/cDocumento.h"
#include "model/cQuesito.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <set>

namespace banca {
namespace {

// Limits used by AvvisiIndizi: below kQuesitiMinimi questions only shape warnings are given, the
// kPunti values are distances from chance in percentage points, and kQuesitiForma is the fewest
// questions a shape needs.
constexpr int64_t kQuesitiMinimi = 50;
constexpr int64_t kPuntiPiuLunga = 7;
constexpr int64_t kPuntiRipetuta = 8;
constexpr int64_t kQuesitiForma = 30;
constexpr int64_t kPuntiForma = 15;

bool ChiaveValida(const cQuesito& quesito, int32_t numRisposte)
{
    // A key counts only when it names an offered answer, from 1 to RisposteOfferte; a zero or
    // out-of-range key keeps the question out of every per-key count.
    return quesito.RispostaCorretta >= 1 && quesito.RispostaCorretta <= RisposteOfferte(quesito, numRisposte);
}

// Wide enough for the products below with any count a 64-bit integer holds.
__extension__ typedef __int128 Intero128;

// (rate - chance) in points, times 60 * quesiti * su so that every term is
// whole: a figure that lands exactly on a limit is never pushed over it by a
// rounding error.
Intero128 Scarto(const IndiziBanca& indizi, const Conteggio& c)
{
    // Example: 100 questions of four answers give sommaCaso 1500; with 30 keys longest out of 80,
    // this is 6000 * 100 * 30 - 100 * 1500 * 80 = 6,000,000, which is 12.5 points times 60 * 100 *
    // 80.
    return static_cast<Intero128>(6000) * indizi.quesiti * c.casi
        - static_cast<Intero128>(100) * indizi.sommaCaso * c.su;
}

Intero128 Soglia(const IndiziBanca& indizi, const Conteggio& c, int64_t punti)
{
    // Continuing the example, the 7-point limit is 60 * 7 * 100 * 80 = 3,360,000, below 6,000,000,
    // so that bank is warned about.
    return static_cast<Intero128>(60) * punti * indizi.quesiti * c.su;
}

std::string Percento(double valore)
{
    char testo[32];
    // Prints one decimal and then swaps the point for a comma: 0.375 gives "37,5%".
    std::snprintf(testo, sizeof testo, "%.1f%%", valore * 100.0);
    std::string s = testo;
    for (char& c : s)
        if (c == '.')
            c = ',';
    return s;
}

// A letter or digit of a Windows-1252 text, as a regular expression's \w
// takes it: ASCII letters and digits, "_", and the code page's letters,
// superscript digits and fractions.
bool CarattereParola(unsigned char c)
{
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')
        return true;
    // Every byte from 0xC0 up counts except 0xD7 and 0xF7; lower bytes count only when listed in
    // kAltre.
    if (c >= 0xC0)
        return c != 0xD7 && c != 0xF7;
    static constexpr std::string_view kAltre = "\x83\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xB2\xB3\xB5\xB9\xBA\xBC\xBD\xBE";
    return kAltre.find(static_cast<char>(c)) != std::string_view::npos;
}

bool Parola(std::string_view t, size_t i)
{
    return i < t.size() && CarattereParola(static_cast<unsigned char>(t[i]));
}

// A word boundary before position `i` of `t`.
bool Confine(std::string_view t, size_t i)
{
    // True when exactly one side of the gap is a word character; the start and the end of the text
    // both count as non-word sides.
    return (i > 0 && Parola(t, i - 1)) != Parola(t, i);
}

bool Cifra(char c)
{
    return c >= '0' && c <= '9';
}

std::string Minuscolo(std::string_view testo)
{
    // Only ASCII letters change; bytes above 0x7F are left as they are.
    std::string r(testo);
    for (char& c : r)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return r;
}

// One of `parole` (lower case) standing in `minuscolo` with a word boundary on
// both sides of it.
template <size_t N> bool UnaDelle(std::string_view minuscolo, const std::array<std::string_view, N>& parole)
{
    // Tries every occurrence of each word, not only the first, so "mai" inside "maiale" does not
    // hide a later standalone "mai".
    for (const auto parola : parole)
        for (size_t i = minuscolo.find(parola); i != std::string_view::npos; i = minuscolo.find(parola, i + 1))
            if (Confine(minuscolo, i) && Confine(minuscolo, i + parola.size()))
                return true;
    return false;
}

// A law, an article, a decree, a comma or a number after "n." ("l. 241/1990"
// states no quantity), or "/" and two to four digits (a year or a series).
bool RiferimentoNormativo(std::string_view minuscolo)
{
    static constexpr std::array<std::string_view, 13> kRiferimenti = { "art", "artt", "legge", "l.", "d.lgs", "d.l",
        "d.p.r", "dpr", "decreto", "n.", "comma", "regolamento", "direttiva" };
    if (UnaDelle(minuscolo, kRiferimenti))
        return true;
    // A slash followed by two digits marks a reference: "241/1990" matches, while "3/4", with one
    // digit after the slash, is left to be read as a fraction.
    for (size_t i = minuscolo.find('/'); i != std::string_view::npos; i = minuscolo.find('/', i + 1))
        if (i + 2 < minuscolo.size() && Cifra(minuscolo[i + 1]) && Cifra(minuscolo[i + 2]))
            return true;
    return false;
}

// A year anywhere in the text: 18xx, 19xx or 20xx standing alone.
bool ConAnno(std::string_view t)
{
    // Takes only a run of exactly four digits bounded on both sides, so no four digits inside
    // "12345" count; "1999" does, "2500" does not.
    for (size_t i = 0; i + 4 <= t.size(); ++i)
        if (Cifra(t[i]) && Cifra(t[i + 1]) && Cifra(t[i + 2]) && Cifra(t[i + 3]) && Confine(t, i)
            && Confine(t, i + 4)) {
            const std::string_view secolo = t.substr(i, 2);
            if (secolo == "18" || secolo == "19" || secolo == "20")
                return true;
        }
    return false;
}

size_t Cifre(std::string_view t, size_t i)
{
    // Zero when t[i] is not a digit or i is past the end.
    size_t j = i;
    while (j < t.size() && Cifra(t[j]))
        ++j;
    return j - i;
}

// The first number of the text that does not follow a letter, a digit or "/":
// "1.234.567,8" (thousands points), else "12", "12,5", "12.5", "3/4".
std::string_view PrimoNumero(std::string_view t)
{
    for (size_t p = 0; p < t.size(); ++p) {
        // A digit right after a letter, digit or slash is skipped, so only a standalone number's
        // start is taken: "A4 e 12" gives "12".
        if (!Cifra(t[p]) || (p > 0 && (Parola(t, p - 1) || t[p - 1] == '/')))
            continue;
        const size_t intera = Cifre(t, p);
        size_t fine = p + intera;
        // Thousands groups are tried only after one to three digits. Tracing "1.234.567,8": the
        // "1" ends at 1, two groups move the end to 9, and the comma with one digit takes it to
        // 11, returning the whole text.
        if (intera <= 3) {
            size_t gruppi = fine;
            while (gruppi + 4 <= t.size() && t[gruppi] == '.' && Cifre(t, gruppi + 1) >= 3)
                gruppi += 4;
            if (gruppi > fine) {
                if (gruppi + 1 < t.size() && t[gruppi] == ',' && Cifra(t[gruppi + 1]))
                    gruppi += 1 + Cifre(t, gruppi + 1);
                return t.substr(p, gruppi - p);
            }
        }
        // Without groups, one decimal part after a point or comma, then one fraction part, may
        // follow; each needs a digit after the sign, so "12." stays "12".
        if (fine + 1 < t.size() && (t[fine] == '.' || t[fine] == ',') && Cifra(t[fine + 1]))
            fine += 1 + Cifre(t, fine + 1);
        if (fine + 1 < t.size() && t[fine] == '/' && Cifra(t[fine + 1]))
            fine += 1 + Cifre(t, fine + 1);
        return t.substr(p, fine - p);
    }
    // No standalone digit gives an empty view, which Quantita takes as the cue to look for a
    // number word.
    return {};
}

std::optional<double> Numero(std::string_view testo)
{
    double valore = 0;
    // std::from_chars reads a point as the decimal separator, and the whole text must be consumed,
    // so "12,5" has to be rewritten before it gets here.
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (errore != std::errc() || fine != testo.data() + testo.size())
        return std::nullopt;
    return valore;
}

// The number words an answer may open with.
struct ParolaNumero {
    std::string_view parola;
    int valore;
};
// Matched against the whole opening word, so only listed forms count: "tre" gives 3 and "trenta"
// gives 30.
constexpr ParolaNumero kParoleNumero[] = { { "zero", 0 }, { "un", 1 }, { "uno", 1 }, { "una", 1 }, { "due", 2 },
    { "tre", 3 }, { "quattro", 4 }, { "cinque", 5 }, { "sei", 6 }, { "sette", 7 }, { "otto", 8 }, { "nove", 9 },
    { "dieci", 10 }, { "undici", 11 }, { "dodici", 12 }, { "tredici", 13 }, { "quattordici", 14 },
    { "quindici", 15 }, { "sedici", 16 }, { "diciassette", 17 }, { "diciotto", 18 }, { "diciannove", 19 },
    { "venti", 20 }, { "ventuno", 21 }, { "trenta", 30 }, { "quaranta", 40 }, { "cinquanta", 50 },
    { "sessanta", 60 }, { "settanta", 70 }, { "ottanta", 80 }, { "novanta", 90 }, { "cento", 100 },
    { "mille", 1000 }, { "ventiquattro", 24 }, { "quarantacinque", 45 }, { "quarantotto", 48 },
    { "settantadue", 72 }, { "centoventi", 120 }, { "centottanta", 180 }, { "duecento", 200 }, { "trecento", 300 },
    { "cinquecento", 500 } };

std::optional<double> ParolaIniziale(std::string_view minuscolo)
{
    size_t i = 0;
    // Leading blanks are skipped first: spaces, tab to carriage return, and the byte 0xA0.
    while (i < minuscolo.size()
        && (minuscolo[i] == ' ' || (minuscolo[i] >= '\t' && minuscolo[i] <= '\r') || minuscolo[i] == '\xA0'))
        ++i;
    std::string parola;
    // Letters a to z and "à" (either case) make the word; any other letter ends it.
    for (; i < minuscolo.size(); ++i) {
        const char c = minuscolo[i];
        if (c >= 'a' && c <= 'z')
            parola += c;
        else if (c == '\xE0' || c == '\xC0')
            parola += '\xE0';
        else
            break;
    }
    for (const auto& voce : kParoleNumero)
        if (voce.parola == parola)
            return voce.valore;
    return std::nullopt;
}

// Adds a question to a shape's count: `colpito` when the key has the shape,
// with the chance `casi60 / 60` of a blind guess having it.
void Conta(IndiziBanca::Forma& forma, bool colpito, int64_t casi60)
{
    // Every judged question adds to su, a key with the shape adds to casi, and sommaCaso adds the
    // blind-guess chance in sixtieths, 15 for one answer in four.
    ++forma.su;
    forma.casi += colpito ? 1 : 0;
    forma.sommaCaso += casi60;
}

// The answer shapes of one question: its displayed answers 1 to `offerte`.
void MisuraForme(const cQuesito& q, int32_t offerte, IndiziBanca& indizi)
{
    std::vector<std::string> risposte;
    for (int32_t k = 1; k <= offerte; ++k)
        risposte.push_back(q.VisualRisposta(k));
    // Zero-based key index; MisuraIndizi calls this only after ChiaveValida, so the index lies
    // within risposte.
    const size_t chiave = static_cast<size_t>(q.RispostaCorretta - 1);
    int64_t assolute = 0;
    std::vector<bool> conAssoluta;
    for (const auto& r : risposte) {
        conAssoluta.push_back(ParolaAssoluta(r));
        assolute += conAssoluta.back() ? 1 : 0;
    }
    // No absolute answer, or every answer absolute, tells nothing; otherwise the chance is the
    // share that have one, so one of four adds 60 * 1 / 4 = 15.
    if (assolute > 0 && assolute < offerte)
        Conta(indizi.parolaAssoluta, conAssoluta[chiave], 60 * assolute / offerte);

    // With fewer than three answers every answer is the smallest or the largest.
    if (offerte < 3)
        return;
    std::vector<double> valori;
    for (const auto& r : risposte) {
        const auto v = Quantita(r);
        // One answer without a quantity leaves the whole question out of this shape.
        if (!v)
            return;
        valori.push_back(*v);
    }
    // Two answers stating the same quantity also leave the question out.
    if (std::set<double>(valori.begin(), valori.end()).size() != valori.size())
        return;
    const auto [minimo, massimo] = std::minmax_element(valori.begin(), valori.end());
    // A key strictly between the extremes counts; the chance in sixtieths is 60 * 2 / 4 = 30 for
    // four answers and 20 for three.
    Conta(indizi.valoreDiMezzo, valori[chiave] != *minimo && valori[chiave] != *massimo, 60 * (offerte - 2) / offerte);
}

} // namespace

bool ParolaAssoluta(std::string_view testo)
{
    static constexpr std::array<std::string_view, 9> kAssolute = { "sempre", "mai", "solo", "soltanto",
        "esclusivamente", "unicamente", "in ogni caso", "automaticamente", "qualsiasi" };
    // Lowercasing first lets "Sempre" and "SEMPRE" match; "in ogni caso" must appear with single
    // spaces as written.
    return UnaDelle(Minuscolo(testo), kAssolute);
}

std::optional<double> Quantita(std::string_view testo)
{
    const std::string minuscolo = Minuscolo(testo);
    // A legal reference anywhere rules the answer out before any number is read.
    if (RiferimentoNormativo(minuscolo))
        return std::nullopt;
    const std::string_view numero = PrimoNumero(testo);
    if (numero.empty())
        return ParolaIniziale(minuscolo);
    // A first number that is a bare four-digit run from 1000 to 2100 is a year: "1500" gives none,
    // "2500" gives 2500.
    if (numero.size() == 4 && Cifre(numero, 0) == 4) {
        const int anno = (numero[0] - '0') * 1000 + (numero[1] - '0') * 100 + (numero[2] - '0') * 10 + (numero[3] - '0');
        if (anno >= 1000 && anno <= 2100)
            return std::nullopt;
    }
    // A standalone year further on also rules the answer out: "3 volte dal 1999" gives none.
    if (ConAnno(testo))
        return std::nullopt;
    // The number is found in the text as given, the reference checked in lowercase; a fraction is
    // divided out, "3/4" giving 0.75, and a zero or unreadable part gives none.
    if (const size_t barra = numero.find('/'); barra != std::string_view::npos) {
        const auto sopra = Numero(numero.substr(0, barra));
        const auto sotto = Numero(numero.substr(barra + 1));
        if (!sopra || !sotto || *sotto == 0)
            return std::nullopt;
        return *sopra / *sotto;
    }
    std::string semplice(numero);
    // Points are thousands separators when any of them is followed by three or more digits:
    // "1.500" becomes 1500, while "12.5" keeps its point as the decimal one.
    const bool migliaia = [&] {
        for (size_t i = semplice.find('.'); i != std::string::npos; i = semplice.find('.', i + 1))
            if (Cifre(semplice, i + 1) >= 3)
                return true;
        return false;
    }();
    if (migliaia)
        semplice.erase(std::remove(semplice.begin(), semplice.end(), '.'), semplice.end());
    // A decimal comma becomes the point from_chars needs: "1.234,5" ends as "1234.5".
    std::replace(semplice.begin(), semplice.end(), ',', '.');
    return Numero(semplice);
}

IndiziBanca MisuraIndizi(const std::vector<cQuesito>& quesiti, int32_t numRisposte)
{
    IndiziBanca indizi;
    const cQuesito* precedente = nullptr;
    for (const auto& quesito : quesiti) {
        const cQuesito* q = &quesito;
        const int32_t offerte = RisposteOfferte(*q, numRisposte);
        ++indizi.quesiti;
        // Every question adds to quesiti and to the blind-guess sum, valid key or not; 60 /
        // offerte is 15 for four answers and 12 for five.
        indizi.sommaCaso += 60 / offerte;
        if (ChiaveValida(*q, numRisposte)) {
            size_t massima = 0;
            int32_t quante = 0;
            int32_t quale = 0;
            // Finds the longest answer and how many share its length; ties, and questions whose
            // answers are all empty, stay out of piuLunga.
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
            // Questions with Difficolta 9 skip only the shape counts; length and repetition still
            // count them.
            if (q->Difficolta != 9)
                MisuraForme(*q, offerte, indizi);
            // Both keys must be valid; precedente moves on every question, so an invalid key also
            // breaks the pair with the next one.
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

namespace {

// The shapes whose key share strays from chance, told whatever the bank's size.
std::vector<std::string> AvvisiForme(const IndiziBanca& indizi)
{
    std::vector<std::string> avvisi;
    auto lontana = [](const IndiziBanca::Forma& f) {
        // |casi / su - sommaCaso / (60 su)| > 15 points, in whole numbers.
        const int64_t scarto = 6000 * f.casi - 100 * f.sommaCaso;
        // With su = 40, casi = 20 and sommaCaso = 600, scarto is 120000 - 60000 = 60000, above 60
        // * 15 * 40 = 36000: 50% against a chance of 25%. Under 30 questions nothing is reported.
        return f.su >= kQuesitiForma && (scarto > 60 * kPuntiForma * f.su || -scarto > 60 * kPuntiForma * f.su);
    };
    auto quote = [](const IndiziBanca::Forma& f) {
        // The chance shown is the shape's own, from its sommaCaso and su, not the bank-wide one.
        return "(" + Percento(static_cast<double>(f.casi) / static_cast<double>(f.su)) + "; a caso sarebbe il "
            + Percento(static_cast<double>(f.sommaCaso) / (60.0 * static_cast<double>(f.su))) + ")";
    };
    if (const auto& f = indizi.parolaAssoluta; lontana(f))
        avvisi.push_back("avviso: la risposta esatta ha una parola assoluta (sempre, mai, solo...) in "
            + std::to_string(f.casi) + " quesiti su " + std::to_string(f.su)
            + " in cui solo alcune risposte ne hanno una " + quote(f));
    if (const auto& f = indizi.valoreDiMezzo; lontana(f))
        avvisi.push_back("avviso: la risposta esatta è un valore di mezzo in " + std::to_string(f.casi) + " quesiti su "
            + std::to_string(f.su) + " in cui tutte le risposte sono quantità diverse " + quote(f));
    return avvisi;
}

} // namespace

std::vector<std::string> AvvisiIndizi(const IndiziBanca& indizi)
{
    std::vector<std::string> avvisi;
    // Below kQuesitiMinimi questions only the shape warnings, which carry their own minimum, can
    // be returned.
    if (indizi.quesiti < kQuesitiMinimi)
        return AvvisiForme(indizi);
    // The bank-wide blind-guess chance is shown in both messages below.
    const double caso = static_cast<double>(indizi.sommaCaso) / (60.0 * static_cast<double>(indizi.quesiti));
    auto quota = [](const Conteggio& c) { return static_cast<double>(c.casi) / static_cast<double>(c.su); };
    const Conteggio& lunga = indizi.piuLunga;
    // The longest-answer rate warns only above chance, never below it.
    if (lunga.su > 0 && Scarto(indizi, lunga) > Soglia(indizi, lunga, kPuntiPiuLunga))
        avvisi.push_back("avviso: la risposta esatta è la più lunga in " + std::to_string(lunga.casi) + " quesiti su "
            + std::to_string(lunga.su) + " che ne hanno una sola più lunga delle altre (" + Percento(quota(lunga))
            + "; a caso sarebbe il " + Percento(caso) + ")");
    const Conteggio& ripetuta = indizi.ripetuta;
    if (ripetuta.su > 0) {
        const Intero128 scarto = Scarto(indizi, ripetuta);
        // Repetition warns either way: keys repeating too often or too seldom.
        if (scarto > Soglia(indizi, ripetuta, kPuntiRipetuta) || -scarto > Soglia(indizi, ripetuta, kPuntiRipetuta))
            avvisi.push_back("avviso: la risposta esatta ripete quella del quesito precedente in "
                + std::to_string(ripetuta.casi) + " quesiti su " + std::to_string(ripetuta.su) + " ("
                + Percento(quota(ripetuta)) + "; a caso sarebbe il " + Percento(caso) + ")");
    }
    // Shape warnings follow the bank-wide ones.
    for (auto& avviso : AvvisiForme(indizi))
        avvisi.push_back(std::move(avviso));
    return avvisi;
}

} // namespace banca
