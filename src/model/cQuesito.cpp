/*
 * Keeps one question's texts and answer slots, turns stored text into display text, serializes a
 * question to a NUL-separated string, and shuffles its answers. Display text goes through
 * DecodificaTesto and then TestoVisuale, which rewrites underline tags, repeated spaces and a
 * fixed table of entities. Answer slots are 1-based letters: ImpostaRisposta raises the question's
 * answer count, LimitaRisposte lowers it, and ShuffleAnswers permutes only the slots within that
 * count.
 */
#include "model/cQuesito.h"

#include "model/Casuale.h"
#include "model/ModEncoding.h"
#include "model/Numeri.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Returned by reference for a letter out of range, so the caller still gets a valid empty text.
const cTesto kVuota;

struct Sostituzione {
    std::string_view trovato; // lower case; matched without regard to letter case
    std::string_view sostituto;
};

// Applied in this order, each over the whole text.
constexpr Sostituzione kEntita[] = {
    { "<br>", "\r\n" },
    { "&alpha;", "alfa" },
    { "&beta;", "beta" },
    { "&gamma;", "gamma" },
    { "&delta;", "delta" },
    { "&sect;", "\xA7" },
    { "&plusmn;", "\xB1" },
    { "&deg;", "\xB0" },
    { "&middot;", "\xB7" },
    { "&sup1;", "\xB9" },
    { "&sup2;", "\xB2" },
    { "&sup3;", "\xB3" },
    { "&gt;", ">" },
    { "&lt;", "<" },
    { "&le;", "<=" },
    { "&ge;", ">=" },
    { "&ne;", "<>" },
    { "&infin;", "[infinito]" },
    { "&amp;", "&" },
    { "&pound;", "\xA3" },
    { "&pi;", "PI" },
    { "&euro;", "\x80" },
    { "&#36;", "$" },
    { "&#64;", "@" },
    { "&rarr;", "-->" },
    { "&lambda;", "[lambda]" },
    { "&xi;", "[xi]" },
    { "&psi;", "[psi]" },
    { "\x93", "\"" },
    { "\x94", "\"" },
};

// Lowers ASCII letters only, so the lower-case patterns match "<BR>" as well as "<br>".
char Minuscola(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool CorrispondeA(const std::string& testo, size_t da, std::string_view trovato)
{
    if (testo.size() - da < trovato.size())
        return false;
    for (size_t k = 0; k < trovato.size(); ++k)
        if (Minuscola(testo[da + k]) != trovato[k])
            return false;
    return true;
}

// Replaces every occurrence, left to right, never scanning replaced text again.
void SostituisciTutto(std::string& testo, std::string_view trovato, std::string_view sostituto)
{
    // Every pattern starts with a character that has no letter case.
    const size_t primo = testo.find(trovato.front());
    // Nothing to do when the pattern's first character never occurs; otherwise the text before it
    // is copied as it is.
    if (primo == std::string::npos)
        return;
    std::string uscita(testo, 0, primo);
    uscita.reserve(testo.size());
    size_t i = primo;
    while (i < testo.size()) {
        if (CorrispondeA(testo, i, trovato)) {
            uscita += sostituto;
            i += trovato.size();
        } else {
            uscita += testo[i++];
        }
    }
    testo.swap(uscita);
}

void RiduciSpazi(std::string& testo)
{
    if (testo.find("  ") == std::string::npos)
        return;
    std::string uscita;
    uscita.reserve(testo.size());
    // A space is dropped when the output already ends in one, so "a   b" becomes "a b"; tabs and
    // line ends are not merged.
    for (char c : testo)
        if (!(c == ' ' && !uscita.empty() && uscita.back() == ' '))
            uscita += c;
    testo.swap(uscita);
}

std::string Visuale(std::string_view memorizzato)
{
    return TestoVisuale(DecodificaTesto(memorizzato));
}

} // namespace

std::string TestoVisuale(std::string testo)
{
    // Order matters: underline tags become << and >> first, then spaces are merged, then the
    // ellipsis byte is expanded, then the entity table runs row by row.
    SostituisciTutto(testo, "<u>", "<<");
    SostituisciTutto(testo, "</u>", ">>");
    RiduciSpazi(testo);
    SostituisciTutto(testo, "\x85", "...");
    // Checked once: with no '&' in the text, every row starting with '&' is skipped. Rows run in
    // table order, so "&amp;lt;" becomes "&lt;" in the &amp; pass and stays so.
    const bool conEntita = testo.find('&') != std::string::npos;
    for (const auto& riga : kEntita) {
        if (riga.trovato.front() == '&' && !conEntita)
            continue;
        SostituisciTutto(testo, riga.trovato, riga.sostituto);
    }
    return std::string(TogliSpazi(testo));
}

