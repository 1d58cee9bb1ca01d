// The GIFT reader (with its HTML texts), then the bank writer.

#include "FuzzImporta.h"

#include "import/LettoreGift.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string_view byte(reinterpret_cast<const char*>(dati), dimensione);
    ControllaBancaImportata(importa::LeggiGift(byte));
    ControllaHtmlRidotto(byte);
    return 0;
}
