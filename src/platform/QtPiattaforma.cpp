#include "platform/QtPiattaforma.h"

#include "platform/Piattaforma.h"
#include "platform/QtBusyPointer.h"
#include "platform/QtFileDialog.h"
#include "platform/QtMessageBox.h"
#include "platform/QtProgramLauncher.h"
#include "platform/QtSettings.h"

void InstallaPiattaformaQt()
{
    // Made once and kept for the whole run: the registry holds plain pointers.
    static QtMessageBox messageBox;
    static QtFileDialog fileDialog;
    static QtSettings settings;
    static QtProgramLauncher launcher;
    static QtBusyPointer pointer;
    piattaforma::Installa(&messageBox);
    piattaforma::Installa(&fileDialog);
    piattaforma::Installa(&settings);
    piattaforma::Installa(&launcher);
    piattaforma::Installa(&pointer);
}
