// The statistics store over a damaged file: reads never grow it, a written
// record reads back as written, the bytes around it stay as they were.

#include "FuzzFile.h"

#include "stats/cRecordBase.h"

#include <cstring>
#include <fstream>
#include <iterator>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string percorso = ScriviFileFuzz("banca.dat.rec", dati, dimensione);
    cRecordBase archivio;
    if (!archivio.OpenExisting(percorso))
        return 0;
    const int32_t record = static_cast<int32_t>(dimensione / 20) + 2;
    for (int32_t n = -1; n <= record; ++n)
        (void)archivio.ReadRecord(n);
    if (std::filesystem::file_size(percorso) != dimensione)
        __builtin_trap();

    const int32_t bersaglio = dimensione > 0 ? static_cast<int32_t>(dati[0] % record) + 1 : 1;
    cRecordSpec r = archivio.ReadRecord(bersaglio);
    // Counters saturate, as the quiz window's do, on a damaged record at the top.
    if (r.nEsatte < INT32_MAX)
        ++r.nEsatte;
    r.bnUltimoEsito = r.bnUltimoEsito == 2 ? 1 : 2;
    archivio.WriteRecord(bersaglio, r);
    const cRecordSpec letto = archivio.ReadRecord(bersaglio);
    if (std::memcmp(&letto, &r, sizeof r) != 0)
        __builtin_trap();

    std::ifstream file(percorso, std::ios::binary);
    const std::string dopo((std::istreambuf_iterator<char>(file)), {});
    const size_t inizio = static_cast<size_t>(bersaglio - 1) * 20;
    for (size_t i = 0; i < dimensione; ++i)
        if ((i < inizio || i >= inizio + 20) && static_cast<uint8_t>(dopo[i]) != dati[i])
            __builtin_trap();
    return 0;
}
