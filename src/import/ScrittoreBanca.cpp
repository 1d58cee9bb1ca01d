#include "import/ScrittoreBanca.h"

#include "import/TestoImportato.h"
#include "model/ModEncoding.h"
#include "model/Numeri.h"
#include "model/SorgenteBanca.h"
#include "model/Testo1252.h"
#include "model/cArgomenti.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <set>

namespace importa {
namespace {

constexpr std::string_view kArgomentoGenerale = "Generale";
constexpr size_t kMassimoRisposte = 5; // the answer lines R1: to R5:

// One line of the bank: line breaks become the bank's "<br>", tabs blanks,
// other control characters go. Runs of plain characters go in at once.
std::string RigaBanca(std::string_view testo)
{
    testo = Rifila(testo);
    std::string r;
    r.reserve(testo.size());
    auto semplice = [](char c) { return static_cast<unsigned char>(c) >= 0x20; };
    for (size_t i = 0; i < testo.size(); ++i) {
        const size_t inizio = i;
        while (i < testo.size() && semplice(testo[i]))
            ++i;
        r.append(testo, inizio, i - inizio);
        if (i == testo.size())
            break;
        const char c = testo[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < testo.size() && testo[i + 1] == '\n')
                ++i;
            r += "<br>";
        } else if (c == '\t' || c == '\f' || c == '\v') {
            r += ' ';
        } // other control characters have no place in a bank line
    }
    return r;
}

std::string TestoRiga(std::string_view grezzo)
{
    return RigaBanca(TestoPer1252(grezzo, true));
}

// Whether a UTF-8 text holds nothing but ASCII and the Latin-1 characters from
// U+00A0 to U+00FF, as most lists do: nothing to compose, replace or refuse,
// and each of them is one byte of Windows-1252.
bool Latino(std::string_view testo)
{
    for (size_t i = 0; i < testo.size(); ++i) {
        const auto c = static_cast<unsigned char>(testo[i]);
        if (c < 0x80)
            continue;
        if (i + 1 == testo.size())
            return false;
        const auto d = static_cast<unsigned char>(testo[++i]);
        if (!(c == 0xC2 && d >= 0xA0 && d <= 0xBF) && !(c == 0xC3 && d >= 0x80 && d <= 0xBF))
            return false;
    }
    return true;
}

// A text that Latino accepts, in Windows-1252, into `uscita` (emptied first).
void Cp1252DaLatino(std::string_view testo, std::string& uscita)
{
    uscita.clear();
    for (size_t i = 0; i < testo.size(); ++i) {
        const size_t inizio = i;
        while (i < testo.size() && static_cast<unsigned char>(testo[i]) < 0x80)
            ++i;
        uscita.append(testo, inizio, i - inizio);
        if (i + 1 < testo.size()) {
            const auto c = static_cast<unsigned char>(testo[i]);
            uscita += static_cast<char>((c == 0xC2 ? 0 : 0x40) + static_cast<unsigned char>(testo[++i]));
        }
    }
}

// A text of the source as one bank line: already in Windows-1252 when it is
// Latino, else in UTF-8 until it is checked.
struct Linea {
    std::string testo;
    bool cp1252 = false;
};

Linea LineaBanca(std::string_view grezzo, std::vector<std::string_view>& sostituiti)
{
    if (Latino(grezzo)) {
        thread_local std::string latino;
        Cp1252DaLatino(grezzo, latino);
        return { RigaBanca(latino), true };
    }
    return { TestoRiga(SostituisciSimili(grezzo, sostituiti)), false };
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
    Linea domanda;
    std::vector<Linea> risposte;
    Linea spiegazione;
    std::string nota; // why the explanation was left out
    std::string argomento;
    int corretta = 0;
    int difficolta = 0;
    std::optional<int32_t> numero;
};

// The reason a question cannot go into a bank, apart from its answer count.
// `sostituiti` gets the characters replaced by a plain equivalent. Once it
// passes, its texts are Windows-1252 bank lines.
std::string Giudica(const QuesitoImportato& q, Giudicato& g, std::vector<std::string_view>& sostituiti)
{
    g.q = &q;
    g.domanda = LineaBanca(q.domanda, sostituiti);
    if (g.domanda.testo.empty())
        return "manca la domanda";
    g.risposte.reserve(q.risposte.size());
    for (const auto& r : q.risposte)
        g.risposte.push_back(LineaBanca(r, sostituiti));
    while (!g.risposte.empty() && g.risposte.back().testo.empty())
        g.risposte.pop_back();
    for (size_t k = 0; k < g.risposte.size(); ++k)
        if (g.risposte[k].testo.empty())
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
    g.argomento = NomeArgomento(SostituisciSimili(q.argomento, sostituiti));
    g.spiegazione = LineaBanca(q.spiegazione, sostituiti);
    // Plain ASCII, most of any list, needs no conversion to be known good.
    auto fuori1252 = [](const std::string& testo, size_t& posizione) {
        const bool ascii
            = std::all_of(testo.begin(), testo.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        return !ascii && !Cp1252DaUtf8(testo, &posizione);
    };
    // A line not yet in Windows-1252 is converted, or tells where it cannot be.
    auto converti = [](Linea& linea, size_t& posizione) {
        if (linea.cp1252)
            return true;
        auto convertita = Cp1252DaUtf8(linea.testo, &posizione);
        if (!convertita)
            return false;
        linea.testo = std::move(*convertita);
        linea.cp1252 = true;
        return true;
    };
    size_t posizione = 0;
    if (!converti(g.domanda, posizione))
        return MessaggioCarattere(g.domanda.testo, posizione);
    if (fuori1252(g.argomento, posizione))
        return MessaggioCarattere(g.argomento, posizione);
    for (auto& risposta : g.risposte)
        if (!converti(risposta, posizione))
            return MessaggioCarattere(risposta.testo, posizione);
    if (!converti(g.spiegazione, posizione)) {
        g.nota = "spiegazione non importata: " + MessaggioCarattere(g.spiegazione.testo, posizione);
        g.spiegazione = {};
    }
    return {};
}

} // namespace

ScrittoreBanca::ScrittoreBanca(int risposte, bool scartaErrate, size_t stimaByte, bool elencaScartati)
    : limite_(risposte > 0 ? std::min(risposte, static_cast<int>(kMassimoRisposte)) : 0)
    , scartaErrate_(scartaErrate)
    , elencaScartati_(elencaScartati)
{
    // Pages reserved but never written cost no memory; growing by copies would.
    testi_.reserve(stimaByte);
}

ScrittoreBanca::~ScrittoreBanca() = default;

void ScrittoreBanca::Aggiungi(const QuesitoImportato& q)
{
    const size_t indice = letti_++;
    // Questions without a number are counted, the ones left out too, so that
    // each gets the place it has among them in the source.
    const bool senzaNumero = Rifila(q.numero).empty();
    const uint32_t ordinale = senzaNumero ? senzaNumero_++ : 0;
    std::optional<int32_t> numero;
    if (!senzaNumero)
        if ((numero = InteroImportato(q.numero)))
            massimoNumero_ = std::max<int64_t>(massimoNumero_, *numero);
    // A report on this question, kept while its list is short: a file of
    // millions of them costs a count. `motivo()` is made only when kept.
    const auto segnala = [&](std::vector<Segnalazione>& elenco, size_t& oltre, auto&& motivo) {
        if (elenco.size() >= kSegnalazioniElencate) {
            ++oltre;
            return;
        }
        Segnalazione& s = elenco.emplace_back(q.riga, motivo());
        s.foglio = q.foglio;
        s.nomeFoglio = q.nomeFoglio;
    };
    const auto scarta = [&](std::string motivo) {
        if (numero)
            numeriScartati_.push_back(*numero);
        segnala(esito_.errori, esito_.erroriOltre, [&] { return motivo; });
        if (elencaScartati_)
            esito_.scartati.emplace_back(indice, std::move(motivo));
    };
    Giudicato g;
    sostituiti_.clear();
    if (std::string motivo = Giudica(q, g, sostituiti_); !motivo.empty()) {
        scarta(std::move(motivo));
        return;
    }
    if (!g.nota.empty()) // the question stays, without its explanation
        segnala(esito_.avvisi, esito_.avvisiOltre, [&] { return std::move(g.nota); });
    // A question keeps its own answers (the bank's NR: is the most any question
    // has); a fixed count cuts the longer ones, when their correct answer stays.
    if (limite_ > 0 && g.corretta > limite_) {
        scarta("la risposta esatta è la " + std::to_string(g.corretta) + "ª, oltre le " + std::to_string(limite_)
            + " tenute");
        return;
    }
    if (limite_ > 0 && static_cast<int>(g.risposte.size()) > limite_)
        g.risposte.resize(static_cast<size_t>(limite_));
    const int quante = static_cast<int>(g.risposte.size());
    massime_ = std::max(massime_, quante);
    minime_ = minime_ == 0 ? quante : std::min(minime_, quante);
    if (!sostituiti_.empty())
        segnala(esito_.avvisi, esito_.avvisiOltre, [&] {
            std::string elenco;
            for (const auto c : sostituiti_)
                elenco += (elenco.empty() ? "" : ", ") + DescriviSostituzione(c);
            return "caratteri che Windows-1252 non ha, sostituiti: " + elenco;
        });

    // Kept as its bank lines, encoded at once: the question's texts need not
    // stay in memory until the end. Topics as the loader will number them:
    // names differing only in letter case are one topic.
    Tenuto t;
    t.argomento = argomenti_.Add(*Cp1252DaUtf8(g.argomento))->Codice;
    t.difficolta = static_cast<uint8_t>(g.difficolta);
    t.corretta = static_cast<uint8_t>(g.corretta);
    t.numerato = g.numero.has_value();
    t.numero = g.numero ? *g.numero : static_cast<int32_t>(ordinale);
    // Every text is a checked Windows-1252 line: encoded straight into the store.
    t.inizio = testi_.size();
    auto riga = [this](std::string_view etichetta, const std::string& testo) {
        testi_ += etichetta;
        AggiungiCodificato(testi_, testo, false);
        testi_ += "\r\n";
    };
    riga("QD:", g.domanda.testo);
    char etichetta[] = "R1:";
    for (const auto& risposta : g.risposte) {
        riga(etichetta, risposta.testo);
        ++etichetta[1];
    }
    if (!g.spiegazione.testo.empty())
        riga("SP:", g.spiegazione.testo);
    t.lunghezza = static_cast<uint32_t>(testi_.size() - t.inizio);
    tenuti_.push_back(t);
}

BancaScritta ScrittoreBanca::Fine(const std::vector<Segnalazione>& erroriLettura, size_t erroriOltre)
{
    std::string byte;
    BancaScritta esito = Fine(erroriLettura, erroriOltre, [&](std::string_view blocco) {
        if (byte.empty()) // the first block: about the whole bank's size is known
            byte.reserve(blocco.size() + testi_.size() + tenuti_.size() * 40);
        byte += blocco;
        return true;
    });
    esito.byte = std::move(byte);
    return esito;
}

BancaScritta ScrittoreBanca::Fine(const std::vector<Segnalazione>& erroriLettura, size_t erroriOltre,
    const std::function<bool(std::string_view)>& scrivi)
{
    BancaScritta esito = std::move(esito_);
    esito.errori.insert(esito.errori.begin(), erroriLettura.begin(), erroriLettura.end());
    bool fileIntero = std::any_of(esito.errori.begin(), esito.errori.end(), [](const auto& s) { return s.riga == 0; });
    std::stable_sort(esito.errori.begin(), esito.errori.end(), PrimaDi);
    std::stable_sort(esito.avvisi.begin(), esito.avvisi.end(), PrimaDi);
    // The reader's and the writer's lists each keep their first rows: together, the first of them in source order.
    if (esito.errori.size() > kSegnalazioniElencate) {
        esito.erroriOltre += esito.errori.size() - kSegnalazioniElencate;
        esito.errori.resize(kSegnalazioniElencate);
    }
    esito.erroriOltre += erroriOltre;
    const int cattive = static_cast<int>(letti_ - tenuti_.size())
        + static_cast<int>(
            std::count_if(erroriLettura.begin(), erroriLettura.end(), [](const auto& s) { return s.riga != 0; }))
        + static_cast<int>(erroriOltre);
    esito.scartate = cattive;
    if (tenuti_.empty() && !fileIntero) {
        // The whole file's reason, first as they are: a long list of bad rows is
        // cut short where it is shown.
        esito.errori.insert(esito.errori.begin(), { 0, "nessun quesito da importare" });
        fileIntero = true;
    }
    esito.buone = fileIntero ? 0 : static_cast<int>(tenuti_.size());
    if (fileIntero || (cattive > 0 && !scartaErrate_))
        return esito;

    // Questions without a number follow the largest number given, in source
    // order, so no two share one (past the largest integer, the smallest free
    // ones); a list without numbers keeps the running number.
    if (massimoNumero_ >= 0) {
        const int64_t dopo = std::numeric_limits<int32_t>::max() - massimoNumero_;
        std::set<int32_t> usati; // only needed once the numbers run out
        int32_t libero = 0;
        int64_t presi = 0; // free numbers handed out, in the order of the questions without one
        for (auto& t : tenuti_) {
            if (t.numerato)
                continue;
            const int64_t ordinale = static_cast<uint32_t>(t.numero);
            if (ordinale < dopo) {
                t.numero = static_cast<int32_t>(massimoNumero_ + 1 + ordinale);
                continue;
            }
            if (usati.empty()) {
                usati.insert(numeriScartati_.begin(), numeriScartati_.end());
                for (const auto& u : tenuti_)
                    if (u.numerato)
                        usati.insert(u.numero);
            }
            for (; presi <= ordinale - dopo; ++presi)
                do
                    ++libero;
                while (usati.count(libero) != 0);
            t.numero = libero;
        }
    } else {
        for (size_t k = 0; k < tenuti_.size(); ++k)
            tenuti_[k].numero = static_cast<int32_t>(k + 1);
    }
    std::vector<uint32_t> ordine(tenuti_.size());
    for (size_t k = 0; k < ordine.size(); ++k)
        ordine[k] = static_cast<uint32_t>(k);
    std::stable_sort(ordine.begin(), ordine.end(),
        [&](uint32_t a, uint32_t b) { return tenuti_[a].argomento < tenuti_[b].argomento; });

    std::string intestazione = "NR:" + std::to_string(massime_) + "\n";
    for (const auto& argomento : argomenti_)
        intestazione += "AM:" + Utf8DaCp1252(argomento->Descrizione) + "\n";
    std::vector<ErroreSorgente> difetti;
    std::string blocco = CodificaSorgente(intestazione, false, difetti);
    if (!difetti.empty()) {
        esito.errori.push_back({ 0, "errore interno nella scrittura della banca: " + difetti.front().messaggio });
        return esito;
    }
    // Blocks large enough that writing them costs few calls, small enough to
    // stay in the cache.
    constexpr size_t kBlocco = size_t { 64 } << 10;
    blocco.reserve(kBlocco + 64);
    bool continua = true;
    for (const uint32_t k : ordine) {
        const Tenuto& t = tenuti_[k];
        blocco += "QI:" + std::to_string(t.numero) + "," + std::to_string(t.argomento) + ","
            + std::to_string(t.difficolta) + "," + std::to_string(t.corretta) + "\r\n";
        std::string_view testo = std::string_view(testi_).substr(t.inizio, t.lunghezza);
        while (continua && blocco.size() + testo.size() >= kBlocco) {
            const size_t parte = kBlocco - std::min(kBlocco, blocco.size());
            blocco.append(testo.substr(0, parte));
            testo.remove_prefix(parte);
            continua = scrivi(blocco);
            blocco.clear();
        }
        if (!continua)
            break;
        blocco += testo;
    }
    if (continua && !blocco.empty())
        scrivi(blocco);
    esito.quesiti = static_cast<int>(tenuti_.size());
    esito.argomenti = argomenti_.Count();
    esito.risposte = massime_;
    esito.risposteMinime = minime_;
    std::string().swap(testi_);
    std::vector<Tenuto>().swap(tenuti_);
    return esito;
}

BancaScritta ScriviBanca(const Lettura& lettura, int risposte, bool scartaErrate)
{
    ScrittoreBanca scrittore(risposte, scartaErrate);
    for (const auto& q : lettura.quesiti)
        scrittore.Aggiungi(q);
    return scrittore.Fine(lettura.errori, lettura.erroriOltre);
}

} // namespace importa
