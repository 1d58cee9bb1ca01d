#include "import/ScrittoreBanca.h"

#include "import/TestoImportato.h"
#include "model/Numeri.h"
#include "model/SorgenteBanca.h"
#include "model/Testo1252.h"
#include "model/cArgomenti.h"

#include <algorithm>
#include <map>
#include <optional>

namespace importa {
namespace {

constexpr std::string_view kArgomentoGenerale = "Generale";
constexpr size_t kMassimoRisposte = 5; // the answer lines R1: to R5:

// One line of the bank: line breaks become the bank's "<br>", tabs blanks.
std::string TestoRiga(std::string_view grezzo)
{
    const std::string pronto = TestoPer1252(grezzo, true);
    const std::string_view testo = Rifila(pronto);
    std::string r;
    r.reserve(testo.size());
    for (size_t i = 0; i < testo.size(); ++i) {
        const char c = testo[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n')
                ++i;
            r += "<br>";
        } else if (c == '\t' || c == '\f' || c == '\v') {
            r += ' ';
        } else if (static_cast<unsigned char>(c) < 0x20) {
            continue; // control characters have no place in a bank line
        } else {
            r += c;
        }
    }
    return r;
}

// A topic name is one plain line.
std::string NomeArgomento(std::string_view testo)
{
    const std::string composto = TestoPer1252(testo, false);
    std::string r;
    for (const char c : Rifila(composto)) {
        if (static_cast<unsigned char>(c) < 0x20) {
            if (!r.empty() && r.back() != ' ')
                r += ' ';
        } else {
            r += c;
        }
    }
    return r.empty() ? std::string(kArgomentoGenerale) : r;
}

std::optional<int> NumeroRisposta(std::string_view testo)
{
    testo = Rifila(testo);
    if (testo.size() == 2 && (testo[1] == ')' || testo[1] == '.'))
        testo.remove_suffix(1);
    if (testo.size() != 1)
        return std::nullopt;
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(testo[0])));
    if (c >= 'A' && c <= 'E')
        return c - 'A' + 1;
    if (c >= '1' && c <= '5')
        return c - '0';
    return std::nullopt;
}

struct Giudicato {
    const QuesitoImportato* q = nullptr;
    std::string domanda;
    std::vector<std::string> risposte;
    std::string spiegazione;
    std::string nota; // why the explanation was left out
    std::string argomento;
    int corretta = 0;
    int difficolta = 0;
    std::optional<int32_t> numero;
};

// The reason a question cannot go into a bank, apart from its answer count.
std::string Giudica(const QuesitoImportato& q, Giudicato& g)
{
    g.q = &q;
    g.domanda = TestoRiga(q.domanda);
    if (g.domanda.empty())
        return "manca la domanda";
    for (const auto& r : q.risposte)
        g.risposte.push_back(TestoRiga(r));
    while (!g.risposte.empty() && g.risposte.back().empty())
        g.risposte.pop_back();
    for (size_t k = 0; k < g.risposte.size(); ++k)
        if (g.risposte[k].empty())
            return std::string("la risposta ") + static_cast<char>('A' + std::min<size_t>(k, 25)) + " è vuota";
    if (g.risposte.size() < 2)
        return "meno di due risposte";
    if (g.risposte.size() > kMassimoRisposte)
        return std::to_string(g.risposte.size()) + " risposte: una banca ne ammette al massimo cinque per quesito";
    if (Rifila(q.corretta).empty())
        return "manca la risposta esatta";
    const auto corretta = NumeroRisposta(q.corretta);
    if (!corretta || *corretta > static_cast<int>(g.risposte.size()))
        return "la risposta esatta \"" + std::string(Rifila(q.corretta)) + "\" non indica nessuna delle "
            + std::to_string(g.risposte.size()) + " risposte";
    g.corretta = *corretta;
    if (!Rifila(q.difficolta).empty()) {
        const auto d = InteroImportato(q.difficolta);
        if (!d || *d < 1 || *d > 3)
            return "difficoltà \"" + std::string(Rifila(q.difficolta)) + "\" diversa da 1, 2 o 3";
        g.difficolta = *d;
    }
    if (!Rifila(q.numero).empty()) {
        g.numero = InteroImportato(q.numero);
        if (!g.numero)
            return "numero \"" + std::string(Rifila(q.numero)) + "\" non intero";
    }
    g.argomento = NomeArgomento(q.argomento);
    g.spiegazione = TestoRiga(q.spiegazione);
    // Plain ASCII, most of any list, needs no conversion to be known good.
    auto fuori1252 = [](const std::string& testo, size_t& posizione) {
        const bool ascii
            = std::all_of(testo.begin(), testo.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        return !ascii && !Cp1252DaUtf8(testo, &posizione);
    };
    size_t posizione = 0;
    for (const std::string* testo : { &g.domanda, &g.argomento })
        if (fuori1252(*testo, posizione))
            return MessaggioCarattere(*testo, posizione);
    for (const auto& testo : g.risposte)
        if (fuori1252(testo, posizione))
            return MessaggioCarattere(testo, posizione);
    if (fuori1252(g.spiegazione, posizione)) {
        g.nota = "spiegazione non importata: " + MessaggioCarattere(g.spiegazione, posizione);
        g.spiegazione.clear();
    }
    return {};
}

} // namespace

