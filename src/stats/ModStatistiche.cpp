#include "stats/ModStatistiche.h"

#include "platform/cFileSystem.h"
#include "trainer/ModTessalio.h"

std::string NomeFileStatistiche()
{
    return TestCorrente.FileBanca + ".rec";
}

void ApriStatistiche()
{
    // Replacing the store releases, and so closes, the one of the previous test.
    StatisticheBase = std::make_shared<cRecordBase>();
    const std::string percorso = cFileSystem::Unisci(FileSystem().CartellaProgramma(), NomeFileStatistiche());
    // An existing file is never rebuilt: it holds the user's history.
    if (!cFileSystem::Esiste(percorso) && Documento)
        Documento->InitializeRecordBase(percorso);
    // A file that cannot be made or opened leaves the store closed: it then reads
    // zeros and drops writes, and the test runs without statistics.
    (void)StatisticheBase->OpenExisting(percorso);
}
