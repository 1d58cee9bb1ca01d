/*
 * Shows the confirmation step: a title and two body lines, the second rewritten on every Enter to
 * name the document kind the options step chose.
 */
#include "generator/ucsConferma.h"

#include "generator/ModGlobalLF.h"
#include "platform/QtTesto.h"

#include <QLabel>

namespace lastrafo {

ucsConferma::ucsConferma(QWidget* parent)
    : ucsPasso(parent)
{
    AggiungiTitolo("Label2", "Clicca su \"Avanti\" per creare il documento!");
    AggiungiCorpo(
        "Label1", "Sono state raccolte tutte le informazioni necessarie per generare l'elenco dei quesiti.", 1170, 630);
    Label3 = AggiungiCorpo("Label3", "", 1920, 630);
    // Called here too, so the label has text before the first visit.
    Enter();
}

void ucsConferma::Enter()
{
    // An unset Documento compares unequal to Pdf, so it reads as Word.
    const bool pdf = ModGlobalLF::ImpostazioniStampa.Documento == TipoDocumento::Pdf;
    Label3->setText(DaUtf8(std::string("Verrà creato un documento ") + (pdf ? "PDF" : "Word")
        + ", che potrai stampare, inviare, registrare su disco, ecc..."));
}

std::string ucsConferma::AHeader() const
{
    return "Clicca su Avanti!";
}

std::string ucsConferma::ADescription() const
{
    return "Tutto è pronto per la generazione del documento";
}

} // namespace lastrafo
