#pragma once

// Synthetic usage-log lines, as the trainer writes them, for the benchmarks.

#include "stats/cLogUso.h"

#include <cstdint>
#include <cstdio>
#include <random>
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

// A usage log as the trainer writes it: `risposte` answers spread evenly over
// the `giorni` days up to `oggi`, to codes 1 to `quesiti`, seven in ten right,
// with a test line (order `ordine`, bank `nomeBanca`) every fifty answers.
template <class Generatore>
std::string LogSintetico(int32_t oggi, int32_t giorni, int32_t risposte, int32_t quesiti, const std::string& nomeBanca,
    int ordine, Generatore& generatore)
{
    std::string log;
    log.reserve(static_cast<size_t>(risposte) * 32);
    std::uniform_int_distribution<int32_t> codice(1, quesiti);
    std::uniform_int_distribution<int32_t> esito(0, 99);
    const std::string test = "|0|" + nomeBanca + "|" + std::to_string(ordine) + "|50|False|True|0|0|1\r\n";
    for (int32_t i = 0; i < risposte; ++i) {
        const int32_t giorno = oggi - giorni + 1 + static_cast<int32_t>(int64_t(i) * giorni / risposte);
        const int32_t secondi = 8 * 3600 + (i % 2500) * 20;
        if (i % 50 == 0)
            log += "DOM:" + DataLog(giorno, secondi).substr(0, 16) + test;
        log += "DOM:" + DataLog(giorno, secondi) + "|" + std::to_string(codice(generatore)) + "|"
            + (esito(generatore) < 70 ? "1" : "0") + "\r\n";
    }
    return log;
}

} // namespace misura
