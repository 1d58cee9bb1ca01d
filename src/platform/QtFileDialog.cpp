#include "platform/QtFileDialog.h"

#include "platform/QtTesto.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

QString QtFileDialog::FiltroQt(const std::string& filtro)
{
    const QStringList parti = DaUtf8(filtro).split(QLatin1Char('|'));
    QStringList voci;
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
        const QString descrizione = parti[i].trimmed();
        const QString modelli = parti[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        if (descrizione.isEmpty() && modelli.isEmpty())
            continue;
        if (descrizione.contains(QLatin1Char('(')) && descrizione.contains(modelli))
            voci << descrizione;
        else
            voci << QStringLiteral("%1 (%2)").arg(descrizione, modelli);
    }
    return voci.join(QStringLiteral(";;"));
}

std::optional<std::string> QtFileDialog::ApriFile(const std::string& titolo, const std::string& filtro)
{
    const QString nome
        = QFileDialog::getOpenFileName(QApplication::activeWindow(), DaUtf8(titolo), QString(), FiltroQt(filtro));
    if (nome.isEmpty())
        return std::nullopt;
    return AUtf8(nome);
}

std::optional<std::string> QtFileDialog::SalvaFile(const std::string& titolo, const std::string& filtro)
{
    const QString nome
        = QFileDialog::getSaveFileName(QApplication::activeWindow(), DaUtf8(titolo), QString(), FiltroQt(filtro));
    if (nome.isEmpty())
        return std::nullopt;
    return AUtf8(nome);
}
