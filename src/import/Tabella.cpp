#include "import/Tabella.h"

#include "import/TestoImportato.h"
#include "model/Numeri.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdint>
#include <limits>
#include <optional>
#include <set>
#include <tuple>

namespace importa {
namespace {

// Far beyond any question list's columns; a row's cells past it are dropped,
// so a line of separators alone cannot make a row of millions of cells.
constexpr size_t kMassimoCelle = 1024;

// Official lists often open with a title row or two above the header.
constexpr size_t kRigheSopraIntestazione = 10;

// Rows of CSV bytes, one at a time. The bytes stay in their encoding up to the
// separators, quotes and line ends (the same in every encoding read here);
// the pieces between them go into the cells in UTF-8.
class LettoreCsv {
public:
    LettoreCsv(std::string_view testo, char separatore, Codifica codifica)
        : testo_(testo)
        , separatore_(separatore)
        , codifica_(codifica)
    {
    }

    // The next row that holds anything (a separator at least); false at the end.
    // The row's cell strings are written over, so a row costs no allocation
    // once the first ones have grown.
    bool Prossima(RigaTabella& riga)
    {
        const size_t n = testo_.size();
        while (i_ < n) {
            riga.numero = numero_;
            celle_ = 0;
            std::string* dentro = &Nuova(riga); // the cell being read
            bool vuota = true; // nothing but an empty cell so far
            bool tra = false; // inside quotes
            bool citata = false; // the cell began with a quote
            bool fineRiga = false;
            while (i_ < n && !fineRiga) {
                const char c = testo_[i_];
                if (tra) {
                    if (c == '"') {
                        if (i_ + 1 < n && testo_[i_ + 1] == '"') {
                            Aggiungi(*dentro, testo_.substr(i_, 1));
                            ++i_;
                        } else {
                            tra = false;
                        }
                        ++i_;
                    } else {
                        // The run up to the next quote goes in at once.
                        const size_t virgolette = testo_.find('"', i_);
                        const size_t fine = virgolette == std::string_view::npos ? n : virgolette;
                        Aggiungi(*dentro, testo_.substr(i_, fine - i_));
                        i_ = fine;
                    }
                    continue;
                }
                if (c == separatore_) {
                    Chiudi(riga);
                    dentro = &Nuova(riga);
                    citata = false;
                    vuota = false;
                    ++i_;
                } else if (c == '\n' || c == '\r') {
                    i_ += c == '\r' && i_ + 1 < n && testo_[i_ + 1] == '\n' ? 2 : 1;
                    ++numero_;
                    fineRiga = true;
                } else if (c == '"' && dentro->empty() && !citata) {
                    tra = true;
                    citata = true;
                    vuota = false;
                    ++i_;
                } else {
                    // A quote inside an unquoted cell, or text after a closing quote, is kept as written.
                    size_t fine = i_ + 1;
                    while (fine < n && testo_[fine] != separatore_ && testo_[fine] != '\n' && testo_[fine] != '\r'
                        && testo_[fine] != '"')
                        ++fine;
                    Aggiungi(*dentro, testo_.substr(i_, fine - i_));
                    i_ = fine;
                    vuota = false;
                }
            }
            if (tra) {
                apertaAllaRiga_ = riga.numero;
                riga.celle.clear();
                return false;
            }
            if (!vuota || !dentro->empty()) {
                Chiudi(riga);
                riga.celle.resize(celle_);
                return true;
            }
        }
        riga.celle.clear();
        return false;
    }

    // The row whose quotes were never closed (the rows after it are lost in them), or 0.
    int ApertaAllaRiga() const { return apertaAllaRiga_; }

    // The rows that held stray Windows-1252 bytes in a UTF-8 file, ascending.
    const std::vector<int>& RigheEstranee() const { return righeEstranee_; }

private:
    // The string the next cell of the row is read into: the row's own, emptied,
    // or, past the last cell kept, one that is thrown away.
    std::string& Nuova(RigaTabella& riga)
    {
        estranei_ = false;
        if (celle_ >= kMassimoCelle) {
            scarto_.clear();
            return scarto_;
        }
        if (celle_ == riga.celle.size())
            riga.celle.emplace_back();
        riga.celle[celle_].clear();
        return riga.celle[celle_];
    }

    // A piece of the cell's bytes, in UTF-8.
    void Aggiungi(std::string& cella, std::string_view pezzo)
    {
        if (codifica_ == Codifica::Utf8)
            cella += pezzo;
        else if (AggiungiTesto(cella, pezzo, codifica_))
            estranei_ = true;
    }

    void Chiudi(const RigaTabella& riga)
    {
        if (celle_ >= kMassimoCelle)
            return;
        ++celle_;
        if (estranei_ && (righeEstranee_.empty() || righeEstranee_.back() != riga.numero))
            righeEstranee_.push_back(riga.numero);
    }

