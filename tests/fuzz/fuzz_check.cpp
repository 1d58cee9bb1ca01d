// The bank tool's check: any bytes, one report line per complaint.

#include "FuzzFile.h"

#include "Banca.h"

#include <sstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string percorso = ScriviFileFuzz("check.dat", dati, dimensione);
    std::ostringstream uscita, errori;
    const int esito = banca::Check(percorso, uscita, errori);
    // Warnings about giveaways come last and never change the exit status.
    std::string segnalazioni = uscita.str();
    const size_t avvisi = segnalazioni.find(percorso + ": avviso: ");
    if (avvisi != std::string::npos)
        segnalazioni.erase(avvisi);
    if (esito != (segnalazioni.empty() ? 0 : 1))
        __builtin_trap();
    std::ostringstream decodificato;
    (void)banca::Decode(percorso, decodificato, errori);
    return 0;
}
