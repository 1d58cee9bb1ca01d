#include "platform/QtSettings.h"

#include "platform/NomiImpostazioni.h"
#include "platform/QtTesto.h"

#include <QSettings>
#include <QStringList>

using impostazioni::kApplicazione;
using impostazioni::kGruppo;
using impostazioni::kOrganizzazione;

QtSettings::QtSettings()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
        QString::fromLatin1(kOrganizzazione), QString::fromLatin1(kApplicazione)))
{
    Prepara();
}

QtSettings::QtSettings(const QString& file)
    : settings_(std::make_unique<QSettings>(file, QSettings::IniFormat))
{
    Prepara();
}

QtSettings::~QtSettings() = default;

void QtSettings::Prepara()
{
    // A file Qt cannot parse keeps its keys away from the program: the controls
    // then start from their defaults. The first write replaces it.
    danneggiato_ = settings_->status() == QSettings::FormatError;
    settings_->beginGroup(QString::fromLatin1(kGruppo));
}

std::string QtSettings::Leggi(const std::string& chiave, const std::string& predefinito)
{
    if (danneggiato_)
        return predefinito;
    const QVariant valore = settings_->value(DaUtf8(chiave));
    if (!valore.isValid())
        return predefinito;
    // An unquoted value with commas, as a hand-edited file may hold, comes back as a list.
    if (valore.typeId() == QMetaType::QStringList)
        return AUtf8(valore.toStringList().join(QStringLiteral(", ")));
    if (!valore.canConvert<QString>())
        return predefinito;
    return AUtf8(valore.toString());
}

void QtSettings::Scrivi(const std::string& chiave, const std::string& valore)
{
    settings_->setValue(DaUtf8(chiave), DaUtf8(valore));
    // Written at once, so a later crash loses no choice already made. A file
    // that cannot be written loses the value silently, as the trainer wants.
    settings_->sync();
    if (settings_->status() == QSettings::NoError)
        danneggiato_ = false;
}
