// The codec: any stored text decodes; any plain text survives a round trip.

#include "model/ModEncoding.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string testo(reinterpret_cast<const char*>(dati), dimensione);
    const std::string decodificato = DecodificaTesto(testo);
    if (decodificato.size() % 3 != 0)
        __builtin_trap();
    for (bool trattini : {false, true}) {
        const std::string ritorno = DecodificaTesto(CodificaTesto(testo, trattini));
        if (ritorno.compare(0, testo.size(), testo) != 0 || ritorno.size() - testo.size() > 2)
            __builtin_trap();
    }
    return 0;
}
