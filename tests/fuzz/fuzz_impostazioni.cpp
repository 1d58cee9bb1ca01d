// The settings file: any bytes. Reading any key never fails; a value written
// reads back as written, and every other key keeps the value it had, whatever
// lines around it cannot be read.

#include "platform/cImpostazioniIni.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string testo(reinterpret_cast<const char*>(dati), dimensione);
    static const char* const kChiavi[] = { "Numero", "Ordine", "IDIniziale", "EsameSoglia_C1", "a b", "" };
    // The value written is cut from the input too, so that it holds any byte.
    const size_t lunghezza = dimensione == 0 ? 0 : dati[0] % 24;
    const std::string valore = testo.substr(testo.size() > lunghezza ? testo.size() - lunghezza : 0);
    const std::string chiave = kChiavi[dimensione % 6];
    if (chiave.empty())
        return 0;
    const std::string scritto = cImpostazioniIni::ConValore(testo, "ORV1", chiave, valore);
    if (cImpostazioniIni::Valore(scritto, "ORV1", chiave) != valore)
        __builtin_trap();
    for (const char* altra : kChiavi)
        if (*altra && altra != chiave
            && cImpostazioniIni::Valore(scritto, "ORV1", altra) != cImpostazioniIni::Valore(testo, "ORV1", altra))
            __builtin_trap();
    return 0;
}
