#include "generator/ModGlobalLF.h"
#include "generator/frmMain.h"
#include "model/Numeri.h"
#include "platform/Piattaforma.h"
#include "platform/QtDocumentOpener.h"
#include "platform/QtPiattaforma.h"

#include <QApplication>
#include <csignal>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Past a limit on file sizes (ulimit -f) a write fails as on a full disk,
    // and is reported so, instead of the signal killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    const std::string riga = ModGlobalLF::RigaDiComando(std::vector<std::string>(argv + 1, argv + argc));
    if (TogliSpazi(riga).empty())
        return 0;

    // The toolkit sees none of the arguments: they are a path, never its options.
    int argcQt = 1;
    QApplication app(argcQt, argv);
    QApplication::setOrganizationName(QStringLiteral("Tessalio"));
    QApplication::setApplicationName(QStringLiteral("Lastrafo"));
    InstallaPiattaformaQt();
    QtDocumentOpener apriDocumenti;
    piattaforma::Installa(&apriDocumenti);

    lastrafo::frmMain* finestra = lastrafo::frmMain::Avvia(riga);
    if (!finestra)
        return 0;
    finestra->show();
    const int esito = QApplication::exec();
    // The builder goes while the toolkit is still there.
    ModGlobalLF::Generatore.reset();
    return esito;
}
