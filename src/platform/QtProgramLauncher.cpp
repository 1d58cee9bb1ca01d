/*
 * Converts the UTF-8 program name and each argument to QString, then starts the program detached,
 * returning whether QProcess could start it.
 */
#include "platform/QtProgramLauncher.h"

#include "platform/QtTesto.h"

#include <QProcess>
#include <QStringList>

bool QtProgramLauncher::Avvia(const std::string& programma, const std::vector<std::string>& argomenti)
{
    QStringList lista;
    lista.reserve(static_cast<qsizetype>(argomenti.size()));
    for (const auto& a : argomenti)
        lista << DaUtf8(a);
    return QProcess::startDetached(DaUtf8(programma), lista);
}
