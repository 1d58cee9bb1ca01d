// The catalogue of the user's competitions: any bytes. What the reader keeps
// must be sound (a bank file name inside the folder, unique codes), and writing
// it back must read again as the same entries without a complaint.

#include "FuzzFile.h"

#include "trainer/cCatalogoConcorsi.h"

#include <filesystem>

namespace {

bool Uguali(const cVoceCatalogo& a, const cVoceCatalogo& b)
{
    return a.Codice == b.Codice && a.Descrizione == b.Descrizione && a.NomeFile == b.NomeFile
        && a.DomandeEsame == b.DomandeEsame && a.MinutiEsame == b.MinutiEsame;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string cartella = CartellaFuzz() + "/banche";
    std::filesystem::create_directories(cartella);
    (void)ScriviFileFuzz("banche/concorsi.ini", dati, dimensione);
    cCatalogoConcorsi catalogo(cartella);
    if (!catalogo.Carica())
        __builtin_trap();
    for (const auto& voce : catalogo.Voci()) {
        if (voce.NomeFile.find('/') != std::string::npos || voce.NomeFile == ".." || voce.Descrizione.empty())
            __builtin_trap();
        if (catalogo.ControllaCodice(voce.Codice).empty()) // its own code is taken, by itself
            __builtin_trap();
    }
    cCatalogoConcorsi riletto(cartella);
    riletto.Interpreta(catalogo.Testo());
    if (!riletto.Problemi().empty() || riletto.Voci().size() != catalogo.Voci().size())
        __builtin_trap();
    for (size_t i = 0; i < riletto.Voci().size(); ++i)
        if (!Uguali(riletto.Voci()[i], catalogo.Voci()[i]))
            __builtin_trap();
    return 0;
}
