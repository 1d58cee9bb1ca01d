#include "import/Tabella.h"

#include "import/TestoImportato.h"

#include <algorithm>
#include <array>
#include <cctype>

namespace importa {
namespace {

char Separatore(std::string_view testo)
{
    size_t conteggio[3] = { 0, 0, 0 };
    static constexpr char kCandidati[3] = { ';', ',', '\t' };
    bool tra = false;
    int righe = 0;
    for (const char c : testo) {
        if (c == '"')
            tra = !tra;
        else if (!tra && c == '\n' && ++righe == 10) // a title row alone may hold no separator
            break;
        else if (!tra)
            for (int k = 0; k < 3; ++k)
                conteggio[k] += c == kCandidati[k];
    }
    int migliore = 0;
    for (int k = 1; k < 3; ++k)
        if (conteggio[k] > conteggio[migliore])
            migliore = k;
    return kCandidati[migliore];
}

// Lower case, accents of the Italian vowels taken off, blanks collapsed.
std::string Normalizza(std::string_view nome)
{
    nome = Rifila(nome);
    std::string r;
    for (size_t i = 0; i < nome.size(); ++i) {
        const auto c = static_cast<unsigned char>(nome[i]);
        if (c == 0xC3 && i + 1 < nome.size()) {
            const auto d = static_cast<unsigned char>(nome[i + 1]) | 0x20; // folds the capitals
            const char base = d >= 0xA0 && d <= 0xA5 ? 'a'
                : d >= 0xA8 && d <= 0xAB             ? 'e'
                : d >= 0xAC && d <= 0xAF             ? 'i'
                : d >= 0xB2 && d <= 0xB6             ? 'o'
                : d >= 0xB9 && d <= 0xBC             ? 'u'
                                                     : '\0';
            if (base) {
                r += base;
                ++i;
                continue;
            }
        }
        if (std::isspace(c)) {
            if (!r.empty() && r.back() != ' ')
                r += ' ';
            continue;
        }
        r += static_cast<char>(std::tolower(c));
    }
    while (!r.empty() && r.back() == ':')
        r.pop_back();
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

Tabella LeggiCsv(std::string_view byte)
{
    const std::string testo = TestoUtf8(byte);
    const char separatore = Separatore(testo);
    Tabella tabella;
    tabella.separatore = separatore;
    RigaTabella riga;
    riga.numero = 1;
    std::string cella;
    bool tra = false; // inside quotes
    bool citata = false; // the cell began with a quote
    bool rigaVuota = true; // nothing but an empty cell so far
    const size_t n = testo.size();
    auto chiudiRiga = [&] {
        riga.celle.push_back(std::move(cella));
        cella.clear();
        if (!rigaVuota)
            tabella.righe.push_back(std::move(riga));
        riga = RigaTabella {};
        rigaVuota = true;
        citata = false;
    };
    int numero = 1;
    for (size_t i = 0; i < n; ++i) {
        const char c = testo[i];
        if (tra) {
            if (c == '"') {
                if (i + 1 < n && testo[i + 1] == '"') {
                    cella += '"';
                    ++i;
                } else {
                    tra = false;
                }
            } else {
                // The run up to the next quote goes in at once.
                const size_t virgolette = testo.find('"', i);
                const size_t fine = virgolette == std::string::npos ? n : virgolette;
                cella.append(testo, i, fine - i);
                i = fine - 1;
            }
            continue;
        }
        if (c == separatore) {
            riga.celle.push_back(std::move(cella));
            cella.clear();
            citata = false;
            rigaVuota = false;
        } else if (c == '\n' || c == '\r') {
            if (c == '\r' && i + 1 < n && testo[i + 1] == '\n')
                ++i;
            chiudiRiga();
            riga.numero = ++numero;
        } else if (c == '"' && cella.empty() && !citata) {
            tra = true;
            citata = true;
            rigaVuota = false;
        } else {
            // A quote inside an unquoted cell, or text after a closing quote, is kept as written.
            size_t fine = i + 1;
            while (fine < n && testo[fine] != separatore && testo[fine] != '\n' && testo[fine] != '\r'
                && testo[fine] != '"')
                ++fine;
            cella.append(testo, i, fine - i);
            i = fine - 1;
            rigaVuota = false;
        }
    }
    if (tra)
        tabella.errori.push_back({ riga.numero, "virgolette aperte e mai chiuse" });
    else if (!rigaVuota || !cella.empty())
        chiudiRiga();
    return tabella;
}

Colonna ColonnaDaNome(std::string_view nome)
{
    const std::string n = Normalizza(nome);
    if (n == "domanda" || n == "quesito" || n == "question")
        return Colonna::Domanda;
    if (n == "esatta" || n == "corretta" || n == "risposta esatta" || n == "risposta corretta" || n == "correct"
        || n == "answer")
        return Colonna::Esatta;
    if (n == "argomento" || n == "materia" || n == "topic")
        return Colonna::Argomento;
    if (n == "difficolta" || n == "difficulty")
        return Colonna::Difficolta;
    if (n == "n" || n == "n." || n == "numero" || n == "id" || n == "codice")
        return Colonna::Numero;
    std::string_view lettera = n;
    if (lettera.starts_with("risposta "))
        lettera.remove_prefix(9);
    else if (lettera.starts_with("answer "))
        lettera.remove_prefix(7);
    if (lettera.size() == 1 && lettera[0] >= 'a' && lettera[0] <= 'e')
        return static_cast<Colonna>(static_cast<int>(Colonna::A) + (lettera[0] - 'a'));
    if (n.empty() || n == "-")
        return Colonna::Nessuna;
    return Colonna::Ignota;
}

Lettura QuesitiDaTabella(const Tabella& tabella, const std::vector<std::string>& colonne, std::string_view argomento)
{
    Lettura lettura;
    lettura.errori = tabella.errori;
    auto ruoli = [](const std::vector<std::string>& nomi) {
        std::vector<Colonna> r;
        for (const auto& nome : nomi)
            r.push_back(ColonnaDaNome(nome));
        return r;
    };
    auto intestazioneNota = [](const std::vector<Colonna>& r) {
        const auto risposte
            = std::count_if(r.begin(), r.end(), [](Colonna c) { return c >= Colonna::A && c <= Colonna::E; });
        return std::find(r.begin(), r.end(), Colonna::Domanda) != r.end() && risposte >= 2;
    };

    auto ruoliRiga = [&](const RigaTabella& riga) {
        std::vector<Colonna> r(tabella.Larghezza(riga), Colonna::Nessuna);
        for (size_t k = 0; k < r.size(); ++k)
            r[k] = ColonnaDaNome(tabella.Cella(riga, k));
        return r;
    };

    std::vector<Colonna> ruolo;
    size_t primaRiga = 0;
    // Official lists often open with a title row or two above the header.
    constexpr size_t kRigheSopraIntestazione = 10;
    size_t intestazione = tabella.righe.size();
    for (size_t k = 0; k < std::min(tabella.righe.size(), kRigheSopraIntestazione + 1); ++k)
        if (intestazioneNota(ruoliRiga(tabella.righe[k]))) {
            intestazione = k;
            break;
        }
    const bool primaNota = intestazione < tabella.righe.size();
    if (!colonne.empty()) {
        ruolo = ruoli(colonne);
        for (size_t k = 0; k < ruolo.size(); ++k)
            if (ruolo[k] == Colonna::Ignota) {
                lettura.errori.push_back({ 0, "colonna sconosciuta in --columns: \"" + colonne[k] + "\"" });
                return lettura;
            }
        if (!intestazioneNota(ruolo)) {
            lettura.errori.push_back({ 0, "--columns deve nominare la domanda e almeno due risposte" });
            return lettura;
        }
        primaRiga = primaNota ? intestazione + 1 : 0;
    } else {
        if (!primaNota) {
            lettura.errori.push_back({ 0,
                "intestazione non riconosciuta: una delle prime righe deve nominare la domanda e le risposte "
                "(oppure indicare le colonne con --columns)" });
            return lettura;
        }
        ruolo = ruoliRiga(tabella.righe[intestazione]);
        primaRiga = intestazione + 1;
    }
    // The first column of a role counts; a repeated header is left alone.
    std::array<int, static_cast<size_t>(Colonna::Ignota) + 1> posizione;
    posizione.fill(-1);
    for (size_t k = 0; k < ruolo.size(); ++k)
        if (ruolo[k] != Colonna::Nessuna && ruolo[k] != Colonna::Ignota && posizione[static_cast<size_t>(ruolo[k])] < 0)
            posizione[static_cast<size_t>(ruolo[k])] = static_cast<int>(k);
    lettura.correttaSempreA = posizione[static_cast<size_t>(Colonna::Esatta)] < 0;
    int ultimaRisposta = -1;
    for (int r = 0; r < 5; ++r)
        if (posizione[static_cast<size_t>(Colonna::A) + static_cast<size_t>(r)] >= 0)
            ultimaRisposta = r;

    for (size_t i = primaRiga; i < tabella.righe.size(); ++i) {
        const auto& riga = tabella.righe[i];
        // The number, difficulty and correct-answer columns read a workbook cell's value, not its looks.
        auto cella = [&](Colonna c) -> std::string {
            const int p = posizione[static_cast<size_t>(c)];
            if (p < 0)
                return {};
            const bool valore = c == Colonna::Numero || c == Colonna::Esatta || c == Colonna::Difficolta;
            const size_t k = static_cast<size_t>(p);
            return std::string(Rifila(valore ? tabella.Valore(riga, k) : tabella.Cella(riga, k)));
        };
        if (std::all_of(riga.celle.begin(), riga.celle.end(), [](const std::string& s) { return Rifila(s).empty(); })
            && std::all_of(riga.sparse.begin(), riga.sparse.end(),
                [&](const CellaTabella& c) { return Rifila(tabella.Cella(riga, c.colonna)).empty(); }))
            continue;
        QuesitoImportato q;
        q.riga = riga.numero;
        q.domanda = cella(Colonna::Domanda);
        q.numero = cella(Colonna::Numero);
        q.argomento = posizione[static_cast<size_t>(Colonna::Argomento)] < 0 ? std::string(argomento)
                                                                             : cella(Colonna::Argomento);
        q.difficolta = cella(Colonna::Difficolta);
        q.corretta = lettura.correttaSempreA ? "A" : cella(Colonna::Esatta);
        for (int r = 0; r <= ultimaRisposta; ++r)
            q.risposte.push_back(cella(static_cast<Colonna>(static_cast<int>(Colonna::A) + r)));
        lettura.quesiti.push_back(std::move(q));
    }
    return lettura;
}

} // namespace importa
