/*
 * Shows the welcome as a step with a fixed title and body text and no input.
 */
#include "generator/ucsIntro.h"

#include "generator/ModGlobalLF.h"

namespace lastrafo {

ucsIntro::ucsIntro(QWidget* parent)
    : ucsPasso(parent)
{
    AggiungiTitolo("Label2", "Benvenuto in Lastrafo!");
    AggiungiCorpo("Label1",
        "Lastrafo è lo strumento sviluppato da Tessalio che ti permette di creare e stampare i tuoi quiz "
        "in ordine sempre casuale, per esercitarti anche senza PC.",
        1170, 1155);
}

std::string ucsIntro::AHeader() const
{
    return "Introduzione";
}

std::string ucsIntro::ADescription() const
{
    // The description is built from ModGlobalLF::kNomeProgramma.
    return std::string("Benvenuto in ") + ModGlobalLF::kNomeProgramma + "!";
}

} // namespace lastrafo
