#include "stats/ModStatistiche.h"

#include "platform/FileDellaBanca.h"
#include "platform/Piattaforma.h"
#include "platform/cFileSystem.h"
#include "trainer/ModTessalio.h"

#include <set>

namespace {

// Says once per folder and per run that the user's files have nowhere to go: the
// user should know the test keeps no history, but not be told at every test.
void AvvisaSenzaCartellaDati()
{
    static std::set<std::string> avvisate;
    const std::string cartella = FileSystem().CartellaDatiUtente();
    if (!avvisate.insert(cartella).second)
        return;
    const std::string dove = cartella.empty() ? "la cartella dei dati dell'utente (manca la variabile HOME)"
                                              : "la cartella dei dati dell'utente:\n" + cartella;
    piattaforma::MessageBox().Mostra(
        "Impossibile creare o scrivere " + dove + "\n\nIl test proseguirà senza statistiche e senza registro d'uso.",
        "Tessalio", piattaforma::Icona::Avviso);
}

} // namespace

std::string NomeFileStatistiche()
{
    return NomeFileDellaBanca(TestCorrente.FileBanca, FileDellaBanca::Statistiche);
}

void ApriStatistiche(bool crea)
{
    // Replacing the store releases, and so closes, the one of the previous test.
    StatisticheBase = std::make_shared<cRecordBase>();
    const std::string percorso = FileSystem().PercorsoStatistiche(TestCorrente.FileBanca);
    if (percorso.empty()) {
        AvvisaSenzaCartellaDati();
        return;
    }
    // An existing file is never rebuilt: it holds the user's history.
    if (crea && !cFileSystem::Esiste(percorso) && Documento)
        Documento->InitializeRecordBase(percorso);
    // A file that cannot be made or opened leaves the store closed: it then reads
    // zeros and drops writes, and the test runs without statistics.
    (void)StatisticheBase->OpenExisting(percorso);
}
