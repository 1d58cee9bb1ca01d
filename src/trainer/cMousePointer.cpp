/*
 * Shows a pointer through the platform's busy-pointer control and, when destroyed, restores the
 * one read before the latest SetPointer() call.
 */
#include "trainer/cMousePointer.h"

#include "platform/Piattaforma.h"

cMousePointer::~cMousePointer()
{
    if (salvato_ >= 0)
        piattaforma::BusyPointer().Imposta(salvato_);
}

int16_t cMousePointer::Pointer() const
{
    return static_cast<int16_t>(piattaforma::BusyPointer().Attuale());
}

void cMousePointer::SetPointer(int16_t codice)
{
    salvato_ = Pointer();
    piattaforma::BusyPointer().Imposta(codice);
}
