// The results file of the exam simulations over any bytes: every non-empty
// line is a result or a skipped line, each result adds up, and writing a result
// back gives a line that reads as the same result.

#include "FuzzFile.h"

#include "model/FileTesto.h"
#include "quiz/cRisultatiSimulazione.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string percorso = ScriviFileFuzz("fuzz.sim", dati, dimensione);
    cRisultatiSimulazione risultati;
    if (!risultati.Carica(percorso))
        __builtin_trap();

    int64_t righe = 0;
    PerOgniRiga(std::string_view(reinterpret_cast<const char*>(dati), dimensione), [&](std::string_view riga) {
        if (!riga.empty())
            ++righe;
    });
    if (static_cast<int64_t>(risultati.Risultati().size()) + risultati.RigheScartate() != righe)
        __builtin_trap();
    for (const auto& r : risultati.Risultati()) {
        if (r.domande < 1 || r.esatte < 0 || r.errate < 0 || r.omesse < 0 || r.esatte + r.errate + r.omesse != r.domande
            || r.secondi < 0 || r.quando.secondi < 0 || r.quando.secondi >= 86400)
            __builtin_trap();
        const std::string riga = cRisultatiSimulazione::Riga(r);
        cRisultatiSimulazione riletto;
        if (!riletto.LeggiRiga(riga) || cRisultatiSimulazione::Riga(riletto.Risultati().at(0)) != riga
            || riletto.Risultati()[0].Superata() != r.Superata())
            __builtin_trap();
    }
    return 0;
}
