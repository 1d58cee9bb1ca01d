#include "generator/ucsFine.h"

#include "generator/CLastrafo.h"
#include "generator/ModGlobalLF.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"

#include <QLabel>

namespace lastrafo {

ucsFine::ucsFine(QWidget* parent)
    : ucsPasso(parent)
{
    AggiungiTitolo("Label2", "Operazione conclusa!");
    AggiungiCorpo("Label1", "Clicca su \"Fine\" per uscire dal programma.", 1170, 315);
    lbPercorso = AggiungiCorpo("lbPercorso", "", 1650, 1500);
    lbPercorso->setFont(Carattere("Arial", 9));
    lbPercorso->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbPercorso->hide();
}

std::string ucsFine::AHeader() const
{
    return "Fine operazione";
}

std::string ucsFine::ADescription() const
{
    return "Arrivederci al prossimo documento!";
}

void ucsFine::Enter()
{
    const std::string percorso = ModGlobalLF::Generatore ? ModGlobalLF::Generatore->PercorsoDocumento() : std::string();
    lbPercorso->setText(DaUtf8("Il documento è stato salvato in:\n") + DaUtf8(percorso));
    lbPercorso->setVisible(!percorso.empty());
    // The desktop has just opened the document in its own window; a failure to
    // take the focus back costs nothing.
    window()->activateWindow();
}

} // namespace lastrafo
