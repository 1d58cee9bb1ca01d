/*
 * Both constructors hand cImpostazioniIni a file path and the edition's group; the default takes
 * PercorsoUtente().
 */
#include "platform/QtSettings.h"

#include "platform/NomiImpostazioni.h"

QtSettings::QtSettings()
    : cImpostazioniIni(PercorsoUtente(), impostazioni::kGruppo)
{
}

QtSettings::QtSettings(const QString& file)
    : cImpostazioniIni(file.toStdString(), impostazioni::kGruppo)
{
}