BancaScritta ScriviBanca(const Lettura& lettura, int risposte, bool scartaErrate)
{
    BancaScritta esito;
    esito.errori = lettura.errori;
    bool fileIntero = std::any_of(esito.errori.begin(), esito.errori.end(), [](const auto& s) { return s.riga == 0; });

    std::vector<Giudicato> buoni;
    buoni.reserve(lettura.quesiti.size());
    const auto scarta = [&](const QuesitoImportato& q, std::string motivo) {
        Segnalazione& s = esito.errori.emplace_back(q.riga, motivo);
        s.foglio = q.foglio;
        s.nomeFoglio = q.nomeFoglio;
        esito.scartati.emplace_back(static_cast<size_t>(&q - lettura.quesiti.data()), std::move(motivo));
    };
    for (const auto& q : lettura.quesiti) {
        Giudicato g;
        std::string motivo = Giudica(q, g);
        if (motivo.empty() && !g.nota.empty()) {
            Segnalazione& nota = esito.note.emplace_back(q.riga, std::move(g.nota));
            nota.foglio = q.foglio;
            nota.nomeFoglio = q.nomeFoglio;
        }
        if (motivo.empty())
            buoni.push_back(std::move(g));
        else
            scarta(q, std::move(motivo));
    }
    // A question keeps its own answers (the bank's NR: is the most any question
    // has); a fixed count cuts the longer ones, when their correct answer stays.
    // The ones kept move up in place: a second array of them would double the
    // memory of a file of many short questions.
    const int limite = risposte > 0 ? std::min(risposte, static_cast<int>(kMassimoRisposte)) : 0;
    int massime = 0;
    int minime = 0;
    size_t tenuti = 0;
    for (auto& g : buoni) {
        if (limite > 0 && g.corretta > limite) {
            scarta(*g.q,
                "la risposta esatta è la " + std::to_string(g.corretta) + "ª, oltre le " + std::to_string(limite)
                    + " tenute");
            continue;
        }
        if (limite > 0 && static_cast<int>(g.risposte.size()) > limite)
            g.risposte.resize(static_cast<size_t>(limite));
        const int quante = static_cast<int>(g.risposte.size());
        massime = std::max(massime, quante);
        minime = minime == 0 ? quante : std::min(minime, quante);
        if (&buoni[tenuti] != &g)
            buoni[tenuti] = std::move(g);
        ++tenuti;
    }
    buoni.erase(buoni.begin() + static_cast<ptrdiff_t>(tenuti), buoni.end());
    std::vector<Giudicato>& completi = buoni;
    std::stable_sort(esito.errori.begin(), esito.errori.end(), PrimaDi);
    std::sort(esito.scartati.begin(), esito.scartati.end(),
        [](const auto& a, const auto& b) { return a.first < b.first; });
    const int cattive = static_cast<int>(lettura.quesiti.size() - completi.size())
        + static_cast<int>(
            std::count_if(lettura.errori.begin(), lettura.errori.end(), [](const auto& s) { return s.riga != 0; }));
    esito.scartate = cattive;
    if (completi.empty() && !fileIntero) {
        esito.errori.push_back({ 0, "nessun quesito da importare" });
        fileIntero = true;
    }
    if (fileIntero || (cattive > 0 && !scartaErrate))
        return esito;

    // Topics as the loader will number them: names differing only in letter case are one topic.
    cArgomenti argomenti;
    std::vector<int> argomentoDi;
    argomentoDi.reserve(completi.size());
    for (const auto& g : completi)
        argomentoDi.push_back(argomenti.Add(*Cp1252DaUtf8(g.argomento))->Codice);
    std::vector<size_t> ordine(completi.size());
    for (size_t k = 0; k < ordine.size(); ++k)
        ordine[k] = k;
    std::stable_sort(ordine.begin(), ordine.end(), [&](size_t a, size_t b) { return argomentoDi[a] < argomentoDi[b]; });

    // Written as the readable source the bank tool encodes, and encoded the same way.
    size_t dimensione = 64;
    for (const auto& g : completi) {
        dimensione += g.domanda.size() + g.spiegazione.size() + 40;
        for (const auto& r : g.risposte)
            dimensione += r.size() + 5;
    }
    std::string sorgente;
    sorgente.reserve(dimensione);
    sorgente += "NR:" + std::to_string(massime) + "\n";
    for (const auto& argomento : argomenti)
        sorgente += "AM:" + Utf8DaCp1252(argomento->Descrizione) + "\n";
    for (const size_t k : ordine) {
        const auto& g = completi[k];
        const int32_t numero = g.numero ? *g.numero : static_cast<int32_t>(k + 1);
        sorgente += "QI:" + std::to_string(numero) + "," + std::to_string(argomentoDi[k]) + ","
            + std::to_string(g.difficolta) + "," + std::to_string(g.corretta) + "\n";
        sorgente += "QD:" + g.domanda + "\n";
        for (size_t r = 0; r < g.risposte.size(); ++r)
            sorgente += "R" + std::to_string(r + 1) + ":" + g.risposte[r] + "\n";
        if (!g.spiegazione.empty())
            sorgente += "SP:" + g.spiegazione + "\n";
    }
    const auto quesiti = static_cast<int>(completi.size());
    // The source holds them all now: their copies go before the encoding makes another.
    std::vector<Giudicato>().swap(completi);
    std::vector<size_t>().swap(ordine);
    std::vector<int>().swap(argomentoDi);
    std::vector<ErroreSorgente> difetti;
    esito.byte = CodificaSorgente(sorgente, false, difetti);
    if (!difetti.empty()) { // every text was checked above; this would be a fault of ours
        esito.byte.clear();
        esito.errori.push_back({ 0, "errore interno nella scrittura della banca: " + difetti.front().messaggio });
        return esito;
    }
    esito.quesiti = quesiti;
    esito.argomenti = argomenti.Count();
    esito.risposte = massime;
    esito.risposteMinime = minime;
    esito.scartate = cattive;
    return esito;
}

} // namespace importa
