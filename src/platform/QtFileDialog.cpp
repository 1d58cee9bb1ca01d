/*
 * Shows Qt open and save dialogs over the active window, with filters turned from the "|" form
 * into Qt's. FiltroQt pairs description and pattern parts into ";;"-separated entries. Both
 * dialogs return the chosen path as UTF-8, or nothing when cancelled or empty.
 */
#include "platform/QtFileDialog.h"

#include "platform/QtTesto.h"

#include <QApplication>
#include <QFileDialog>
#include <QStringList>

QString QtFileDialog::FiltroQt(const std::string& filtro)
{
    const QStringList parti = DaUtf8(filtro).split(QLatin1Char('|'));
    QStringList voci;
    // Takes parts two at a time; the empty part after the final "|" has no partner and is dropped.
    // "Dati|*.a;*.b|" becomes "Dati (*.a *.b)".
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
        const QString descrizione = parti[i].trimmed();
        const QString modelli = parti[i + 1].trimmed().replace(QLatin1Char(';'), QLatin1Char(' '));
        if (descrizione.isEmpty() && modelli.isEmpty())
            continue;
        // A description that already shows its patterns, as in "Testo (*.txt)", is kept as written
        // so they are not repeated.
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
    QFileDialog dialogo(QApplication::activeWindow(), DaUtf8(titolo), QString(), FiltroQt(filtro));
    dialogo.setAcceptMode(QFileDialog::AcceptSave);
    dialogo.setFileMode(QFileDialog::AnyFile);
    // A name typed without extension gets the filter's, before the dialog asks
    // whether to replace a file of that name.
    const QStringList parti = DaUtf8(filtro).split(QLatin1Char('|'));
    if (parti.size() > 1) {
        // Only the first pattern of the first entry counts: "*.txt;*.log" gives the suffix "txt",
        // while "*.*" gives none.
        const QString modello = parti[1].section(QLatin1Char(';'), 0, 0).trimmed();
        if (modello.startsWith(QStringLiteral("*.")) && !modello.mid(2).contains(QLatin1Char('*')))
            dialogo.setDefaultSuffix(modello.mid(2));
    }
    // Runs the dialog modally; a cancel or no selection returns no value.
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    const QString nome = dialogo.selectedFiles().constFirst();
    if (nome.isEmpty())
        return std::nullopt;
    return AUtf8(nome);
}
