#pragma once

// The date and time of a synthetic usage-log line, as the trainer writes them.

#include "stats/cLogUso.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace misura {

// "dd/mm/yyyy hh:mm:ss" of day `giorno` (the log's day numbers) at `secondi` past midnight.
inline std::string DataLog(int32_t giorno, int32_t secondi)
{
    int32_t anno = 0, mese = 0, g = 0;
    cLogUso::DataDaGiorno(giorno, anno, mese, g);
    char testo[32];
    std::snprintf(testo, sizeof testo, "%02d/%02d/%04d %02d:%02d:%02d", g, mese, anno, secondi / 3600,
        secondi / 60 % 60, secondi % 60);
    return testo;
}

} // namespace misura
