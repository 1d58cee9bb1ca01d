// The Aiken reader, then the bank writer.

#include "FuzzImporta.h"

#include "import/LettoreAiken.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    ControllaBancaImportata(importa::LeggiAiken(std::string_view(reinterpret_cast<const char*>(dati), dimensione)));
    return 0;
}
