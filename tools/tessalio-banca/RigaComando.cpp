/*
 * Parses one subcommand's words against declarations made beforehand. Each declaring method
 * appends a Posizionale or an Opzione whose Lettore closure writes into the caller's variable, so
 * every bound variable must outlive Leggi. Leggi first looks for "--help" before any "--".
 * Interpreta then walks the words once, filling positionals in declaration order and running each
 * option's Lettore, and afterwards checks the required words. The `data` flag of each Opzione is
 * set by Interpreta and reported by Data once the parse is done.
 */
#include "RigaComando.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <ostream>

namespace banca {
namespace {

// Digits only (a minus sign in front when negative numbers make sense): "+5",
// " 5" or "5.0" in a script are more likely a slip than a number.
std::optional<int64_t> NumeroIntero(const std::string& testo, bool conSegno)
{
    // A leading minus is refused here when negatives are not allowed; from_chars itself refuses
    // "+" and leading spaces, and a lone "-" fails below.
    if (testo.empty() || (testo.front() == '-' && !conSegno))
        return std::nullopt;
    int64_t valore = 0;
    // A number beyond int64 comes back as an error, and the end check refuses trailing text, so
    // "5.0" stops at the point and is rejected.
    const auto [fine, errore] = std::from_chars(testo.data(), testo.data() + testo.size(), valore);
    if (errore != std::errc() || fine != testo.data() + testo.size())
        return std::nullopt;
    return valore;
}

bool PareOpzione(const std::string& parola)
{
    // More than two characters, so "--" alone and single-dash words such as "-5" are treated as
    // positional words or values, not options.
    return parola.size() > 2 && parola.starts_with("--");
}

} // namespace

RigaComando::RigaComando(std::string comando)
    : comando_(std::move(comando))
{
}

RigaComando& RigaComando::Argomento(std::string nome, std::string& valore)
{
    // Only the address is kept: the string is written during Interpreta, so it must still exist
    // then.
    posizionali_.push_back({ std::move(nome), &valore, true });
    return *this;
}

RigaComando& RigaComando::ArgomentoFacoltativo(std::string nome, std::string& valore)
{
    posizionali_.push_back({ std::move(nome), &valore, false });
    return *this;
}

// The returned reference is good only until the next option is added, since push_back may
// reallocate opzioni_.
RigaComando::Opzione& RigaComando::Aggiungi(std::string nome, std::string segnaposto, Lettore leggi)
{
    opzioni_.push_back({ std::move(nome), std::move(segnaposto), std::move(leggi) });
    return opzioni_.back();
}

RigaComando& RigaComando::Interruttore(std::string nome, bool& valore)
{
    // The empty placeholder makes Interpreta refuse "--opt=value", so the word handed to this
    // lambda is always empty.
    Aggiungi(std::move(nome), "", [&valore](const std::string&) {
        valore = true;
        return std::string();
    });
    return *this;
}

RigaComando& RigaComando::Testo(std::string nome, std::string segnaposto, std::string& valore)
{
    Aggiungi(std::move(nome), std::move(segnaposto), [&valore](const std::string& testo) {
        valore = testo;
        return std::string();
    });
    return *this;
}

RigaComando& RigaComando::Intero(
    std::string nome, std::string segnaposto, int32_t& valore, int32_t minimo, int32_t massimo)
{
    // The range is left out of the message only when it is the whole int32 range; with 1 and 500
    // the message ends " tra 1 e 500".
    const bool tutti = minimo == std::numeric_limits<int32_t>::min() && massimo == std::numeric_limits<int32_t>::max();
    const std::string intervallo = tutti ? "" : " tra " + std::to_string(minimo) + " e " + std::to_string(massimo);
    // `nome` is copied, not moved, into Aggiungi because the closure also needs it for its
    // message.
    Aggiungi(nome, std::move(segnaposto), [&valore, minimo, massimo, intervallo, nome](const std::string& testo) {
        // The int64 comparison comes before the cast, so "3000000000" is refused rather than
        // wrapped; a minus is refused up front whenever `minimo` is not negative.
        const auto n = NumeroIntero(testo, minimo < 0);
        if (!n || *n < minimo || *n > massimo)
            return nome + " vuole un numero intero" + intervallo + ", non \"" + testo + "\"";
        valore = static_cast<int32_t>(*n);
        return std::string();
    });
    return *this;
}

RigaComando& RigaComando::Scelta(std::string nome, std::vector<std::string> valori, std::string& valore)
{
    // For {"random", "original"} the list is "random|original": it is both the placeholder in the
    // synopsis and the wording of the error.
    std::string elenco;
    for (const auto& v : valori)
        elenco += (elenco.empty() ? "" : "|") + v;
    Aggiungi(nome, elenco, [&valore, valori, elenco, nome](const std::string& testo) {
        if (std::find(valori.begin(), valori.end(), testo) == valori.end())
            return nome + " vuole " + elenco + ", non \"" + testo + "\"";
        valore = testo;
        return std::string();
    });
    return *this;
}

RigaComando& RigaComando::Valore(std::string nome, std::string segnaposto, Lettore leggi)
{
    Aggiungi(std::move(nome), std::move(segnaposto), std::move(leggi));
    return *this;
}

RigaComando& RigaComando::Obbligatoria()
{
    // With no option declared yet this does nothing; positional words are never made required this
    // way.
    if (!opzioni_.empty())
        opzioni_.back().obbligatoria = true;
    return *this;
}

RigaComando::Opzione* RigaComando::Trova(const std::string& nome)
{
    // A linear search; the first option with the name wins.
    for (auto& o : opzioni_)
        if (o.nome == nome)
            return &o;
    return nullptr;
}

bool RigaComando::Data(const std::string& nome) const
{
    return std::any_of(opzioni_.begin(), opzioni_.end(), [&](const Opzione& o) { return o.nome == nome && o.data; });
}

std::string RigaComando::Sintassi() const
{
    std::string s = comando_;
    for (const auto& p : posizionali_)
        s += p.obbligatorio ? " " + p.nome : " [" + p.nome + "]";
    for (const auto& o : opzioni_) {
        const std::string opzione = o.nome + (o.segnaposto.empty() ? "" : " " + o.segnaposto);
        s += o.obbligatoria ? " " + opzione : " [" + opzione + "]";
    }
    return s;
}

std::optional<std::string> RigaComando::Interpreta(const std::vector<std::string>& parole)
{
    // `posizionale` counts the positional slots filled so far; `soloArgomenti` turns true at the
    // first "--", after which every word, even "--x" or a second "--", is positional.
    size_t posizionale = 0;
    bool soloArgomenti = false;
    for (size_t i = 0; i < parole.size(); ++i) {
        const std::string& parola = parole[i];
        if (!soloArgomenti && parola == "--") {
            soloArgomenti = true;
            continue;
        }
        if (soloArgomenti || !PareOpzione(parola)) {
            if (posizionale >= posizionali_.size())
                return "argomento di troppo: \"" + parola + "\"";
            *posizionali_[posizionale++].valore = parola;
            continue;
        }
        // Only the first '=' splits: "--title=a=b" gives the value "a=b"; without '=' the whole
        // word is the name.
        const size_t uguale = parola.find('=');
        const std::string nome = parola.substr(0, uguale);
        Opzione* opzione = Trova(nome);
        if (!opzione)
            return "opzione sconosciuta: " + nome;
        // Checked before `data` is set, so it is the second occurrence that is reported.
        if (opzione->data)
            return nome + " è data due volte: va data una volta sola";
        opzione->data = true;
        std::string valore;
        // The value comes from nowhere for a switch, from the text after '=', or from the next
        // word unless that word starts with "--".
        if (opzione->segnaposto.empty()) {
            if (uguale != std::string::npos)
                return nome + " non vuole un valore";
        } else if (uguale != std::string::npos) {
            valore = parola.substr(uguale + 1);
        } else if (i + 1 < parole.size() && !parole[i + 1].starts_with("--")) {
            // "--" too: it ends the options, so it is no value.
            valore = parole[++i];
        }
        // An empty value, from "--log=" or from a missing or "--"-prefixed next word, is reported
        // here before the Lettore runs.
        if (!opzione->segnaposto.empty() && valore.empty())
            return "manca il valore di " + nome + " (" + nome + " " + opzione->segnaposto + ")";
        // The Lettore's message is returned as it stands, so it must name the option itself.
        if (std::string errore = opzione->leggi(valore); !errore.empty())
            return errore;
    }
    // Required positionals are declared before optional ones, so an unfilled required slot means
    // too few words; the synopsis is added to help.
    for (size_t k = posizionale; k < posizionali_.size(); ++k)
        if (posizionali_[k].obbligatorio)
            return "manca " + posizionali_[k].nome + " (uso: tessalio-banca " + Sintassi() + ")";
    // Required options are checked only after every word has been read, and only the first missing
    // one is reported.
    for (const auto& o : opzioni_)
        if (o.obbligatoria && !o.data)
            return "manca " + o.nome + " (uso: tessalio-banca " + Sintassi() + ")";
    return std::nullopt;
}

std::optional<int> RigaComando::Leggi(
    const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    // A "--help" after "--" is a positional word, so only the words before the first "--" are
    // searched.
    const auto fine = std::find(parole.begin(), parole.end(), "--");
    // Help wins over any error in the other words, and in that case nothing is parsed or stored.
    if (std::find(parole.begin(), fine, "--help") != fine) {
        uscita << "uso: tessalio-banca " << Sintassi() << "\n";
        return 0;
    }
    if (auto errore = Interpreta(parole)) {
        errori << "tessalio-banca " << comando_ << ": " << *errore << "\n";
        return 1;
    }
    return std::nullopt;
}

} // namespace banca
