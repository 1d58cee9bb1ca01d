// The CSV/TSV reader and the table's column recognition, then the bank writer.

#include "FuzzImporta.h"

#include "import/Tabella.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string_view byte(reinterpret_cast<const char*>(dati), dimensione);
    const auto tabella = importa::LeggiCsv(byte);
    ControllaBancaImportata(importa::QuesitiDaTabella(tabella, {}));
    ControllaBancaImportata(
        importa::QuesitiDaTabella(tabella, { "n", "question", "a", "b", "c", "d", "correct", "topic" }));
    return 0;
}
