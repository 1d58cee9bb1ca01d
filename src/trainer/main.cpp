#include "platform/QtPiattaforma.h"
#include "trainer/QtMain.h"

#include <QApplication>
#include <QStringList>

#include <csignal>
#include <optional>
#include <string>

int main(int argc, char** argv)
{
    // Past a limit on file sizes (ulimit -f) a write fails as on a full disk,
    // and is reported so, instead of the signal killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tessalio"));
    QApplication::setApplicationName(QStringLiteral("Tessalio"));
    InstallaPiattaformaQt();
    // "--simulazione CODE" (or "--simulazione=CODE") goes straight to that competition's exam;
    // "--simulazione" alone to the exam of the competition chosen last.
    const QStringList argomenti = QApplication::arguments();
    std::optional<std::string> simulazione;
    for (qsizetype i = 1; i < argomenti.size(); ++i) {
        if (argomenti[i] == QStringLiteral("--simulazione"))
            simulazione = i + 1 < argomenti.size() && !argomenti[i + 1].startsWith(QLatin1Char('-'))
                ? argomenti[++i].toStdString()
                : std::string();
        else if (argomenti[i].startsWith(QStringLiteral("--simulazione=")))
            simulazione = argomenti[i].mid(14).toStdString();
    }
    if (simulazione)
        MainSimulazione(*simulazione);
    else
        Main();
    return QApplication::exec();
}
