#pragma once

#include "model/Esito.h"
#include "stats/cLogUso.h"
#include "stats/cRecordSpec.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class cDocumento;

// How the preparation on one bank went over time, from its usage log and its
// statistics file: the figures behind "tessalio-banca progress" and the window
// "Andamento della preparazione", so that both show the same numbers.

struct GiornoAndamento {
    int32_t giorno = 0; // days since 1 January 1970
    int64_t risposte = 0;
    int64_t esatte = 0;
    int64_t quesiti = 0; // distinct questions answered that day
    int64_t test = 0; // tests built that day
};

// Every question of a topic in exactly one of four parts, so that the parts add
// up to the topic's questions: the log says more than the statistics file where
// both know a question, since the statistics can be reset while the log stays.
struct PilaArgomento {
    int32_t esatteUltima = 0; // its last answer in the log right
    int32_t errateUltima = 0; // its last answer in the log wrong
    int32_t vistiSenzaLog = 0; // absent from the log, shown by the statistics file
    int32_t maiVisti = 0; // absent from both
};

struct ArgomentoAndamento {
    std::string nome; // Windows-1252, as in the bank
    int32_t quesiti = 0; // annulled questions left out, here and below
    int32_t visti = 0; // shown at least once, by the statistics file
    int32_t esatteUltima = 0; // last answer in the log right
    int32_t marcati = 0; // marked wrong in the statistics file, whatever the log says
    int32_t maiVisti = 0; // never shown, by the statistics file
    PilaArgomento pila;
};

struct PeriodoAndamento {
    int64_t risposte = 0;
    int64_t esatte = 0;
};

struct Andamento {
    std::vector<GiornoAndamento> giorni; // days with any activity, oldest first
    std::vector<ArgomentoAndamento> argomenti; // bank order
    int32_t giorniConRisposte = 0;
    // Consecutive days with answers up to today; a day not yet worked keeps
    // yesterday's run alive until it is over.
    int32_t serie = 0;
    PeriodoAndamento ultimi7; // today and the six days before
    PeriodoAndamento ultimi30;
    PeriodoAndamento tutti;
    int64_t righeScartate = 0;
};

// The figures of a bank already in memory over a log in memory. `record` holds
// the statistics of questions 1, 2, ... (missing ones count as all zero);
// `oggi` is today as days since 1 January 1970.
// A log whose days go back is read again to count each day's questions, over
// one bit per question and day in at most `memoriaGiorni` bytes at a time (a
// window of days per reading; the tests make it small).
inline constexpr size_t kMemoriaGiorni = size_t(32) << 20;
Andamento CalcolaAndamento(const cDocumento& banca, const std::vector<cRecordSpec>& record, std::string_view log,
    int32_t oggi, size_t memoriaGiorni = kMemoriaGiorni);

// Reads the bank, its statistics file (a missing one is all zero) and its log (a
// missing one is an empty history), then computes. The log is read as a stream
// and only the state of each day and of each question is kept, so its length
// does not matter. Fails on a bank that cannot be read or holds no question, or
// a file that is there but cannot be read.
Esito CaricaAndamento(const std::string& percorsoBanca, const std::string& percorsoStatistiche,
    const std::string& percorsoLog, int32_t oggi, Andamento& andamento);
// The same over a bank already loaded from `percorsoBanca` (named in the
// messages). Each answer of the log's first reading also goes to `risposta`
// when given, so that a caller who needs the answers too (the review) reads the
// bank and the log only once.
Esito CaricaAndamento(const cDocumento& banca, const std::string& percorsoBanca, const std::string& percorsoStatistiche,
    const std::string& percorsoLog, int32_t oggi, Andamento& andamento,
    const std::function<void(const cLogUso::Risposta&)>& risposta = {});

// Today, from the platform clock, in the log's own form; a clock text that does
// not parse falls back to the system's local date.
int32_t OggiAndamento();

// 9999-12-31, the last day a date of four-digit year can name.
constexpr int32_t kUltimoGiornoScrivibile = 2932896;

// "2026-12-13". A day past 9999-12-31 (a due date hundreds of years after a far
// today) is written as 9999-12-31, so that what is printed always reads back.
std::string DataIso(int32_t giorno);
