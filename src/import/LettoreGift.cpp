#include "import/LettoreGift.h"

#include "import/TestoImportato.h"
#include "model/FileTesto.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <iterator>

namespace importa {
namespace {

// A run of lines between blank lines, comments left out. It may hold several
// questions when their author left no blank line between them.
struct Blocco {
    std::string testo; // the lines joined by "\n"
    std::vector<std::pair<size_t, int>> righe; // where each line starts in `testo`, and its line number

    int RigaDi(size_t offset) const
    {
        auto dopo = std::upper_bound(
            righe.begin(), righe.end(), offset, [](size_t o, const std::pair<size_t, int>& r) { return o < r.first; });
        return dopo == righe.begin() ? 0 : std::prev(dopo)->second;
    }
};

// The characters a backslash protects; "\n" is a line break.
bool Protetto(char c)
{
    return c == '\\' || c == ':' || c == '#' || c == '=' || c == '{' || c == '}' || c == '~' || c == 'n';
}

// The position of the next `cercato` not protected by a backslash, or npos.
size_t TrovaLibero(std::string_view s, std::string_view cercato, size_t da = 0)
{
    for (size_t i = da; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && Protetto(s[i + 1]))
            ++i;
        else if (s.substr(i).starts_with(cercato))
            return i;
    }
    return std::string_view::npos;
}

size_t TrovaUltimoLibero(std::string_view s, std::string_view cercato)
{
    size_t ultimo = std::string_view::npos;
    for (size_t i = TrovaLibero(s, cercato); i != std::string_view::npos; i = TrovaLibero(s, cercato, i + 1))
        ultimo = i;
    return ultimo;
}

// "\~" and the like become their characters; a backslash before anything else stays.
std::string Sciogli(std::string_view s)
{
    std::string r;
    r.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && Protetto(s[i + 1])) {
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
    const std::string sciolto = Sciogli(Rifila(percorso));
    std::string_view p = sciolto;
    while (!p.empty() && p.back() == '/')
        p.remove_suffix(1);
    const size_t barra = p.rfind('/');
    return std::string(Rifila(barra == std::string_view::npos ? p : p.substr(barra + 1)));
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

bool IniziaDomanda(std::string_view riga)
{
    riga = Rifila(riga);
    return riga.starts_with("::") || riga.starts_with("$CATEGORY:");
}

// "%50%", "%-33.3%": the weight in per cent and what follows it.
bool Peso(std::string_view& testo, double& peso)
{
    if (!testo.starts_with('%'))
        return false;
    const size_t fine = testo.find('%', 1);
    if (fine == std::string_view::npos || fine == 1 || fine > 12)
        return false;
    const std::string numero(testo.substr(1, fine - 1));
    char* resto = nullptr;
    const double valore = std::strtod(numero.c_str(), &resto);
    if (*resto != '\0' || !(valore >= -100.0 && valore <= 100.0))
        return false;
    peso = valore;
    testo.remove_prefix(fine + 1);
    return true;
}

// The kind of a question that is no single-answer multiple choice, from its
// answer block, in the order Moodle tells them apart; empty for multiple choice.
std::string Tipo(std::string_view risposte)
{
    if (risposte.empty())
        return "a risposta libera (saggio)";
    if (risposte.front() == '#')
        return "numerico";
    if (TrovaLibero(risposte, "~") != std::string_view::npos)
        return {};
    if (TrovaLibero(risposte, "=") != std::string_view::npos && risposte.find("->") != std::string_view::npos)
        return "di abbinamento";
    const size_t commento = TrovaLibero(risposte, "#");
    const std::string_view valore = Rifila(risposte.substr(0, commento));
    if (valore == "T" || valore == "TRUE" || valore == "F" || valore == "FALSE")
        return "vero/falso";
    return "a risposta breve";
}

class LettoreGift {
public:
    explicit LettoreGift(Lettura& lettura)
        : lettura_(lettura)
    {
    }

    void LeggiBlocco(const Blocco& b)
    {
        const std::string_view tutto = b.testo;
        // The lines that open a question of their own (with a title or a
        // category), found once: a long block of questions stays linear.
        inizi_.clear();
        for (const auto& [offset, riga] : b.righe)
            if (offset > 0 && IniziaDomanda(tutto.substr(offset, tutto.find('\n', offset) - offset)))
                inizi_.push_back(offset);
        size_t da = 0;
        while (da < tutto.size()) {
            while (da < tutto.size() && Rifila(tutto.substr(da, 1)).empty())
                ++da;
            if (da >= tutto.size())
                return;
            const std::string_view s = tutto.substr(da);
            const int riga = b.RigaDi(da);
            if (s.starts_with("$CATEGORY:")) {
                const size_t fine = s.find('\n');
                argomento_ = NomeCategoria(s.substr(10, fine == std::string_view::npos ? fine : fine - 10));
                da = fine == std::string_view::npos ? tutto.size() : da + fine + 1;
                continue;
            }
            da += Quesito(s, da, riga);
        }
    }

private:
    // Reads the question at the start of `s`, which is the block from `base`
    // on; returns how much of `s` it took.
    size_t Quesito(std::string_view s, size_t base, int riga)
    {
        size_t inizio = 0;
        if (s.starts_with("::")) {
            const size_t fine = TrovaLibero(s, "::", 2);
            inizio = fine == std::string_view::npos ? 2 : fine + 2;
        }
        // Where the first line after this question's first line that opens a
        // question of its own starts, or the end of the block.
        const size_t primaRiga = std::min(s.find('\n', inizio), s.size());
        const auto dopoPrima = std::upper_bound(inizi_.begin(), inizi_.end(), base + primaRiga);
        const size_t prossimo = dopoPrima == inizi_.end() ? s.size() : *dopoPrima - base;
        const std::string_view t = s.substr(inizio, prossimo - inizio);
        const size_t apre = TrovaLibero(t, "{");
        if (apre == std::string_view::npos) {
            if (!Rifila(t).empty())
                lettura_.Avviso({ riga, "testo senza risposte (descrizione): saltato" });
            return prossimo;
        }
        const size_t chiude = TrovaLibero(t, "}", apre + 1);
        const size_t altro = TrovaLibero(t, "{", apre + 1);
        if (chiude == std::string_view::npos || (altro != std::string_view::npos && altro < chiude)) {
            lettura_.Errore({ riga, "\"{\" senza \"}\"" });
            return prossimo;
        }
        // After the answers: the rest of their line, and the lines below when they
        // are more of the same text (a missing-word question), not a new question.
        const size_t fineRiga = std::min(t.find('\n', chiude), t.size());
        std::string_view dopo = t.substr(chiude + 1, fineRiga - chiude - 1);
        size_t preso = inizio + std::min(fineRiga + 1, t.size());
        if (fineRiga < t.size()) {
            const std::string_view sotto = t.substr(fineRiga + 1);
            if (!Rifila(sotto).empty() && TrovaLibero(sotto, "{") == std::string_view::npos) {
                dopo = t.substr(chiude + 1);
                preso = prossimo;
            }
        }
        if (TrovaLibero(dopo, "{") != std::string_view::npos) {
            lettura_.Avviso({ riga, "quesito con più spazi da completare: saltato" });
            return preso;
        }
        const std::string_view prima = t.substr(0, apre);
        const bool html = Rifila(prima).starts_with("[html]");
        std::string_view risposte = Rifila(t.substr(apre + 1, chiude - apre - 1));
        std::string_view commentoGenerale;
        if (const size_t generale = TrovaUltimoLibero(risposte, "####"); generale != std::string_view::npos) {
            commentoGenerale = risposte.substr(generale + 4);
            risposte = Rifila(risposte.substr(0, generale));
        }
        if (const std::string tipo = Tipo(risposte); !tipo.empty()) {
            lettura_.Avviso({ riga, "quesito " + tipo + ": saltato" });
            return preso;
        }
        QuesitoImportato q;
        q.riga = riga;
        q.argomento = argomento_;
        // The gap keeps the text around it as it was: "from {...}." reads "from _____.".
        q.domanda
            = Rifila(dopo).empty() ? Testo(prima, html) : Testo(std::string(prima) + "_____" + std::string(dopo), html);
        if (!SceltaMultipla(risposte, html, q, riga))
            return preso;
        // The general feedback speaks of the whole question; the right
        // answer's own feedback is the reason only without it.
        if (std::string generale = Testo(commentoGenerale, html); !generale.empty())
            q.spiegazione = std::move(generale);
        lettura_.quesiti.push_back(std::move(q));
        return preso;
    }

    // The answers of a multiple-choice block; false when the question is left out.
    bool SceltaMultipla(std::string_view risposte, bool html, QuesitoImportato& q, int riga)
    {
        struct Voce {
            char segno; // '=', '~', or 0 for text before the first sign
            std::string_view testo;
        };
        std::vector<Voce> voci;
        size_t inizio = 0;
        char segno = 0;
        for (size_t i = 0; i <= risposte.size(); ++i) {
            if (i < risposte.size() && risposte[i] == '\\' && i + 1 < risposte.size() && Protetto(risposte[i + 1])) {
                ++i;
                continue;
            }
            if (i == risposte.size() || risposte[i] == '=' || risposte[i] == '~') {
                const std::string_view testo = risposte.substr(inizio, i - inizio);
                // Moodle counts text before the first sign as one more wrong answer.
                if (segno != 0 || !Rifila(testo).empty())
                    voci.push_back({ segno, testo });
                if (voci.size() > kRisposteLette) {
                    lettura_.Errore({ riga, MotivoTroppeRisposte() });
                    return false;
                }
                if (i < risposte.size())
                    segno = risposte[i];
                // "~=Roma": many authors mark the right answer with both signs.
                if (segno == '~' && i + 1 < risposte.size() && risposte[i + 1] == '=') {
                    segno = '=';
                    ++i;
                }
                inizio = i + 1;
            }
        }
        int giuste = 0;
        int parziali = 0;
        for (size_t k = 0; k < voci.size(); ++k) {
            std::string_view v = Rifila(voci[k].testo);
            double peso = voci[k].segno == '=' ? 100.0 : 0.0;
            Peso(v, peso);
            std::string_view commento;
            if (const size_t cancelletto = TrovaLibero(v, "#"); cancelletto != std::string_view::npos) {
                commento = v.substr(cancelletto + 1);
                v = v.substr(0, cancelletto); // feedback is not part of the answer
            }
            if (peso >= 100.0)
                q.spiegazione = Testo(commento, html);
            q.risposte.push_back(Testo(v, html));
            if (peso >= 100.0) {
                ++giuste;
                q.corretta = std::to_string(k + 1);
            } else if (peso > 0.0) {
                ++parziali;
            }
        }
        if (giuste > 1) {
            lettura_.Avviso({ riga, "quesito con più risposte esatte: saltato" });
            return false;
        }
        if (giuste == 0 && parziali > 0) {
            lettura_.Avviso({ riga, "quesito a risposte multiple con punteggi parziali: saltato" });
            return false;
        }
        if (giuste == 0) {
            lettura_.Errore({ riga, "nessuna risposta esatta (\"=\")" });
            return false;
        }
        if (parziali > 0)
            lettura_.Nota({ riga, "punteggi parziali non importati: è esatta solo la risposta al 100%" });
        return true;
    }

    Lettura& lettura_;
    std::string argomento_;
    std::vector<size_t> inizi_;
};

} // namespace

Lettura LeggiGift(std::string_view byte)
{
    std::vector<size_t> estranei;
    const std::string testo = TestoUtf8(byte, &estranei);
    Lettura lettura;
    if (!estranei.empty())
        lettura.note.push_back(AvvisoByteEstranei(RigheDiOffset(testo, estranei)));
    LettoreGift lettore(lettura);
    Blocco blocco;
    int numeroRiga = 0;
    auto chiudi = [&] {
        if (!Rifila(blocco.testo).empty())
            lettore.LeggiBlocco(blocco);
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
        if (!blocco.testo.empty())
            blocco.testo += '\n';
        blocco.righe.emplace_back(blocco.testo.size(), numeroRiga);
        blocco.testo += riga;
    });
    chiudi();
    return lettura;
}

} // namespace importa
