#pragma once

// A small bank with its statistics file and usage log whose progress figures
// were worked out by hand (see the comments), shared by the tests of the
// figures, of "tessalio-banca progress" and of the window, so that all three
// are held to the same numbers. Today is 12/12/2026, the stand-in clock's date.

#include "TempDir.h"

#include "stats/cRecordBase.h"

#include <string>

namespace andamento {

inline constexpr const char* kBanca = "andamento.dat";
inline constexpr const char* kLog = "andamento.log";
inline constexpr const char* kStatistiche = "andamento.dat.rec";

// Topics 1 to 3; question 3 is annulled. "Attualit\xE0" is Windows-1252.
inline std::string TestoBanca()
{
    return "AM:Diritto\r\n"
           "AM:Informatica\r\n"
           "AM:Attualit\xE0\r\n"
           "QI:101,1,1,1\r\n"
           "QI:102,1,2,1\r\n"
           "QI:103,1,9,1\r\n"
           "QI:104,2,1,2\r\n"
           "QI:105,2,3,2\r\n"
           "QI:106,3,1,3\r\n";
}

// Oldest first, with days:       answers right questions tests
//   2026-11-01                         2     1         2     1
//   2026-12-05                         0     0         0     1
//   2026-12-10 (q1 twice, q3 annulled) 4     3         3     1
//   2026-12-11                         2     0         2     0
//   2026-12-12                         1     1         1     1
// and four damaged lines: a code outside the bank, a line cut short, a stray
// line and a date that does not exist.
inline std::string TestoLog()
{
    return "DOM:01/11/2026 18:30|0|andamento.dat|0|30|False|True|0|0|1\r\n"
           "DOM:01/11/2026 18:31:02|4|0\r\n"
           "DOM:01/11/2026 18:31:40|5|1\r\n"
           "DOM:05/12/2026 09:00|2|andamento.dat|1|50|True|False|0|0|1\r\n"
           "DOM:10/12/2026 21:00|0|andamento.dat|0|30|False|True|0|0|1\r\n"
           "DOM:10/12/2026 21:00:10|1|0\r\n"
           "DOM:10/12/2026 21:00:20|2|1\r\n"
           "DOM:10/12/2026 21:00:30|1|1\r\n"
           "DOM:10/12/2026 21:00:40|3|1\r\n"
           "DOM:11/12/2026 07:15:00|5|0\r\n"
           "DOM:11/12/2026 07:15:09|2|0\r\n"
           "DOM:12/12/2026 21:40:00|7|1\r\n"
           "DOM:12/12/2026 21:41:00|2|\r\n"
           "una riga estranea\r\n"
           "DOM:32/12/2026 10:00:00|1|1\r\n"
           "DOM:12/12/2026 21:45|0|andamento.dat|0|30|False|True|0|0|1\r\n"
           "DOM:12/12/2026 21:45:30|1|1\r\n";
}

// Seen: q1, q2, q3 (annulled), q5. Marked wrong: q2, q3 (annulled), q5.
inline void ScriviStatistiche(const std::string& percorso)
{
    const auto record = [](int32_t visualizzate, int32_t esito) {
        cRecordSpec r;
        r.nVisualizzate = visualizzate;
        r.bnUltimoEsito = esito;
        return r;
    };
    cRecordBase store;
    if (!store.CreateNew(percorso))
        return;
    store.WriteRecord(1, record(3, 1));
    store.WriteRecord(2, record(1, 2));
    store.WriteRecord(3, record(2, 2));
    store.WriteRecord(4, record(0, 0));
    store.WriteRecord(5, record(2, 2));
    store.WriteRecord(6, record(0, 0));
}

inline void Scrivi(const TempDir& cartella)
{
    cartella.Scrivi(kBanca, TestoBanca());
    cartella.Scrivi(kLog, TestoLog());
    ScriviStatistiche(cartella.File(kStatistiche));
}

// A second bank whose questions each fall in one part of a topic's partition,
// with the cases where the statistics file and the log disagree:
//   Uno: q1 answered wrong then right, still marked     -> right at the last answer
//        q2 answered right then wrong, marked           -> wrong at the last answer
//        q3 statistics reset, the log kept a right one  -> right at the last answer
//        q4 statistics reset, the log kept a wrong one  -> wrong at the last answer
//   Due: q5 shown, not in the log                      -> seen without log
//        q6 shown and marked, not in the log            -> seen without log
//        q7 neither                                      -> never seen
//        q8 annulled, though answered                    -> left out
namespace partizione {

inline constexpr const char* kBanca = "partizione.dat";
inline constexpr const char* kLog = "partizione.log";
inline constexpr const char* kStatistiche = "partizione.dat.rec";

inline void Scrivi(const TempDir& cartella)
{
    cartella.Scrivi(kBanca,
        "AM:Uno\r\nAM:Due\r\n"
        "QI:1,1,1,1\r\nQI:2,1,1,1\r\nQI:3,1,1,1\r\nQI:4,1,1,1\r\n"
        "QI:5,2,1,1\r\nQI:6,2,1,1\r\nQI:7,2,1,1\r\nQI:8,2,9,1\r\n");
    cartella.Scrivi(kLog,
        "DOM:10/12/2026 10:00:00|1|0\r\n"
        "DOM:10/12/2026 10:00:10|2|1\r\n"
        "DOM:10/12/2026 10:00:20|3|1\r\n"
        "DOM:10/12/2026 10:00:30|4|0\r\n"
        "DOM:10/12/2026 10:00:40|8|1\r\n"
        "DOM:12/12/2026 10:00:00|1|1\r\n"
        "DOM:12/12/2026 10:00:10|2|0\r\n");
    const auto record = [](int32_t visualizzate, int32_t esito) {
        cRecordSpec r;
        r.nVisualizzate = visualizzate;
        r.bnUltimoEsito = esito;
        return r;
    };
    cRecordBase store;
    if (!store.CreateNew(cartella.File(kStatistiche)))
        return;
    store.WriteRecord(1, record(2, 2));
    store.WriteRecord(2, record(2, 2));
    store.WriteRecord(3, record(0, 0));
    store.WriteRecord(4, record(0, 0));
    store.WriteRecord(5, record(1, 1));
    store.WriteRecord(6, record(1, 2));
    store.WriteRecord(7, record(0, 0));
    store.WriteRecord(8, record(1, 1));
}

} // namespace partizione

} // namespace andamento
