/*
 * Starts the trainer's windows. Prepara fills the competition list and installs the openers that
 * the finestre module calls for the set-up and quiz windows. Main then shows the competition
 * window. MainSimulazione instead works out a competition code and goes straight to the simulated
 * exam, falling back to the competition window when no competition has that code or its bank file
 * is missing.
 */
#include "trainer/QtMain.h"

#include "platform/Piattaforma.h"
#include "platform/cFileSystem.h"
#include "quiz/frmRegoleProva.h"
#include "trainer/Finestre.h"
#include "trainer/Impostazioni.h"
#include "trainer/ModTessalio.h"
#include "trainer/RegoleConcorso.h"
#include "trainer/frmMain.h"
#include "trainer/frmSelConcorso.h"
#include "trainer/frmStart.h"

namespace {

void Prepara()
{
    // The file-system service is made on first use (FileSystem()).
    InizializzaConcorsi();
    // This opener must be installed before any window opens: the finestre::MostraImpostazioni call
    // at the end of MainSimulazione relies on it to create the set-up window.
    finestre::ImpostaMostraImpostazioni([] {
        auto* finestra = new frmStart;
        finestra->show();
    });
    finestre::ImpostaMostraQuiz([] { MostraFinestraQuiz(); });
}

} // namespace

void Main()
{
    Prepara();
    auto* concorsi = new frmSelConcorso;
    concorsi->show();
}

void MainSimulazione(const std::string& codiceDato)
{
    Prepara();
    const std::string codice
        = codiceDato.empty() ? piattaforma::Settings().Leggi(impostazioni::kCodConcorso, "") : codiceDato;
    if (codice.empty()) { // never chosen one: the competition window asks
        auto* concorsi = new frmSelConcorso;
        concorsi->show();
        return;
    }
    const cConcorso* concorso = TrovaConcorso(codice);
    // A missing competition and a competition with no bank file both lead to the warning and the
    // competition window, so the simulation never starts on a bank that is not there.
    if (!concorso || !cFileSystem::Esiste(FileSystem().PercorsoBanca(concorso->NomeFile))) {
        piattaforma::MessageBox().Mostra(concorso
                ? "La banca del concorso \"" + concorso->Descrizione + "\" non si trova:\n" + concorso->NomeFile
                : "Nessun concorso ha il codice \"" + codice + "\".",
            "Attenzione!", piattaforma::Icona::Avviso);
        auto* concorsi = new frmSelConcorso;
        concorsi->show();
        return;
    }
    // As choosing it in the competition window would.
    piattaforma::Settings().Scrivi(impostazioni::kCodConcorso, concorso->Codice);
    TestCorrente.FileConcorso = concorso->NomeFile;
    TestCorrente.FileBanca = concorso->NomeFile;
    // Built-in competitions get the edition appended to their description, while a user's
    // competition shows its description alone.
    TestCorrente.DescrizioneConcorso
        = concorso->Utente ? concorso->Descrizione : concorso->Descrizione + " - " + kEdizione;
    // When AvviaSimulazione returns false, the set-up window opens instead.
    if (!AvviaSimulazione(nullptr, concorso))
        finestre::MostraImpostazioni();
}
