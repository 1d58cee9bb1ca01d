#pragma once

#include "platform/cImpostazioniIni.h"

#include <QString>

// The per-user settings of the programs with windows: the INI file of
// organisation and application "Tessalio", every key in the group of the
// edition ("ORV1"), read and written by cImpostazioniIni.
class QtSettings : public cImpostazioniIni {
public:
    // The user's own file (~/.config/Tessalio/Tessalio.ini on Linux).
    QtSettings();
    // A file of the caller's choice; tests point it at a temporary folder.
    explicit QtSettings(const QString& file);
};