    std::string_view testo_;
    char separatore_;
    Codifica codifica_;
    size_t celle_ = 0; // the cells of the row read so far
    bool estranei_ = false; // the cell being read held stray bytes
    std::string scarto_;
    size_t i_ = 0;
    int numero_ = 1;
    int apertaAllaRiga_ = 0;
    std::vector<int> righeEstranee_;
};

// Letter case and accents dropped, and the blanks, "_", "." and ":" that
// headers put in at will.
std::string Normalizza(std::string_view nome)
{
    // The letters U+00C0 to U+00FF without their accents; 0: kept as they are.
    static constexpr char kSenzaAccento[] = "aaaaaa\0ceeeeiiiidnooooo\0ouuuuy\0\0aaaaaa\0ceeeeiiiidnooooo\0ouuuuy\0y";
    std::string r;
    r.reserve(nome.size());
    for (size_t i = 0; i < nome.size(); ++i) {
        const auto c = static_cast<unsigned char>(nome[i]);
        if (c < 0x80) {
            if (!std::isspace(c) && c != '_' && c != '.' && c != ':' && c != '(' && c != ')')
                r += static_cast<char>(std::tolower(c));
            continue;
        }
        if (i + 1 < nome.size() && (c == 0xC2 || c == 0xC3)) {
            const unsigned codice = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(nome[i + 1]) & 0x3Fu);
            if (codice == 0xA0) { // no-break space
                ++i;
                continue;
            }
            if (codice >= 0xC0 && kSenzaAccento[codice - 0xC0] != '\0') {
                r += kSenzaAccento[codice - 0xC0];
                ++i;
                continue;
            }
        }
        // Combining accents (U+0300 to U+036F), as a decomposed "à" has them.
        if (i + 1 < nome.size() && (c == 0xCC || (c == 0xCD && static_cast<unsigned char>(nome[i + 1]) < 0xB0))) {
            ++i;
            continue;
        }
        r += static_cast<char>(c);
    }
    return r;
}

std::string_view Trova(const std::string& testi, const std::vector<CellaTabella>& celle, size_t colonna)
{
    const auto c = std::lower_bound(
        celle.begin(), celle.end(), colonna, [](const CellaTabella& cella, size_t k) { return cella.colonna < k; });
    if (c == celle.end() || c->colonna != colonna)
        return {};
    return std::string_view(testi).substr(c->inizio, c->lunghezza);
}

template <size_t N> bool Tra(const std::string& n, const std::string_view (&nomi)[N])
{
    return std::find(std::begin(nomi), std::end(nomi), n) != std::end(nomi);
}

// The row's type says multiple choice (or says nothing).
bool TipoSceltaMultipla(std::string_view tipo)
{
    static constexpr std::string_view kSceltaMultipla[] = { "", "multiplechoice", "multichoice", "multiple", "multipla",
        "sceltamultipla", "asceltamultipla", "rispostamultipla", "mc", "mcq", "mcsa", "sm", "singlechoice",
        "singleanswer", "single", "singola", "sceltasingola", "rispostasingola", "chiusa", "rispostachiusa",
        "domandachiusa", "quiz", "multiplechoicesingleanswer", "multiplechoicesingle", "multichoicesingle",
        "sceltamultiplasingola", "sceltamultiplarispostasingola" };
    return Tra(Normalizza(tipo), kSceltaMultipla);
}

// "B", "b)", "(2)", "2.", "2.0": the position it names (1 = A); else nothing.
std::optional<int> Posizione(std::string_view s)
{
    s = Rifila(s);
    if (s.size() >= 2 && s.front() == '(' && s.back() == ')')
        s = Rifila(s.substr(1, s.size() - 2));
    else if (s.size() >= 2 && (s.back() == ')' || s.back() == '.'))
        s = Rifila(s.substr(0, s.size() - 1));
    if (s.size() == 1 && std::isalpha(static_cast<unsigned char>(s[0])))
        return std::toupper(static_cast<unsigned char>(s[0])) - 'A' + 1;
    const size_t virgola = s.find_first_of(".,");
    if (virgola != std::string_view::npos && s.find_first_not_of('0', virgola + 1) == std::string_view::npos)
        s = s.substr(0, virgola);
    if (s.empty() || s.size() > 3 || !std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stoi(std::string(s));
}

// Blanks collapsed, for comparing an answer with the correct answer's text;
// with `punteggiatura`, the blanks next to punctuation go too ("n. 18" and
// "n.18" are one text).
std::string Compatta(std::string_view s, bool minuscolo, bool punteggiatura = false)
{
    std::string r;
    for (const char c : Rifila(s)) {
        const auto u = static_cast<unsigned char>(c);
        if (std::isspace(u)) {
            if (!r.empty() && r.back() != ' ' && !(punteggiatura && std::ispunct(static_cast<unsigned char>(r.back()))))
                r += ' ';
        } else {
            if (punteggiatura && std::ispunct(u) && !r.empty() && r.back() == ' ')
                r.pop_back();
            r += minuscolo ? static_cast<char>(std::tolower(u)) : c;
        }
    }
    return r;
}

// The correct answer as the position the writer reads: a position among the
// answers stays one ("A)" is 1); otherwise the text of exactly one answer
// names it (blanks, then letter case, then blanks around punctuation set
// aside). Anything else is left as written for the writer to report; when the
// text is that of several equal answers, `uguali` gets their positions.
std::string Esatta(std::string_view cella, const std::vector<std::string>& risposte, std::vector<int>* uguali = nullptr)
{
    size_t quante = risposte.size();
    while (quante > 0 && Rifila(risposte[quante - 1]).empty())
        --quante;
    if (const auto p = Posizione(cella); p && *p >= 1 && static_cast<size_t>(*p) <= quante)
        return std::to_string(*p);
    for (const auto& [minuscolo, punteggiatura] : { std::pair { false, false }, { true, false }, { true, true } }) {
        const std::string cercata = Compatta(cella, minuscolo, punteggiatura);
        if (cercata.empty())
            break;
        std::vector<int> trovate;
        for (size_t k = 0; k < quante; ++k)
            if (Compatta(risposte[k], minuscolo, punteggiatura) == cercata)
                trovate.push_back(static_cast<int>(k) + 1);
        if (trovate.size() == 1)
            return std::to_string(trovate.front());
        if (trovate.size() > 1) {
            if (uguali)
                *uguali = std::move(trovate);
            break;
        }
    }
    return std::string(Rifila(cella));
}

// "1,3", "A;C", "B D": the positions a key names when it names more than one
// (each part a position among `quante` answers); else nothing.
std::vector<int> PiuPosizioni(std::string_view cella, size_t quante)
{
    std::vector<int> posizioni;
    size_t i = 0;
    while (i < cella.size()) {
        const size_t fine = std::min(cella.find_first_of(",;/ \t", i), cella.size());
        if (fine > i) {
            const auto p = Posizione(cella.substr(i, fine - i));
            if (!p || *p < 1 || static_cast<size_t>(*p) > quante)
                return {};
            if (std::find(posizioni.begin(), posizioni.end(), *p) == posizioni.end())
                posizioni.push_back(*p);
        }
        i = fine + 1;
    }
    return posizioni.size() >= 2 ? posizioni : std::vector<int> {};
}

std::string Lettere(const std::vector<int>& posizioni)
{
    std::string r;
    for (size_t k = 0; k < posizioni.size(); ++k) {
        if (k > 0)
            r += k + 1 == posizioni.size() ? " e " : ", ";
        r += static_cast<char>('A' + std::clamp(posizioni[k] - 1, 0, 25));
    }
    return r;
}

bool Risposta(Colonna c)
{
    return c >= Colonna::A && c <= Colonna::E;
}

std::vector<Colonna> Ruoli(const std::vector<std::string>& nomi)
{
    std::vector<Colonna> r;
    r.reserve(nomi.size());
    for (const auto& nome : nomi)
        r.push_back(ColonnaDaNome(nome));
    return r;
}

// A header we know: it names the question and at least two answers, or the
// correct answer and a wrong one.
bool IntestazioneNota(const std::vector<Colonna>& r)
{
    auto quante = [&](Colonna c) { return std::count(r.begin(), r.end(), c); };
    const auto risposte = std::count_if(r.begin(), r.end(), Risposta);
    return quante(Colonna::Domanda) > 0
        && (risposte >= 2 || (quante(Colonna::Esatta) > 0 && quante(Colonna::Errata) > 0));
}

// Rows into questions: the header is found among the first rows, then each
// row after it becomes a question on its own.
class Conversione {
public:
    // `tabella` gives the cells of the rows (a text file's rows hold their own).
    Conversione(const Tabella& tabella, const std::vector<std::string>& colonne, std::string_view argomento,
        const std::function<void(QuesitoImportato&&)>* ricevi = nullptr, bool indovina = true)
        : tabella_(tabella)
        , colonne_(colonne)
        , argomento_(argomento)
        , ricevi_(ricevi)
        , indovina_(indovina)
    {
        posizione_.fill(-1);
    }

    // Finds the header among the first rows; returns the index of the first row
    // of data among them, or npos when the table cannot be read at all.
    size_t Inizia(const std::vector<RigaTabella>& prime)
    {
        const size_t limite = std::min(prime.size(), kRigheSopraIntestazione + 1);
        size_t intestazione = prime.size();
        for (size_t k = 0; k < limite; ++k)
            if (IntestazioneNota(RuoliRiga(prime[k]))) {
                intestazione = k;
                break;
            }
        std::vector<Colonna> ruolo;
        size_t primaRiga = 0;
        if (!colonne_.empty()) {
            ruolo = Ruoli(colonne_);
            for (size_t k = 0; k < ruolo.size(); ++k)
                if (ruolo[k] == Colonna::Ignota) {
                    lettura_.errori.push_back({ 0, "colonna sconosciuta in --columns: \"" + colonne_[k] + "\"" });
                    return std::string::npos;
                }
            if (!IntestazioneNota(ruolo)) {
                lettura_.errori.push_back({ 0, "--columns deve nominare la domanda e almeno due risposte" });
                return std::string::npos;
            }
            if (intestazione < prime.size())
                primaRiga = intestazione + 1;
            else if (!prime.empty() && HaNomiDiColonna(prime.front(), ruolo))
                primaRiga = 1;
        } else if (intestazione < prime.size()) {
            ruolo = RuoliRiga(prime[intestazione]);
            std::vector<std::string> nomi(ruolo.size());
            for (size_t k = 0; k < nomi.size(); ++k)
                nomi[k] = tabella_.Cella(prime[intestazione], k);
            SoluzioneSpiegata(ruolo, nomi);
            primaRiga = intestazione + 1;
        } else {
            const std::vector<std::string> ipotesi
                = indovina_ ? ColonneDalContenuto(tabella_, prime) : std::vector<std::string> {};
            if (ipotesi.empty()) {
                lettura_.errori.push_back({ 0,
                    "intestazione non riconosciuta: una delle prime righe deve nominare la domanda e le risposte "
                    "(oppure indicare le colonne con --columns)" });
                return std::string::npos;
            }
            ruolo = Ruoli(ipotesi);
            std::string elenco;
            for (const auto& nome : ipotesi)
                elenco += (elenco.empty() ? "" : ",") + nome;
            lettura_.note.push_back({ 0,
                "nessuna intestazione: colonne dedotte dal contenuto, --columns " + elenco
                    + " (--columns le indica diversamente)" });
        }
        // The first column of a role counts. Of the answers, a column repeating
        // one holds the right letters ("A", "B" ... beside "Answer 1", "Answer 2")
        // when no other column does; wrong answers and keys may come in several.
        std::vector<int> ripetute;
        std::vector<int> errate;
        for (size_t k = 0; k < ruolo.size(); ++k) {
            const Colonna c = ruolo[k];
            if (c == Colonna::Nessuna || c == Colonna::Ignota)
                continue;
            int& posto = posizione_[static_cast<size_t>(c)];
            if (c == Colonna::Errata)
                errate.push_back(static_cast<int>(k));
            else if (c == Colonna::Esatta)
                esatte_.push_back(static_cast<int>(k));
            else if (Risposta(c) && posto >= 0)
                ripetute.push_back(static_cast<int>(k));
            if (posto < 0)
                posto = static_cast<int>(k);
        }
        const bool lettere = std::any_of(ruolo.begin(), ruolo.end(), Risposta);
        if (!lettere && !esatte_.empty() && !errate.empty()) {
            // The right answer's text, then the wrong ones: the right one is A.
            testiRisposte_ = true;
            esatte_.resize(1);
            colonneRisposte_ = { esatte_.front() };
            colonneRisposte_.insert(colonneRisposte_.end(), errate.begin(), errate.end());
        } else {
            for (int r = 0; r < 5; ++r)
                if (posizione_[static_cast<size_t>(Colonna::A) + static_cast<size_t>(r)] >= 0)
                    colonneRisposte_.resize(static_cast<size_t>(r) + 1, -1);
            for (size_t r = 0; r < colonneRisposte_.size(); ++r)
                colonneRisposte_[r] = posizione_[static_cast<size_t>(Colonna::A) + r];
            if (esatte_.empty())
                esatte_ = ripetute;
        }
        lettura_.correttaSempreA = esatte_.empty();
        return primaRiga;
    }

    void Riga(const RigaTabella& riga)
    {
        // The number, difficulty and correct-answer columns read a workbook cell's value, not its looks.
        auto cella = [&](Colonna c) -> std::string_view {
            const int p = posizione_[static_cast<size_t>(c)];
            if (p < 0)
                return {};
            const bool valore = c == Colonna::Numero || c == Colonna::Esatta || c == Colonna::Difficolta;
            const size_t k = static_cast<size_t>(p);
            return Rifila(valore ? tabella_.Valore(riga, k) : tabella_.Cella(riga, k));
        };
        if (std::all_of(riga.celle.begin(), riga.celle.end(), [](const std::string& s) { return Rifila(s).empty(); })
            && std::all_of(riga.sparse.begin(), riga.sparse.end(),
                [&](const CellaTabella& c) { return Rifila(tabella_.Cella(riga, c.colonna)).empty(); }))
            return;
        if (const std::string_view tipo = cella(Colonna::Tipo); !TipoSceltaMultipla(tipo)) {
            lettura_.Avviso({ riga.numero, "quesito di tipo \"" + std::string(tipo) + "\": saltato" });
            return;
        }
        QuesitoImportato q;
        q.riga = riga.numero;
        q.domanda = cella(Colonna::Domanda);
        q.numero = cella(Colonna::Numero);
        q.argomento = posizione_[static_cast<size_t>(Colonna::Argomento)] < 0 ? std::string(argomento_)
                                                                              : std::string(cella(Colonna::Argomento));
        q.difficolta = cella(Colonna::Difficolta);
        q.spiegazione = cella(Colonna::Spiegazione);
        for (const int k : colonneRisposte_)
            q.risposte.emplace_back(k < 0 ? std::string_view {} : Rifila(tabella_.Cella(riga, static_cast<size_t>(k))));
        const auto piene
            = std::count_if(q.risposte.begin(), q.risposte.end(), [](const std::string& r) { return !r.empty(); });
        if (piene == 1 && !q.domanda.empty()) {
            lettura_.Avviso({ riga.numero, "quesito a risposta aperta (una sola risposta): saltato" });
            return;
        }
        if (testiRisposte_) {
            q.corretta = "A";
            if (q.risposte.front().empty()) { // no right answer: the wrong ones alone, for the writer to report
                q.risposte.erase(q.risposte.begin());
                q.corretta.clear();
            }
        } else if (lettura_.correttaSempreA) {
            q.corretta = "A";
        } else if (!Corretta(riga, q)) {
            return;
        }
        if (!q.numero.empty())
            if (const auto n = InteroImportato(q.numero))
                massimo_ = std::max<int64_t>(massimo_, *n);
        if (ricevi_)
            (*ricevi_)(std::move(q));
        else
            lettura_.quesiti.push_back(std::move(q));
    }

    Lettura Fine()
    {
        NumeraMancanti();
        return std::move(lettura_);
    }

private:
    // The correct answer of a row from its key columns; false when the row is
    // left out (a key naming two answers, a text that is two equal answers).
    bool Corretta(const RigaTabella& riga, QuesitoImportato& q)
    {
        size_t quante = q.risposte.size();
        while (quante > 0 && q.risposte[quante - 1].empty())
            --quante;
        std::vector<std::string_view> chiavi;
        for (const int k : esatte_)
            if (const auto v = Rifila(tabella_.Valore(riga, static_cast<size_t>(k))); !v.empty())
                chiavi.push_back(v);
        std::vector<int> posizioni;
        std::string nonTrovata;
        for (const auto chiave : chiavi) {
            std::vector<int> uguali;
            const std::string e = Esatta(chiave, q.risposte, &uguali);
            if (uguali.size() > 1) {
                lettura_.Errore({ riga.numero,
                    "la risposta esatta \"" + std::string(chiave) + "\" è il testo di più risposte uguali ("
                        + Lettere(uguali) + ")" });
                return false;
            }
            // Esatta gives a position among the answers as its number, else the key as written.
            const bool risolta = !e.empty() && e.size() <= 3
                && std::all_of(e.begin(), e.end(), [](char c) { return c >= '0' && c <= '9'; }) && std::stoi(e) >= 1
                && static_cast<size_t>(std::stoi(e)) <= quante;
            std::vector<int> piu = risolta ? std::vector<int> { std::stoi(e) } : PiuPosizioni(chiave, quante);
            if (piu.empty() && nonTrovata.empty())
                nonTrovata = e;
            for (const int p : piu)
                if (std::find(posizioni.begin(), posizioni.end(), p) == posizioni.end())
                    posizioni.push_back(p);
        }
        if (posizioni.size() > 1) {
            lettura_.Avviso({ riga.numero, "quesito con più risposte esatte (" + Lettere(posizioni) + "): saltato" });
            return false;
        }
        q.corretta = !nonTrovata.empty() || posizioni.empty() ? nonTrovata : std::to_string(posizioni.front());
        return true;
    }

    // A first row that names its columns, although not in a way we know: the
    // cell above the question column the user gave names the question, or every
    // cell it holds in the columns given is a column's name ("DOMANDE", "RISPOSTA
    // GIUSTA").
    bool HaNomiDiColonna(const RigaTabella& riga, const std::vector<Colonna>& ruolo) const
    {
        for (size_t k = 0; k < ruolo.size(); ++k)
            if (ruolo[k] == Colonna::Domanda && ColonnaDaNome(tabella_.Cella(riga, k)) == Colonna::Domanda)
                return true;
        int nomi = 0;
        for (size_t k = 0; k < ruolo.size(); ++k) {
            if (ruolo[k] == Colonna::Nessuna)
                continue;
            const std::string_view testo = Rifila(tabella_.Cella(riga, k));
            const Colonna c = ColonnaDaNome(testo);
            if (testo.empty())
                continue;
            if (c == Colonna::Ignota || c == Colonna::Nessuna)
                return false;
            ++nomi;
        }
        return nomi >= 2;
    }

    std::vector<Colonna> RuoliRiga(const RigaTabella& riga) const
    {
        std::vector<Colonna> r(tabella_.Larghezza(riga), Colonna::Nessuna);
        for (size_t k = 0; k < r.size(); ++k)
            r[k] = ColonnaDaNome(tabella_.Cella(riga, k));
        return r;
    }

    // Rows without a number follow the largest number given, so no two
    // questions share one; a list without numbers keeps the running number.
    void NumeraMancanti()
    {
        if (massimo_ < 0)
            return;
        int64_t prossimo = massimo_ + 1;
        int32_t libero = 1;
        std::set<int32_t> usati; // only needed once the numbers run out
        for (auto& q : lettura_.quesiti) {
            if (!q.numero.empty())
                continue;
            if (prossimo <= std::numeric_limits<int32_t>::max()) {
                q.numero = std::to_string(prossimo++);
                continue;
            }
            if (usati.empty())
                for (const auto& u : lettura_.quesiti)
                    if (const auto n = InteroImportato(u.numero))
                        usati.insert(*n);
            while (usati.count(libero) != 0)
                ++libero;
            q.numero = std::to_string(libero++);
        }
    }

    const Tabella& tabella_;
    const std::vector<std::string>& colonne_;
    std::string_view argomento_;
    const std::function<void(QuesitoImportato&&)>* ricevi_; // null: the questions stay in lettura_
    bool indovina_;
    std::array<int, static_cast<size_t>(Colonna::Ignota) + 1> posizione_ {};
    std::vector<int> colonneRisposte_; // the answers' columns in order; -1: none
    std::vector<int> esatte_; // the columns naming the right answer
    bool testiRisposte_ = false; // the correct-answer column holds answer A's text
    int64_t massimo_ = -1;
    Lettura lettura_;
};

// The separator under which the first rows hold a known header, else agree
// best on their number of cells (a title row above them aside).
char Separatore(std::string_view testo, Codifica codifica)
{
    static constexpr char kCandidati[3] = { ';', ',', '\t' };
    constexpr size_t kRighe = 30;
    testo = testo.substr(0, 1 << 16);
    std::array<int, 3> intestazione {}, concordi {}, celle {};
    for (int k = 0; k < 3; ++k) {
        LettoreCsv lettore(testo, kCandidati[k], codifica);
        std::vector<RigaTabella> righe;
        RigaTabella riga;
        while (righe.size() < kRighe && lettore.Prossima(riga))
            righe.push_back(riga);
        for (size_t r = 0; r < righe.size() && r <= kRigheSopraIntestazione; ++r)
            if (IntestazioneNota(Ruoli(righe[r].celle)))
                intestazione[static_cast<size_t>(k)] = 1;
        std::array<int, kMassimoCelle + 1> frequenza {};
        for (const auto& r : righe)
            if (r.celle.size() >= 2)
                ++frequenza[r.celle.size()];
        for (size_t n = 2; n <= kMassimoCelle; ++n)
            if (frequenza[n] >= concordi[static_cast<size_t>(k)] && frequenza[n] > 0) {
                concordi[static_cast<size_t>(k)] = frequenza[n];
                celle[static_cast<size_t>(k)] = static_cast<int>(n);
            }
    }
    size_t migliore = 0;
    for (size_t k = 1; k < 3; ++k)
        if (std::tie(intestazione[k], concordi[k], celle[k])
            > std::tie(intestazione[migliore], concordi[migliore], celle[migliore]))
            migliore = k;
    return kCandidati[migliore];
}

// The bytes ready for LettoreCsv: UTF-16 is converted first, as its separators
// are two bytes wide.
struct TestoCsv {
    std::string convertito;
    std::string_view testo;
    Codifica codifica;
};

TestoCsv Prepara(std::string_view byte)
{
    TestoCsv t;
    const CodificaFile c = RiconosciCodifica(byte);
    if (c.codifica == Codifica::Utf16Le || c.codifica == Codifica::Utf16Be) {
        t.convertito = TestoUtf8(byte);
        t.testo = t.convertito;
        t.codifica = Codifica::Utf8;
    } else {
        t.testo = byte.substr(c.inizio);
        t.codifica = c.codifica;
    }
    return t;
}

char Valido(char separatore)
{
    return separatore == ';' || separatore == ',' || separatore == '\t' ? separatore : 0;
}

} // namespace

std::string_view Tabella::Cella(const RigaTabella& riga, size_t colonna) const
{
    if (riga.sparse.empty())
        return colonna < riga.celle.size() ? std::string_view(riga.celle[colonna]) : std::string_view {};
    return Trova(testi, riga.sparse, colonna);
}

std::string_view Tabella::Valore(const RigaTabella& riga, size_t colonna) const
{
    if (!riga.valori.empty())
        if (const auto valore = Trova(testi, riga.valori, colonna); !valore.empty())
            return valore;
    return Cella(riga, colonna);
}

size_t Tabella::Larghezza(const RigaTabella& riga) const
{
    return riga.sparse.empty() ? riga.celle.size() : riga.sparse.back().colonna + size_t { 1 };
}

Tabella InizioTabella(const Tabella& tabella)
{
    Tabella inizio;
    inizio.separatore = tabella.separatore;
    auto copia = [&](const std::vector<CellaTabella>& celle) {
        std::vector<CellaTabella> copie;
        copie.reserve(celle.size());
        for (const auto& c : celle) {
            copie.push_back({ c.colonna, c.lunghezza, inizio.testi.size() });
            inizio.testi.append(tabella.testi, c.inizio, c.lunghezza);
        }
        return copie;
    };
    for (size_t k = 0; k < tabella.righe.size() && k < kRigheInizio; ++k) {
        const RigaTabella& riga = tabella.righe[k];
        RigaTabella& nuova = inizio.righe.emplace_back();
        nuova.numero = riga.numero;
        nuova.celle = riga.celle;
        nuova.sparse = copia(riga.sparse);
        nuova.valori = copia(riga.valori);
    }
    return inizio;
}

Tabella LeggiCsv(std::string_view byte, char separatore)
{
    const TestoCsv t = Prepara(byte);
    Tabella tabella;
    tabella.separatore = Valido(separatore) ? separatore : Separatore(t.testo, t.codifica);
    LettoreCsv lettore(t.testo, tabella.separatore, t.codifica);
    RigaTabella riga;
    while (lettore.Prossima(riga))
        tabella.righe.push_back(std::move(riga));
    if (lettore.ApertaAllaRiga() > 0)
        tabella.errori.push_back({ lettore.ApertaAllaRiga(), "virgolette aperte e mai chiuse" });
    if (!lettore.RigheEstranee().empty())
        tabella.note.push_back(AvvisoByteEstranei(lettore.RigheEstranee()));
    return tabella;
}

Colonna ColonnaDaNome(std::string_view nome)
{
    // Each role with the names that give it, as Normalizza leaves them. Another
    // role, or another name for one, is a line here.
    struct NomiRuolo {
        Colonna ruolo;
        std::vector<std::string_view> nomi;
    };
    static const NomiRuolo kNomi[] = {
        { Colonna::Domanda,
            { "domanda", "domande", "quesito", "quesiti", "question", "questions", "testo", "text", "testodomanda",
                "testodelladomanda", "testoquesito", "testodelquesito", "questiontext" } },
        { Colonna::Esatta,
            { "esatta", "corretta", "risposta", "rispostaesatta", "rispostacorretta", "rispostagiusta", "giusta",
                "soluzione", "chiave", "chiavedirisposta", "chiavedellarisposta", "correct", "answer", "correctanswer",
                "correctanswers", "rightanswer", "key", "answerkey" } },
        { Colonna::Argomento, { "argomento", "materia", "disciplina", "categoria", "topic", "subject", "category" } },
        { Colonna::Difficolta, { "difficolta", "livellodidifficolta", "difficulty", "difficultylevel" } },
        { Colonna::Numero,
            { "n", "n°", "nº", "nr", "num", "no", "numero", "numerodomanda", "ndomanda", "id", "codice",
                "progressivo" } },
        { Colonna::Tipo, { "tipo", "tipologia", "tipodomanda", "tipoquesito", "type", "questiontype" } },
        { Colonna::Spiegazione,
            { "spiegazione", "commento", "motivazione", "riferimento", "riferimentonormativo", "fonte", "note",
                "explanation", "feedback", "rationale" } },
    };
    // An answer column: one of these followed by its letter (or its number, but for the bare letter).
    static constexpr std::string_view kRisposta[] = { "risposta", "risp", "opzione", "opz", "alternativa", "scelta",
        "answer", "answeralternative", "alternative", "choice", "option" };
    // A wrong answer's column: one of these, alone ("RISPOSTA SBAGLIATA" three
    // times over) or numbered ("Errata1", "Distrattore 01").
    static constexpr std::string_view kErrata[] = { "errata", "errate", "sbagliata", "sbagliate", "rispostaerrata",
        "rispostasbagliata", "risposteerrate", "rispostesbagliate", "distrattore", "distrattori", "distractor", "wrong",
        "wronganswer", "incorrect", "incorrectanswer" };

    // "Answer 1 - max 60 characters": what follows the dash describes the column.
    for (const std::string_view trattino : { " - ", " \u2013 " })
        if (const size_t d = nome.find(trattino); d != std::string_view::npos && !Rifila(nome.substr(0, d)).empty())
            nome = nome.substr(0, d);
    const std::string n = Normalizza(Rifila(nome));
    for (const auto& [ruolo, nomi] : kNomi)
        if (std::find(nomi.begin(), nomi.end(), n) != nomi.end())
            return ruolo;
    if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'e')
        return static_cast<Colonna>(static_cast<int>(Colonna::A) + (n[0] - 'a'));
    if (n.size() >= 2) {
        const char ultimo = n.back();
        const std::string_view prima = std::string_view(n).substr(0, n.size() - 1);
        const int indice = ultimo >= 'a' && ultimo <= 'e' ? ultimo - 'a'
            : ultimo >= '1' && ultimo <= '5'              ? ultimo - '1'
                                                          : -1;
        if (indice >= 0 && Tra(std::string(prima), kRisposta))
            return static_cast<Colonna>(static_cast<int>(Colonna::A) + indice);
    }
    const size_t cifre = n.find_last_not_of("0123456789") + 1;
    if (n.size() - cifre <= 2 && Tra(n.substr(0, cifre), kErrata))
        return Colonna::Errata;
    if (n.empty() || n == "-")
        return Colonna::Nessuna;
    return Colonna::Ignota;
}