const cTesto& cQuesito::Risposta(int32_t lettera) const
{
    // Letters run from 1 to kMaxRisposte whatever the answer count says, so a slot beyond the
    // count can still be read.
    if (lettera < 1 || lettera > kMaxRisposte)
        return kVuota;
    return risposte_[static_cast<size_t>(lettera - 1)];
}

bool cQuesito::ImpostaRisposta(int32_t lettera, cTesto testo)
{
    if (lettera < 1 || lettera > kMaxRisposte)
        return false;
    risposte_[static_cast<size_t>(lettera - 1)] = std::move(testo);
    // The count only grows here: setting letter 3 on a two-answer question makes it three, while
    // setting letter 1 leaves it at two.
    numeroRisposte_ = std::max(numeroRisposte_, lettera);
    return true;
}

void cQuesito::LimitaRisposte(int32_t massimo)
{
    // Only lowers the count; a negative massimo counts as 0.
    numeroRisposte_ = std::clamp(numeroRisposte_, 0, std::max(massimo, 0));
}

std::string cQuesito::VisualDescrizione() const
{
    return Visuale(Descrizione);
}
std::string cQuesito::VisualRisposta(int32_t lettera) const
{
    return Visuale(Risposta(lettera));
}

std::string cQuesito::VisualSpiegazione() const
{
    return Visuale(Spiegazione);
}

std::string cQuesito::Serial() const
{
    // Fields in order: code, description, correct, given, difficulty, every answer slot,
    // IDGazzetta; the explanation, the topic and the answer count are not included.
    std::string s;
    const char nul = '\0';
    s += std::to_string(Codice) + nul;
    s += Descrizione;
    s += nul + std::to_string(RispostaCorretta) + nul + std::to_string(RispostaData) + nul + std::to_string(Difficolta);
    for (const auto& risposta : risposte_) {
        s += nul;
        s += risposta;
    }
    s += nul + std::to_string(IDGazzetta);
    return s;
}

void cQuesito::ImpostaSerial(const std::string& serial)
{
    std::vector<std::string> campi;
    size_t inizio = 0;
    while (true) {
        const size_t fine = serial.find('\0', inizio);
        campi.push_back(serial.substr(inizio, fine == std::string::npos ? std::string::npos : fine - inizio));
        if (fine == std::string::npos)
            break;
        inizio = fine + 1;
    }
    // A missing or unparsable number leaves its field as it was; answer slots past the end of the
    // string are left as they were too.
    auto numero = [&](size_t i, int32_t& campo) {
        if (i < campi.size())
            if (auto n = LeggiIntero(campi[i]))
                campo = *n;
    };
    numero(0, Codice);
    if (campi.size() > 1)
        Descrizione = campi[1];
    numero(2, RispostaCorretta);
    numero(3, RispostaData);
    numero(4, Difficolta);
    for (size_t k = 0; k < risposte_.size(); ++k)
        if (5 + k < campi.size())
            risposte_[k] = campi[5 + k];
    numero(10, IDGazzetta);
}

std::unique_ptr<cQuesito> cQuesito::GetClone() const
{
    // Serial carries neither the explanation nor the answer count, so they are copied afterwards;
    // the topic is not set on the copy.
    auto copia = std::make_unique<cQuesito>();
    copia->ImpostaSerial(Serial());
    copia->numeroRisposte_ = numeroRisposte_;
    copia->Spiegazione = Spiegazione;
    return copia;
}

void cQuesito::ShuffleAnswers(int32_t numRisposte)
{
    if (numRisposte <= 0)
        return;
    // A question with fewer answers than the bank keeps its missing ones
    // missing: only its own answers change places.
    numRisposte = std::min(numRisposte, numeroRisposte_);
    // The originals are copied because the slots are overwritten during the loop.
    const auto originali = risposte_;
    const int32_t corretta = RispostaCorretta;
    const int32_t data = RispostaData;
    // Slots already placed are remembered apart from the texts: a damaged bank
    // may hold any text, even one that looks like a marker.
    std::array<bool, kMaxRisposte> usato{};
    for (int32_t p = 1; p <= numRisposte; ++p) {
        int32_t k = 0;
        do {
            // k is 1 to 8, from three bits of the random value; a draw beyond the count or on a
            // used slot is repeated. Example: three answers, correct 2; if slot 1 draws 2,
            // RispostaCorretta becomes 1.
            k = (static_cast<int32_t>(casuale::Rnd() * 256) & 7) + 1;
        } while (k > numRisposte || usato[static_cast<size_t>(k - 1)]);
        risposte_[static_cast<size_t>(p - 1)] = originali[static_cast<size_t>(k - 1)];
        usato[static_cast<size_t>(k - 1)] = true;
        if (corretta == k)
            RispostaCorretta = p;
        if (data == k)
            RispostaData = p;
    }
}
