#include "Import.h"

#include "import/ImportaBanca.h"
#include "model/Numeri.h"

#include <ostream>

namespace banca {
namespace {

// At most this many bad rows are listed; the rest are counted.
constexpr size_t kRigheMostrate = 50;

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

int Import(const std::vector<std::string>& a, std::ostream& uscita, std::ostream& errori)
{
    std::vector<std::string> posizionali;
    importa::Opzioni opzioni;
    for (size_t i = 0; i < a.size(); ++i) {
        const bool conValore = i + 1 < a.size();
        if (a[i] == "--skip-bad") {
            opzioni.scartaErrate = true;
        } else if (a[i] == "--format" && conValore) {
            opzioni.formato = importa::FormatoDaNome(a[++i]);
            if (opzioni.formato == importa::Formato::Automatico) {
                errori << "formato sconosciuto: " << a[i] << " (csv, xlsx, aiken, gift, moodle)\n";
                return 2;
            }
        } else if (a[i] == "--answers" && conValore) {
            const auto n = LeggiIntero(a[++i]);
            if (!n || *n < 2 || *n > 5) {
                errori << "--answers vuole un numero da 2 a 5\n";
                return 2;
            }
            opzioni.risposte = *n;
        } else if (a[i] == "--columns" && conValore) {
            opzioni.colonne = Dividi(a[++i]);
        } else if (a[i] == "--separator" && conValore) {
            const std::string& s = a[++i];
            opzioni.separatore = s == ";" ? ';' : s == "," ? ',' : s == "tab" || s == "TAB" || s == "\t" ? '\t' : 0;
            if (opzioni.separatore == 0) {
                errori << "--separator vuole ';', ',' oppure tab\n";
                return 2;
            }
        } else if (a[i].starts_with("--")) {
            errori << "opzione sconosciuta o senza valore: " << a[i] << "\n";
            return 2;
        } else {
            posizionali.push_back(a[i]);
        }
    }
    if (posizionali.size() != 2) {
        errori << "uso: tessalio-banca import SORGENTE BANCA [--format csv|xlsx|aiken|gift|moodle] [--answers N] "
                  "[--skip-bad] [--columns c1,c2,...] [--separator ';'|','|tab]\n";
        return 2;
    }
    const importa::Esito esito = importa::ImportaBanca(posizionali[0], posizionali[1], opzioni);
    for (size_t k = 0; k < esito.errori.size() && k < kRigheMostrate; ++k)
        errori << esito.errori[k] << "\n";
    if (esito.errori.size() > kRigheMostrate)
        errori << "... e altre " << esito.errori.size() - kRigheMostrate << " segnalazioni\n";
    for (size_t k = 0; k < esito.avvisi.size() && k < kRigheMostrate; ++k)
        errori << esito.avvisi[k] << "\n";
    if (!esito.scritto) {
        errori << "nessuna banca scritta"
               << (esito.scartate > 0 && !opzioni.scartaErrate ? " (--skip-bad lascia fuori le righe errate)" : "")
               << "\n";
        return 1;
    }
    uscita << posizionali[1] << ": " << esito.riepilogo << "\n";
    return 0;
}

} // namespace banca