void SoluzioneSpiegata(std::vector<Colonna>& ruoli, const std::vector<std::string>& nomi)
{
    auto soluzione = [&](size_t k) { return k < nomi.size() && Normalizza(Rifila(nomi[k])) == "soluzione"; };
    bool altraChiave = false;
    for (size_t k = 0; k < ruoli.size(); ++k)
        altraChiave = altraChiave || (ruoli[k] == Colonna::Esatta && !soluzione(k));
    if (!altraChiave)
        return;
    for (size_t k = 0; k < ruoli.size(); ++k)
        if (ruoli[k] == Colonna::Esatta && soluzione(k))
            ruoli[k] = Colonna::Spiegazione;
}

bool IntestazioneNota(const std::vector<std::string>& celle)
{
    return IntestazioneNota(Ruoli(celle));
}

std::vector<std::string> ColonneDalContenuto(const Tabella& tabella, const std::vector<RigaTabella>& righe)
{
    constexpr size_t kColonne = 64; // a question list has a dozen
    struct Dati {
        size_t piene = 0;
        bool crescenti = true;
        int64_t precedente = -1;
        bool chiave = true; // a letter A-E or a digit 1-5
        size_t lunghezza = 0;
        std::set<std::string_view> distinti;
    };
    std::vector<Dati> dati;
    size_t quante = 0;
    const size_t limite = std::min(righe.size(), kRigheSopraIntestazione + 1);
    for (size_t r = 0; r < limite; ++r) {
        const RigaTabella& riga = righe[r];
        const size_t larghezza = std::min(tabella.Larghezza(riga), kColonne);
        bool vuota = true;
        for (size_t k = 0; k < larghezza && vuota; ++k)
            vuota = Rifila(tabella.Cella(riga, k)).empty();
        if (vuota)
            continue;
        ++quante;
        if (dati.size() < larghezza)
            dati.resize(larghezza);
        for (size_t k = 0; k < larghezza; ++k) {
            const std::string_view cella = Rifila(tabella.Valore(riga, k));
            if (cella.empty())
                continue;
            Dati& d = dati[k];
            ++d.piene;
            const auto n = InteroImportato(cella);
            d.crescenti = d.crescenti && n && *n > d.precedente;
            if (n)
                d.precedente = *n;
            const auto p = Posizione(cella);
            d.chiave = d.chiave && p && *p >= 1 && *p <= 5 && cella.size() <= 3;
            d.lunghezza += Rifila(tabella.Cella(riga, k)).size();
            d.distinti.insert(cella);
        }
    }
    if (quante < 2)
        return {};
    std::vector<std::string> nomi(dati.size(), "-");
    auto libera = [&](size_t k) { return nomi[k] == "-"; };
    auto piena = [&](size_t k) { return dati[k].piene == quante; };
    for (size_t k = 0; k < dati.size(); ++k)
        if (piena(k) && dati[k].crescenti) {
            nomi[k] = "numero";
            break;
        }
    for (size_t k = dati.size(); k-- > 0;)
        if (libera(k) && piena(k) && dati[k].chiave) {
            nomi[k] = "esatta";
            break;
        }
    size_t domanda = dati.size();
    double migliore = 0;
    for (size_t k = 0; k < dati.size(); ++k) {
        const double media = dati[k].piene == 0 ? 0 : static_cast<double>(dati[k].lunghezza) / dati[k].piene;
        if (libera(k) && dati[k].piene * 2 >= quante && media > migliore) {
            migliore = media;
            domanda = k;
        }
    }
    if (domanda == dati.size())
        return {};
    nomi[domanda] = "domanda";
    // A few short values, repeated: the topic.
    auto argomento = [&](size_t k) {
        return quante >= 4 && piena(k) && dati[k].distinti.size() * 2 <= quante
            && dati[k].lunghezza <= 40 * dati[k].piene;
    };
    std::vector<size_t> risposte;
    for (size_t k = domanda + 1; k < dati.size(); ++k)
        if (libera(k) && dati[k].piene > 0)
            risposte.push_back(k);
    if (risposte.size() >= 3 && argomento(risposte.back())) {
        nomi[risposte.back()] = "argomento";
        risposte.pop_back();
    } else {
        for (size_t k = 0; k < domanda; ++k)
            if (libera(k) && argomento(k)) {
                nomi[k] = "argomento";
                break;
            }
    }
    if (risposte.size() < 2)
        return {};
    for (size_t r = 0; r < risposte.size() && r < 5; ++r)
        nomi[risposte[r]] = std::string(1, static_cast<char>('a' + r));
    return nomi;
}

