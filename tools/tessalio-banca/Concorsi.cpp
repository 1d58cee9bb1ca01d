/*
 * Implements the add, list and remove subcommands, which change and show the user's catalogue of
 * competitions through cCatalogoConcorsi. Each reads its words with a RigaComando, loads the
 * catalogue with Carica and prints the catalogue's problems as warnings before acting. Add fills a
 * cVoceCatalogo from the options and registers it with a bank found by TrovaBanca. List prints
 * every competition in Concorsi and then the damaged sections, and remove takes an entry out by
 * its code.
 */
#include "Concorsi.h"

#include "RigaComando.h"
#include "Terminale.h"
#include "TrovaBanca.h"

#include "platform/cFileSystem.h"
#include "quiz/cRegoleProva.h"
#include "trainer/ModTessalio.h"
#include "trainer/cCatalogoConcorsi.h"

#include <cctype>
#include <limits>
#include <ostream>

namespace banca {

namespace {

using kQualsiasi = std::numeric_limits<int32_t>;

void Avvisi(const cCatalogoConcorsi& catalogo, std::ostream& errori)
{
    for (const auto& problema : catalogo.Problemi())
        errori << "attenzione: " << Stampabile(problema) << "\n";
}

// Points with up to four decimals, after a comma or a point ("-0,33").
RigaComando::Lettore Punti(const std::string& opzione, int64_t& campo)
{
    // The reader keeps a reference to campo, which must outlive the Leggi call. It returns an
    // empty string when the text is taken and the message otherwise, and campo is left unchanged
    // on failure.
    return [opzione, &campo](const std::string& testo) {
        const auto punti = LeggiPunti(testo);
        // Values beyond plus or minus kMassimoPunti are refused, as is any text that LeggiPunti
        // cannot read.
        if (!punti || *punti < -cRegoleProva::kMassimoPunti || *punti > cRegoleProva::kMassimoPunti)
            return opzione + " vuole un numero di punti (come 1, -0,33 o 0.5), non \"" + testo + "\"";
        campo = *punti;
        return std::string();
    };
}

} // namespace

int Add(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    std::string nome, banca;
    cVoceCatalogo voce;
    RigaComando riga("add");
    riga.Argomento("BANCA", nome)
        .Testo("--code", "CODICE", voce.Codice)
        .Obbligatoria()
        .Testo("--description", "TESTO", voce.Descrizione)
        .Obbligatoria()
        // The catalogue says which numbers a simulated exam may have.
        .Intero("--exam-questions", "N", voce.DomandeEsame, kQualsiasi::min(), kQualsiasi::max())
        .Intero("--exam-minutes", "M", voce.MinutiEsame, kQualsiasi::min(), kQualsiasi::max())
        .Valore("--right", "R", Punti("--right", voce.PuntiEsatta))
        .Valore("--wrong", "W", Punti("--wrong", voce.PuntiErrata))
        .Valore("--blank", "B", Punti("--blank", voce.PuntiOmessa))
        .Valore("--pass", "S", [&voce](const std::string& testo) {
            // --pass goes through a local value, so voce.Soglia is assigned only when the text is
            // valid.
            int64_t soglia = 0;
            std::string errore = Punti("--pass", soglia)(testo);
            if (errore.empty())
                voce.Soglia = soglia;
            return errore;
        });
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    // The bank is resolved before the catalogue is loaded, so a bank that cannot be found ends the
    // command before Carica is called.
    if (auto trovata = TrovaBanca(nome, banca); !trovata) {
        errori << "tessalio-banca add: " << trovata.Descrizione() << "\n";
        return 1;
    }

    cCatalogoConcorsi catalogo;
    if (auto letto = catalogo.Carica(); !letto) {
        errori << "tessalio-banca: " << letto.Descrizione() << "\n";
        return 1;
    }
    Avvisi(catalogo, errori);
    // The answer is asked for before Aggiungi, and it is told only after Aggiungi succeeds, naming
    // the catalogue path with ".bak" added.
    const bool copiaGuasti = catalogo.CopiaPrimaDiRiscrivere();
    if (auto aggiunto = catalogo.Aggiungi(banca, voce); !aggiunto) {
        // A code already used is told with its competition's description, from the catalogue.
        errori << "tessalio-banca: " << Stampabile(aggiunto.Descrizione()) << "\n";
        return 1;
    }
    if (copiaGuasti)
        errori << "attenzione: le righe tralasciate restano in " << catalogo.PercorsoCatalogo() << ".bak\n";
    for (const auto& avviso : catalogo.Avvisi())
        errori << "attenzione: " << Stampabile(avviso) << "\n";
    // The entry is looked up again so that the message shows the code and the bank path as the
    // catalogue stored them.
    const cVoceCatalogo* nuova = catalogo.Trova(voce.Codice);
    uscita << "aggiunto il concorso " << nuova->Codice << ": " << catalogo.PercorsoBanca(*nuova) << "\n";
    return 0;
}

int List(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    RigaComando riga("list");
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    cCatalogoConcorsi catalogo;
    // Unlike add and remove, list treats a catalogue that fails to load as a warning only, and the
    // listing still goes on.
    if (auto letto = catalogo.Carica(); !letto)
        errori << "attenzione: " << letto.Descrizione() << "\n";
    Avvisi(catalogo, errori);
    InizializzaConcorsi();
    for (const auto& concorso : Concorsi) {
        const std::string percorso = FileSystem().PercorsoBanca(concorso.NomeFile);
        // The catalogue is the user's to edit: what it says reaches the terminal
        // printable only, as in "rules".
        uscita << Stampabile(concorso.Codice) << '\t' << Stampabile(concorso.Descrizione) << '\t'
               << Stampabile(percorso);
        // Only competitions from the user's catalogue show their exam numbers and whether the bank
        // file is missing.
        if (concorso.Utente) {
            uscita << "\tesame: " << concorso.DomandeEsame << " quesiti, " << concorso.DurataEsame << " minuti";
            if (!cFileSystem::Esiste(percorso))
                uscita << "\tbanca mancante";
        }
        uscita << '\n';
    }
    // Damaged sections are never offered, but the user must find them to mend them.
    for (const auto& voce : catalogo.Danneggiate())
        uscita << Stampabile(voce.Codice) << '\t' << Stampabile(voce.Descrizione) << '\t' << Stampabile(voce.NomeFile)
               << "\tdanneggiato: la banca deve essere " << cCatalogoConcorsi::NomeBanca(voce.Codice) << '\n';
    return 0;
}

int Remove(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori)
{
    std::string codice;
    RigaComando riga("remove");
    riga.Argomento("CODICE", codice);
    if (auto fine = riga.Leggi(parole, uscita, errori))
        return *fine;
    cCatalogoConcorsi catalogo;
    if (auto letto = catalogo.Carica(); !letto) {
        errori << "tessalio-banca: " << letto.Descrizione() << "\n";
        return 1;
    }
    Avvisi(catalogo, errori);
    const cVoceCatalogo* voce = catalogo.Trova(codice);
    // The printed name is the catalogue's own spelling when the code is found, and the typed code
    // otherwise.
    std::string nome = voce ? voce->Codice : codice;
    bool danneggiata = false;
    auto maiuscolo = [](std::string testo) {
        for (char& c : testo)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return testo;
    };
    // Damaged sections are matched ignoring ASCII letter case, and the last match sets the name
    // shown. All of this is read before Rimuovi is called.
    for (const auto& guasta : catalogo.Danneggiate())
        if (maiuscolo(guasta.Codice) == maiuscolo(codice)) {
            nome = guasta.Codice;
            danneggiata = true;
        }
    if (auto rimosso = catalogo.Rimuovi(codice); !rimosso) {
        errori << "tessalio-banca: " << rimosso.Descrizione() << "\n";
        return 1;
    }
    // For a damaged section the message says no file was deleted; otherwise it names the folder
    // where statistics and logs remain.
    if (danneggiata)
        uscita << "rimosso il concorso danneggiato " << nome << " (nessun file è stato cancellato)\n";
    else
        uscita << "rimosso il concorso " << nome << " (statistiche e log restano in " << catalogo.Cartella() << ")\n";
    return 0;
}

} // namespace banca
