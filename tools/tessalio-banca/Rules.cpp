/*
 * Implements the "rules" subcommand. Rules only collects the raw option texts. Regole parses them
 * all against the competition's current rules, saves once if any option was given, then reads the
 * rules back and prints them. Nothing is saved unless every given value parses, since each failure
 * returns before SalvaRegoleConcorso.
 */
#include "Rules.h"

#include "RigaComando.h"
#include "Terminale.h"

#include "model/Numeri.h"
#include "platform/Piattaforma.h"
#include "ripasso/ModRipasso.h"
#include "trainer/ModTessalio.h"
#include "trainer/RegoleConcorso.h"
#include "trainer/cCatalogoConcorsi.h"

#include <ostream>

namespace banca {

namespace {

bool LeggiNumero(
    const std::string& opzione, const std::string& testo, int32_t minimo, int32_t& campo, std::ostream& errori)
{
    // Besides what LeggiIntero refuses, any '.' or ',' is refused, so "2.5" or "1,0" is not taken
    // as a whole number; `campo` is left untouched on failure.
    const auto n = LeggiIntero(testo);
    if (!n || testo.find_first_of(".,") != std::string::npos || *n < minimo) {
        errori << "tessalio-banca: " << opzione << " vuole un numero intero da " << minimo << " in su, non \"" << testo
               << "\"\n";
        return false;
    }
    campo = *n;
    return true;
}

bool LeggiValorePunti(const std::string& opzione, const std::string& testo, int64_t& campo, std::ostream& errori)
{
    // LeggiPunti takes either decimal mark, as the message's examples show; `campo` changes only
    // on success.
    const auto p = LeggiPunti(testo);
    if (!p) {
        errori << "tessalio-banca: " << opzione << " vuole un numero di punti (come 1, -0,33 o 0.5), non \"" << testo
               << "\"\n";
        return false;
    }
    campo = *p;
    return true;
}

} // namespace

int Regole(const std::string& codice, const ValoriRegole& valori, std::ostream& uscita, std::ostream& errori)
{
    cCatalogoConcorsi catalogo;
    // A catalogue that fails to load is only a warning: the command goes on.
    if (auto letto = catalogo.Carica(); !letto)
        errori << "attenzione: " << letto.Descrizione() << "\n";
    // Each problem goes through Stampabile before it is printed.
    for (const auto& problema : catalogo.Problemi())
        errori << "attenzione: " << Stampabile(problema) << "\n";
    InizializzaConcorsi();
    // TrovaConcorso searches the list that InizializzaConcorsi has just filled; an unknown code
    // ends the command with status 1.
    const cConcorso* concorso = TrovaConcorso(codice);
    if (!concorso) {
        errori << "tessalio-banca: nessun concorso ha il codice " << codice << " (tessalio-banca list li elenca)\n";
        return 1;
    }

    cRegoleProva regole = RegoleConcorso(*concorso);
    // Worked out from the raw options before any is parsed, so even a lone "--pass none" counts as
    // a change to save.
    const bool cambia = valori.domande || valori.minuti || valori.esatta || valori.errata || valori.omessa
        || valori.soglia || valori.dataEsame;
    // At least one question is required, while --minutes below allows zero.
    if (valori.domande && !LeggiNumero("--questions", *valori.domande, 1, regole.Domande, errori))
        return 1;
    if (valori.minuti && !LeggiNumero("--minutes", *valori.minuti, 0, regole.Minuti, errori))
        return 1;
    if (valori.esatta && !LeggiValorePunti("--right", *valori.esatta, regole.PuntiEsatta, errori))
        return 1;
    if (valori.errata && !LeggiValorePunti("--wrong", *valori.errata, regole.PuntiErrata, errori))
        return 1;
    if (valori.omessa && !LeggiValorePunti("--blank", *valori.omessa, regole.PuntiOmessa, errori))
        return 1;
    if (valori.soglia) {
        // An empty text, "none" or "nessuna" all remove the pass mark; anything else must be a
        // points value.
        if (valori.soglia->empty() || *valori.soglia == "none" || *valori.soglia == "nessuna") {
            regole.Soglia.reset();
        } else {
            int64_t soglia = 0;
            if (!LeggiValorePunti("--pass", *valori.soglia, soglia, errori))
                return 1;
            regole.Soglia = soglia;
        }
    }
    if (valori.dataEsame) {
        // Any --exam-date, good or bad, first clears the unreadable-date text; a bad date then
        // returns before anything is saved.
        regole.DataEsameIllegibile.clear();
        if (*valori.dataEsame == "none" || *valori.dataEsame == "nessuna") {
            regole.DataEsame.reset();
        } else if (const auto data = LeggiDataIso(*valori.dataEsame)) {
            regole.DataEsame = data;
        } else {
            errori << "tessalio-banca: --exam-date vuole una data come 2027-03-15 oppure none, non \""
                   << *valori.dataEsame << "\"\n";
            return 1;
        }
    }
    if (cambia) {
        // Saved only after every given value has parsed, in one call.
        if (auto salvato = SalvaRegoleConcorso(*concorso, regole); !salvato) {
            errori << "tessalio-banca: " << salvato.Descrizione() << "\n";
            return 1;
        }
        // Read back from where they are kept, so the lines show what the trainer will use.
        InizializzaConcorsi();
        // The competition is looked up again after InizializzaConcorsi; if it is gone, the status
        // is 1 with no message.
        concorso = TrovaConcorso(codice);
        if (!concorso)
            return 1;
        regole = RegoleConcorso(*concorso);
    }
    // A date that does not read is shown as it was written, which may be anything;
    // a description is checked for line breaks only.
    regole.DataEsameIllegibile = Stampabile(regole.DataEsameIllegibile);
    uscita << concorso->Codice << " - " << Stampabile(concorso->Descrizione) << "\n" << DescriviRegole(regole);
    return 0;
}

int Rules(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    std::string codice;
    ValoriRegole valori;
    // The values are checked by Regole(), which names the option in its message.
    const auto in = [](std::optional<std::string>& campo) {
        return [&campo](const std::string& testo) {
            campo = testo;
            return std::string();
        };
    };
    RigaComando riga("rules");
    riga.Argomento("CODICE", codice)
        .Valore("--questions", "N", in(valori.domande))
        .Valore("--minutes", "M", in(valori.minuti))
        .Valore("--right", "R", in(valori.esatta))
        .Valore("--wrong", "W", in(valori.errata))
        .Valore("--blank", "B", in(valori.omessa))
        .Valore("--pass", "S|none", in(valori.soglia))
        .Valore("--exam-date", "YYYY-MM-DD|none", in(valori.dataEsame));
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    // Reached only when Leggi returned nothing, so the required CODICE has been filled.
    return Regole(codice, valori, uscita, errori);
}

} // namespace banca
