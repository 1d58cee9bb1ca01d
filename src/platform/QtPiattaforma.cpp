#include "platform/QtPiattaforma.h"

#include "platform/Piattaforma.h"
#include "platform/QtBusyPointer.h"
#include "platform/QtFileDialog.h"
#include "platform/QtMessageBox.h"
#include "platform/QtProgramLauncher.h"
#include "platform/QtSettings.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool InstallaTraduzioniQt()
{
    static QTranslator traduzione; // lives as long as the application uses it
    if (!traduzione.isEmpty())
        return true;
    if (!traduzione.load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false; // the dialogs keep Qt's English texts
    return QCoreApplication::installTranslator(&traduzione);
}

void InstallaPiattaformaQt()
{
    (void)InstallaTraduzioniQt(); // without them the programs work as well, in part in English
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
    // A settings file that cannot be used (a FIFO, a folder, unreadable) is
    // left alone: the run goes on with the defaults, and the user is told once.
    if (!settings.Problema().empty())
        (void)piattaforma::MessageBox().Mostra(
            "Il " + settings.Problema().substr(3)
                + ": valgono le impostazioni predefinite e le scelte fatte non vengono salvate.",
            "Attenzione!", piattaforma::Icona::Avviso);
}
