#pragma once

#include "platform/ISettings.h"

#include <QString>
#include <memory>

class QSettings;

// The per-user settings as an INI file: organisation and application
// "Tessalio", every key in the group of the edition ("ORV1").
class QtSettings : public piattaforma::ISettings {
public:
    // The user's own file (~/.config/Tessalio/Tessalio.ini on Linux).
    QtSettings();
    // A file of the caller's choice; tests point it at a temporary folder.
    explicit QtSettings(const QString& file);
    ~QtSettings() override;

    std::string Leggi(const std::string& chiave, const std::string& predefinito) override;
    void Scrivi(const std::string& chiave, const std::string& valore) override;

    // True when the file could not be read as INI text: every key reads as its default.
    bool Danneggiato() const { return danneggiato_; }

private:
    void Prepara();

    std::unique_ptr<QSettings> settings_;
    bool danneggiato_ = false;
};
