/*
 * Runs the import command: a RigaComando parser binds the source and bank names and the options,
 * whose callbacks fill one importa::Opzioni, and importa::ImportaBanca then converts the source
 * into the bank. Errors and warnings go to the error stream, at most kRigheMostrate of each,
 * followed by a count of the rest. The exit status is the parser's when parsing ends the command,
 * 1 when no bank was written, and 0 otherwise.
 */
#include "Import.h"

#include "RigaComando.h"
#include "Terminale.h"
#include "import/ImportaBanca.h"

#include <ostream>

namespace banca {
namespace {

// At most this many bad rows are listed; the rest are counted.
constexpr size_t kRigheMostrate = 50;

// Splits at every comma and keeps empty pieces: "a,,b" gives a, an empty piece and b, and an empty
// text gives one empty piece.
std::vector<std::string> Dividi(const std::string& elenco)
{
    std::vector<std::string> parti;
    size_t inizio = 0;
    for (;;) {
        const size_t virgola = elenco.find(',', inizio);
        parti.push_back(elenco.substr(inizio, virgola == std::string::npos ? std::string::npos : virgola - inizio));
        if (virgola == std::string::npos)
            return parti;
        inizio = virgola + 1;
    }
}

} // namespace

int Import(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    std::string sorgente, banca;
    importa::Opzioni opzioni;
    RigaComando riga("import");
    // Each Valore callback returns an error text, empty when the value is accepted; --answers
    // takes a whole number from 2 to 5.
    riga.Argomento("SORGENTE", sorgente)
        .Argomento("BANCA", banca)
        .Valore("--format", "csv|xlsx|aiken|gift|moodle",
            [&opzioni](const std::string& nome) {
                // Automatico from FormatoDaNome is treated here as a name it did not know, so
                // automatic detection cannot be asked for by name.
                opzioni.formato = importa::FormatoDaNome(nome);
                return opzioni.formato == importa::Formato::Automatico
                    ? "formato sconosciuto: " + nome + " (csv, xlsx, aiken, gift, moodle)"
                    : std::string();
            })
        .Intero("--answers", "N", opzioni.risposte, 2, 5)
        .Interruttore("--skip-bad", opzioni.scartaErrate)
        .Valore("--columns", "c1,c2,...",
            [&opzioni](const std::string& elenco) {
                opzioni.colonne = Dividi(elenco);
                return std::string();
            })
        .Testo("--sheet", "NOME|N", opzioni.foglio)
        .Valore("--separator", "';'|','|tab", [&opzioni](const std::string& s) {
            // ";" and "," map to themselves, and "tab", "TAB" or a real tab character give '\t';
            // anything else leaves 0, which the next line reports.
            opzioni.separatore = s == ";" ? ';' : s == "," ? ',' : s == "tab" || s == "TAB" || s == "\t" ? '\t' : 0;
            return opzioni.separatore == 0 ? std::string("--separator vuole ';', ',' oppure tab") : std::string();
        });
    // A value from Leggi means parsing ends the command with that status, before anything is read
    // or written.
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    const importa::Esito esito = importa::ImportaBanca(sorgente, banca, opzioni);
    // The reasons quote the source: a line, a cell, a character an explanation cannot keep.
    for (size_t k = 0; k < esito.errori.size() && k < kRigheMostrate; ++k)
        errori << MessaggioStampabile(esito.errori[k]) << "\n";
    // Counts the listed and unlisted reasons together: 70 listed plus 5 unlisted makes 75, so 50
    // lines are shown and then "... e altre 25 segnalazioni".
    if (const size_t altre = esito.errori.size() + esito.erroriNonElencati; altre > kRigheMostrate)
        errori << "... e altre " << altre - kRigheMostrate << " segnalazioni\n";
    for (size_t k = 0; k < esito.avvisi.size() && k < kRigheMostrate; ++k)
        errori << MessaggioStampabile(esito.avvisi[k]) << "\n";
    if (const size_t altri = esito.avvisi.size() + esito.avvisiNonElencati; altri > kRigheMostrate)
        errori << "... e altri " << altri - kRigheMostrate << " avvisi\n";
    if (!esito.scritto) {
        // Leaving the bad rows out helps only when some good ones are left.
        const bool consiglio = esito.scartate > 0 && esito.buone > 0 && !opzioni.scartaErrate;
        errori << "nessuna banca scritta" << (consiglio ? " (--skip-bad lascia fuori le righe errate)" : "") << "\n";
        return 1;
    }
    // On success only the bank's name and the summary go to the output stream; every report went
    // to the error stream.
    uscita << banca << ": " << esito.riepilogo << "\n";
    return 0;
}

} // namespace banca
