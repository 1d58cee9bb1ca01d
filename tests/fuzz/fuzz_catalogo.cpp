// The catalogue of the user's competitions: any bytes. What the reader offers
// must be sound (the bank <CODE>.dat, unique codes), and writing it back must
// read again as the same entries, damaged ones included, with no new complaint.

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
        if (voce.NomeFile != cCatalogoConcorsi::NomeBanca(voce.Codice) || voce.Descrizione.empty())
            __builtin_trap();
        if (catalogo.ControllaCodice(voce.Codice).empty()) // its own code is taken, by itself
            __builtin_trap();
    }
    cCatalogoConcorsi riletto(cartella);
    riletto.Interpreta(catalogo.Testo());
    // Damaged sections come back as they were, each with its one complaint.
    if (riletto.Problemi().size() != riletto.Danneggiate().size() || riletto.Voci().size() != catalogo.Voci().size()
        || riletto.Danneggiate().size() != catalogo.Danneggiate().size())
        __builtin_trap();
    for (size_t i = 0; i < riletto.Voci().size(); ++i)
        if (!Uguali(riletto.Voci()[i], catalogo.Voci()[i]))
            __builtin_trap();
    for (size_t i = 0; i < riletto.Danneggiate().size(); ++i)
        if (!Uguali(riletto.Danneggiate()[i], catalogo.Danneggiate()[i]))
            __builtin_trap();
    return 0;
}