Lettura QuesitiDaTabella(
    const Tabella& tabella, const std::vector<std::string>& colonne, std::string_view argomento, bool indovina)
{
    Conversione conversione(tabella, colonne, argomento, nullptr, indovina);
    const std::vector<RigaTabella> prime(tabella.righe.begin(),
        tabella.righe.begin()
            + static_cast<std::ptrdiff_t>(std::min(tabella.righe.size(), kRigheSopraIntestazione + 1)));
    const size_t primaRiga = conversione.Inizia(prime);
    if (primaRiga != std::string::npos)
        for (size_t i = primaRiga; i < tabella.righe.size(); ++i)
            conversione.Riga(tabella.righe[i]);
    Lettura lettura = conversione.Fine();
    lettura.errori.insert(lettura.errori.begin(), tabella.errori.begin(), tabella.errori.end());
    lettura.note.insert(lettura.note.begin(), tabella.note.begin(), tabella.note.end());
    return lettura;
}

Lettura QuesitiDaCsv(std::string_view byte, const std::vector<std::string>& colonne, char separatore)
{
    return QuesitiDaCsv(byte, colonne, separatore, {});
}

Lettura QuesitiDaCsv(std::string_view byte, const std::vector<std::string>& colonne, char separatore,
    const std::function<void(QuesitoImportato&&)>& ricevi)
{
    const TestoCsv t = Prepara(byte);
    LettoreCsv lettore(t.testo, Valido(separatore) ? separatore : Separatore(t.testo, t.codifica), t.codifica);
    const Tabella righeDiTesto; // the rows hold their cells
    Conversione conversione(righeDiTesto, colonne, {}, ricevi ? &ricevi : nullptr);
    std::vector<RigaTabella> prime;
    RigaTabella riga;
    while (prime.size() < kRigheSopraIntestazione + 1 && lettore.Prossima(riga))
        prime.push_back(riga);
    const size_t primaRiga = conversione.Inizia(prime);
    if (primaRiga != std::string::npos) {
        for (size_t i = primaRiga; i < prime.size(); ++i)
            conversione.Riga(prime[i]);
        while (lettore.Prossima(riga))
            conversione.Riga(riga);
    } else {
        while (lettore.Prossima(riga)) {
            // The rest is read only for the reader's own faults, as LeggiCsv reports them.
        }
    }
    Lettura lettura = conversione.Fine();
    if (lettore.ApertaAllaRiga() > 0)
        lettura.errori.insert(lettura.errori.begin(), { lettore.ApertaAllaRiga(), "virgolette aperte e mai chiuse" });
    if (!lettore.RigheEstranee().empty())
        lettura.note.insert(lettura.note.begin(), AvvisoByteEstranei(lettore.RigheEstranee()));
    return lettura;
}

} // namespace importa
