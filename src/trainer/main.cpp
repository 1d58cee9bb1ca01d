#include "platform/QtPiattaforma.h"
#include "trainer/QtMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Tessalio"));
    QApplication::setApplicationName(QStringLiteral("Tessalio"));
    InstallaPiattaformaQt();
    Main();
    return QApplication::exec();
}
