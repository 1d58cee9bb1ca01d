// The import's preview over any bytes, read as each format and with columns
// given by hand: what it keeps is bounded and agrees with itself.

#include "import/Anteprima.h"

#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string_view byte(reinterpret_cast<const char*>(dati), dimensione);
    // One bound for every list the preview keeps: rows, samples, errors and warnings.
    constexpr size_t kQuante = 8;
    using importa::Formato;
    for (const Formato formato :
        { Formato::Automatico, Formato::Csv, Formato::Xlsx, Formato::Aiken, Formato::Gift, Formato::Moodle })
        for (const bool colonne : { false, true }) {
            // Columns given by hand apply only to the tabular formats, so other formats run once,
            // without them.
            if (colonne && formato != Formato::Csv && formato != Formato::Xlsx)
                continue;
            importa::Opzioni opzioni;
            opzioni.formato = formato;
            if (colonne)
                opzioni.colonne = { "numero", "domanda", "a", "b", "-", "esatta" };
            const auto a = importa::PreparaAnteprima("anteprima.txt", byte, opzioni, kQuante);
            // Column names run parallel to the header, counts are never negative, a blocking
            // preview has no correct rows, and Automatico is always resolved to a real format.
            if (a.righe.size() > kQuante || a.esempi.size() > kQuante || a.errori.size() > kQuante
                || a.avvisi.size() > kQuante || a.colonne.size() != a.intestazione.size() || a.corrette < 0
                || a.errate < 0 || a.saltate < 0 || (a.bloccante && a.corrette != 0)
                || a.formato == Formato::Automatico)
                __builtin_trap();
            // Each column kept must already be in the form NomeColonna gives it.
            for (const auto& nome : a.colonne)
                if (importa::NomeColonna(nome) != nome)
                    __builtin_trap();
        }
    return 0;
}
