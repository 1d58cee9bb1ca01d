#include "import/LettoreAiken.h"

#include "import/TestoImportato.h"
#include "model/FileTesto.h"

#include <algorithm>
#include <cctype>

namespace importa {
namespace {

// "B. text", "B) text", or with no blank after the sign ("B)text", as other
// programs accept), B being the expected letter: the text, else nothing.
bool RigaRisposta(std::string_view riga, char lettera, std::string_view& testo)
{
    if (riga.size() < 3 || riga[0] != lettera || (riga[1] != '.' && riga[1] != ')'))
        return false;
    // "A.S.L. ..." in a question's text is an abbreviation, not answer A.
    if (riga[1] == '.' && riga.size() >= 4 && std::isupper(static_cast<unsigned char>(riga[2])) && riga[3] == '.')
        return false;
    testo = Rifila(riga.substr(2));
    return !testo.empty();
}

// "NUMBERING: 123": a line some exporters put among the answers, "KEY:
// value" with the key in capitals.
bool RigaChiaveValore(std::string_view riga)
{
    const size_t duepunti = riga.find(':');
    if (duepunti == std::string_view::npos || duepunti < 2)
        return false;
    return std::all_of(riga.begin(), riga.begin() + static_cast<std::ptrdiff_t>(duepunti),
        [](char c) { return (c >= 'A' && c <= 'Z') || c == '_' || c == '-'; });
}

} // namespace

Lettura LeggiAiken(std::string_view byte)
{
    std::vector<size_t> estranei;
    const std::string testo = TestoUtf8(byte, &estranei);
    Lettura lettura;
    if (!estranei.empty())
        lettura.note.push_back(AvvisoByteEstranei(RigheDiOffset(testo, estranei)));
    QuesitoImportato q;
    bool aperto = false; // a question has begun
    bool scarta = false; // the current question is bad: skip to its ANSWER: line or a blank line
    bool dopoVuota = false; // the line before was blank
    int numeroRiga = 0;
    auto chiudi = [&](const char* motivo) {
        if (aperto && !scarta && motivo)
            lettura.Errore({ q.riga, motivo });
        q = QuesitoImportato {};
        aperto = false;
        scarta = false;
    };
    PerOgniRiga(testo, [&](std::string_view grezza) {
        ++numeroRiga;
        const std::string_view riga = Rifila(grezza);
        if (riga.empty()) {
            if (scarta)
                chiudi(nullptr);
            dopoVuota = true;
            return;
        }
        const bool nuovoBlocco = dopoVuota;
        dopoVuota = false;
        if (riga.starts_with("ANSWER:")) {
            if (!aperto) {
                lettura.Errore({ numeroRiga, "\"ANSWER:\" senza domanda" });
            } else if (!scarta) {
                q.corretta = std::string(Rifila(riga.substr(7)));
                lettura.quesiti.push_back(std::move(q));
            }
            q = QuesitoImportato {};
            aperto = false;
            scarta = false;
            return;
        }
        if (scarta)
            return;
        // A blank line may stand before "ANSWER:"; text after it begins the next question.
        if (aperto && nuovoBlocco && !q.risposte.empty())
            chiudi("manca la riga \"ANSWER:\"");
        if (!aperto) {
            aperto = true;
            q.riga = numeroRiga;
            q.domanda = std::string(riga);
            return;
        }
        std::string_view risposta;
        if (RigaRisposta(riga, static_cast<char>('A' + q.risposte.size()), risposta)) {
            q.risposte.emplace_back(risposta);
        } else if (q.risposte.empty()) {
            q.domanda += '\n';
            q.domanda += riga;
        } else if (RigaChiaveValore(riga)) {
            lettura.Nota({ numeroRiga,
                "riga \"" + std::string(riga.substr(0, 60)) + (riga.size() > 60 ? "..." : "") + "\" ignorata" });
        } else {
            lettura.Errore(
                { q.riga, "riga " + std::to_string(numeroRiga) + ": né una risposta né \"ANSWER:\"" });
            scarta = true;
        }
    });
    chiudi("manca la riga \"ANSWER:\"");
    return lettura;
}

} // namespace importa
