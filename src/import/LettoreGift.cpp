#include "import/LettoreGift.h"

#include "import/TestoImportato.h"
#include "model/FileTesto.h"

#include <algorithm>
#include <cctype>

namespace importa {
namespace {

struct Blocco {
    int riga = 0;
    std::string testo; // the question's lines joined by "\n", comments left out
};

// The position of the next `c` not escaped by a backslash, or npos.
size_t TrovaLibero(std::string_view s, char c, size_t da = 0)
{
    for (size_t i = da; i < s.size(); ++i) {
        if (s[i] == '\\')
            ++i;
        else if (s[i] == c)
            return i;
    }
    return std::string_view::npos;
}

std::string Sciogli(std::string_view s)
{
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size()) {
            ++i;
            r += s[i] == 'n' ? '\n' : s[i];
        } else {
            r += s[i];
        }
    }
    return r;
}

// The last part of a category path: "$course$/top/Diritto/Penale" -> "Penale".
std::string NomeCategoria(std::string_view percorso)
{
    percorso = Rifila(percorso);
    while (!percorso.empty() && percorso.back() == '/')
        percorso.remove_suffix(1);
    const size_t barra = percorso.rfind('/');
    return std::string(Rifila(barra == std::string_view::npos ? percorso : percorso.substr(barra + 1)));
}

// A text of the question or of an answer: its format tag decides whether it is HTML.
std::string Testo(std::string_view grezzo, bool html)
{
    std::string_view s = Rifila(grezzo);
    if (s.starts_with('[')) {
        const size_t fine = s.find(']');
        if (fine != std::string_view::npos) {
            const std::string_view formato = s.substr(1, fine - 1);
            if (formato == "html")
                html = true;
            else if (formato == "plain" || formato == "markdown" || formato == "moodle")
                html = false;
            if (formato == "html" || formato == "plain" || formato == "markdown" || formato == "moodle")
                s = Rifila(s.substr(fine + 1));
        }
    }
    // Source lines are only wrapping; an escaped "\n" is a line break.
    std::string unaRiga(s);
    std::replace(unaRiga.begin(), unaRiga.end(), '\n', ' ');
    const std::string sciolto = Sciogli(unaRiga);
    return html ? RiduciHtml(sciolto) : std::string(Rifila(sciolto));
}

void LeggiBlocco(const Blocco& b, std::string& argomento, Lettura& lettura)
{
    std::string_view s = Rifila(b.testo);
    if (s.starts_with("$CATEGORY:")) {
        const size_t fineRiga = s.find('\n');
        argomento = NomeCategoria(s.substr(10, fineRiga == std::string_view::npos ? fineRiga : fineRiga - 10));
        if (fineRiga == std::string_view::npos)
            return;
        s = Rifila(s.substr(fineRiga + 1));
        if (s.empty())
            return;
    }
    if (s.starts_with("::")) {
        const size_t fine = s.find("::", 2);
        if (fine != std::string_view::npos)
            s = Rifila(s.substr(fine + 2));
    }
    bool html = false;
    if (s.starts_with("[html]"))
        html = true;
    const size_t apre = TrovaLibero(s, '{');
    if (apre == std::string_view::npos) {
        lettura.avvisi.push_back({ b.riga, "testo senza risposte (descrizione): saltato" });
        return;
    }
    const size_t chiude = TrovaLibero(s, '}', apre + 1);
    if (chiude == std::string_view::npos) {
        lettura.errori.push_back({ b.riga, "\"{\" senza \"}\"" });
        return;
    }
    std::string_view risposte = Rifila(s.substr(apre + 1, chiude - apre - 1));
    const std::string prima = Testo(s.substr(0, apre), html);
    const std::string dopo = Testo(s.substr(chiude + 1), html);

    if (const size_t generale = risposte.find("####"); generale != std::string_view::npos)
        risposte = Rifila(risposte.substr(0, generale));
    // Split at every free "=" or "~": each starts an answer.
    struct Voce {
        bool giusta;
        std::string_view testo;
    };
    std::vector<Voce> voci;
    for (size_t i = 0; i < risposte.size(); ++i) {
        if (risposte[i] == '\\') {
            ++i;
            continue;
        }
        if (risposte[i] == '=' || risposte[i] == '~') {
            if (!voci.empty())
                voci.back().testo = risposte.substr(voci.back().testo.data() - risposte.data(),
                    i - static_cast<size_t>(voci.back().testo.data() - risposte.data()));
            voci.push_back({ risposte[i] == '=', risposte.substr(i + 1) });
        }
    }
    const bool conTilde = std::any_of(voci.begin(), voci.end(), [](const Voce& v) { return !v.giusta; });
    const auto giuste = std::count_if(voci.begin(), voci.end(), [](const Voce& v) { return v.giusta; });
    const bool abbinamento = risposte.find("->") != std::string_view::npos;
    if (!conTilde || abbinamento) {
        std::string tipo = "a risposta aperta";
        if (risposte.empty())
            tipo = "a risposta libera (saggio)";
        else if (risposte.starts_with('#'))
            tipo = "numerico";
        else if (abbinamento)
            tipo = "di abbinamento";
        else if (voci.empty())
            tipo = "vero/falso";
        lettura.avvisi.push_back({ b.riga, "quesito " + tipo + ": saltato" });
        return;
    }
    if (giuste != 1) {
        lettura.errori.push_back(
            { b.riga, giuste == 0 ? "nessuna risposta esatta (\"=\")" : "più di una risposta esatta (\"=\")" });
        return;
    }
    QuesitoImportato q;
    q.riga = b.riga;
    q.argomento = argomento;
    q.domanda = prima;
    if (!dopo.empty())
        q.domanda += (q.domanda.empty() ? "_____ " : " _____ ") + dopo;
    for (size_t k = 0; k < voci.size(); ++k) {
        std::string_view v = voci[k].testo;
        if (const size_t commento = TrovaLibero(v, '#'); commento != std::string_view::npos)
            v = v.substr(0, commento); // feedback is not part of the answer
        v = Rifila(v);
        if (v.starts_with('%')) { // a weight: "%50%"
            const size_t fine = v.find('%', 1);
            if (fine != std::string_view::npos)
                v = v.substr(fine + 1);
        }
        q.risposte.push_back(Testo(v, html));
        if (voci[k].giusta)
            q.corretta = std::to_string(k + 1);
    }
    lettura.quesiti.push_back(std::move(q));
}

} // namespace

Lettura LeggiGift(std::string_view byte)
{
    const std::string testo = TestoUtf8(byte);
    Lettura lettura;
    std::string argomento;
    Blocco blocco;
    int numeroRiga = 0;
    auto chiudi = [&] {
        if (!Rifila(blocco.testo).empty())
            LeggiBlocco(blocco, argomento, lettura);
        blocco = Blocco {};
    };
    PerOgniRiga(testo, [&](std::string_view riga) {
        ++numeroRiga;
        const std::string_view pulita = Rifila(riga);
        if (pulita.starts_with("//"))
            return;
        if (pulita.empty()) {
            chiudi();
            return;
        }
        if (blocco.testo.empty())
            blocco.riga = numeroRiga;
        else
            blocco.testo += '\n';
        blocco.testo += riga;
    });
    chiudi();
    return lettura;
}

} // namespace importa
