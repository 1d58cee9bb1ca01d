// The bank tool's check: any bytes, one report line per complaint.

#include "FuzzFile.h"

#include "Banca.h"

#include <sstream>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string percorso = ScriviFileFuzz("check.dat", dati, dimensione);
    std::ostringstream uscita, errori;
    const int esito = banca::Check(percorso, uscita, errori);
    if (esito != (uscita.str().empty() ? 0 : 1))
        __builtin_trap();
    std::ostringstream decodificato;
    (void)banca::Decode(percorso, decodificato, errori);
    return 0;
}
