#include "generator/ucsConferma.h"

namespace lastrafo {

ucsConferma::ucsConferma(QWidget* parent)
    : ucsPasso(parent)
{
    AggiungiTitolo("Label2", "Clicca su \"Avanti\" per creare il documento!");
    AggiungiCorpo(
        "Label1", "Sono state raccolte tutte le informazioni necessarie per generare l'elenco dei quesiti.", 1170, 630);
    AggiungiCorpo("Label3", "Verrà creato un documento Word, che potrai stampare, inviare, registrare su disco, ecc...",
        1920, 630);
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
