#include "platform/QtDocumentOpener.h"

#include "platform/QtTesto.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>

namespace {

constexpr int kAttesaMs = 10000;

// The desktop entry of the default application for `tipo`; empty when there
// is none or xdg-mime cannot tell.
QString ApplicazionePredefinita(const QString& tipo)
{
    QProcess xdgMime;
    xdgMime.start(QStringLiteral("xdg-mime"), { QStringLiteral("query"), QStringLiteral("default"), tipo });
    if (!xdgMime.waitForFinished(kAttesaMs)) {
        xdgMime.kill();
        xdgMime.waitForFinished(kAttesaMs);
        return {};
    }
    if (xdgMime.exitStatus() != QProcess::NormalExit || xdgMime.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(xdgMime.readAllStandardOutput()).trimmed();
}

} // namespace

bool QtDocumentOpener::Apri(const std::string& percorso)
{
    // An absolute path never starts with "-", so xdg-open cannot take it for
    // one of its options.
    const QFileInfo file(DaUtf8(percorso));
    if (!file.isFile())
        return false;
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(file, QMimeDatabase::MatchExtension);
    if (ApplicazionePredefinita(tipo.name()).isEmpty())
        return false;
    return QProcess::startDetached(QStringLiteral("xdg-open"), { file.absoluteFilePath() });
}

bool QtDocumentOpener::HaApplicazionePer(const std::string& estensione)
{
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(
        QStringLiteral("documento") + DaUtf8(estensione), QMimeDatabase::MatchExtension);
    return tipo.isValid() && !tipo.isDefault() && !ApplicazionePredefinita(tipo.name()).isEmpty();
}
