/*
 * Tests of the usage-log reader `cLogUso` and of the progress figures built from a bank, its
 * statistics file and its log. The first tests feed single lines, whole texts and files to
 * `cLogUso` and check how each line is classed, which fields come out, and the day arithmetic it
 * relies on. `AndamentoFixture` writes a known bank, statistics file and log into a fresh folder,
 * then checks `CaricaAndamento` against counts made by hand: for several "today" values, for
 * missing, unreadable, short, read-only or huge files, and for a clock put back. The last tests
 * run `banca::Progress` and `banca::Esegui` on the same files and compare their JSON and text
 * output, exit codes and error messages.
 */
#include "AndamentoProva.h"
#include "Comandi.h"
#include "FakePiattaforma.h"
#include "Progress.h"
#include "TempDir.h"

#include "model/cDocumento.h"
#include "stats/ModAndamento.h"
#include "stats/cLogUso.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <random>
#include <sstream>

namespace {

using Tipo = cLogUso::TipoRiga;

// Day number of a date, with 1970-01-01 as day 0, as `Calendario` checks.
int32_t Giorno(int32_t anno, int32_t mese, int32_t giorno)
{
    return cLogUso::GiornoDaData(anno, mese, giorno);
}

// Each case is one line and the type the reader must give it. Every log is built as `cLogUso(10)`,
// so codes 0 and 11 fall outside it and are discarded like malformed lines.
TEST(LogUso, OgniRigaSecondoISuoiCampi)
{
    struct Caso {
        const char* riga;
        Tipo tipo;
    };
    const Caso casi[] = {
        // answers: date and time as the trainer writes them, code, outcome
        { "DOM:12/12/2026 21:49:52|1|1", Tipo::Risposta },
        { "DOM:12/12/2026 21:49:52|10|0", Tipo::Risposta },
        { "DOM:1/2/2026 9:05|3|1", Tipo::Risposta },
        { "DOM:29/02/2028 00:00:00|3|1", Tipo::Risposta },
        { "DOM:12/12/2026 9:05|3|1", Tipo::Risposta },
        { "DOM:12/12/2026 09:05:07|0003|1", Tipo::Risposta },
        { "DOM:12/12/2026 23:59:59|10|0", Tipo::Risposta },
        // tests built: the ten fields of the parameter line
        { "DOM:12/12/2026 21:49|2|gui_banca.dat|3|0|False|True|0|0|5", Tipo::Test },
        { "DOM:12/12/2026 21:49|0|prova.dat|7|3|true|0|-1|45|1", Tipo::Test },
        { "DOM:12/12/2026 21:49|0||7|3|True|False|0|0|1", Tipo::Test },
        // cut short, or fields missing or added
        { "DOM:12/12/2026 21:49:52|1|", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52|1", Tipo::Scartata },
        { "DOM:12/12/2026 21:4", Tipo::Scartata },
        { "DOM:", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52|1|1|1", Tipo::Scartata },
        { "DOM:12/12/2026 21:49|2|b.dat|3|0|False|True|0|0", Tipo::Scartata },
        { "DOM:12/12/2026 21:49|2|b.dat|3|0|False|True|0|0|", Tipo::Scartata },
        { "DOM:12/12/2026 21:49|2|b.dat|3|0|False|True|0|0|5|9", Tipo::Scartata },
        { "DOM:12/12/2026 21:49|2|b.dat|3|0|Forse|True|0|0|5", Tipo::Scartata },
        { "DOM:12/12/2026 21:49|x|b.dat|3|0|False|True|0|0|5", Tipo::Scartata },
        // dates and times that do not parse
        { "DOM:31/02/2026 10:00:00|1|1", Tipo::Scartata },
        { "DOM:29/02/2027 10:00:00|1|1", Tipo::Scartata },
        { "DOM:12/13/2026 10:00:00|1|1", Tipo::Scartata },
        { "DOM:0/12/2026 10:00:00|1|1", Tipo::Scartata },
        { "DOM:12/12/26 10:00:00|1|1", Tipo::Scartata },
        { "DOM:12/12/2026 24:00:00|1|1", Tipo::Scartata },
        { "DOM:12/12/2026 10:60|1|1", Tipo::Scartata },
        { "DOM:12/12/2026 10:00:5|1|1", Tipo::Scartata },
        { "DOM:12/12/2026|1|1", Tipo::Scartata },
        { "DOM:12-12-2026 10:00:00|1|1", Tipo::Scartata },
        { "DOM: 12/12/2026 10:00:00|1|1", Tipo::Scartata },
        { "DOM:data|1|1", Tipo::Scartata },
        // codes outside the bank of ten, outcomes other than 1 and 0
        { "DOM:12/12/2026 21:49:52|0|1", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52|11|1", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52|-3|1", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52| 3|1", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52|3a|1", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52|99999999999|1", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52|3|2", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52|3|True", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52|0000000003|1", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:5|3|1", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52|3|1 ", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52||1", Tipo::Scartata },
        { "DOM:12/12/2026 021:49|3|1", Tipo::Scartata },
        { "DOM:12/12/2026 21:49:52:10|3|1", Tipo::Scartata },
        { "DOM:12/12/2026  21:49|3|1", Tipo::Scartata },
        { "DOM:12/12/20266 21:49|3|1", Tipo::Scartata },
        // not a log line at all
        { "", Tipo::Scartata },
        { "dom:12/12/2026 21:49:52|1|1", Tipo::Scartata },
        { "riga|1|1", Tipo::Scartata },
    };
    // Counts the discarded cases in the table; the check at the end only makes sure the table
    // holds some.
    int64_t scartate = 0;
    for (const auto& caso : casi) {
        // Alone, and after a line of the same day, which the reader takes a shorter way.
        for (const char* prima : { "", "DOM:12/12/2026 08:00:00|2|0" }) {
            // A fresh log for each case and each leading line, so `RigheScartate` counts this line
            // alone: 1 for a discarded line, 0 otherwise, since the leading line is itself a valid
            // answer.
            cLogUso log(10);
            if (*prima) {
                ASSERT_EQ(log.LeggiRiga(prima), Tipo::Risposta);
            }
            EXPECT_EQ(log.LeggiRiga(caso.riga), caso.tipo) << caso.riga << " after " << prima;
            EXPECT_EQ(log.RigheScartate(), caso.tipo == Tipo::Scartata ? 1 : 0) << caso.riga;
            // For an answer, the expected instant is parsed from the text between "DOM:" (four
            // characters) and the first '|', e.g. "12/12/2026 21:49:52"; the reader's own day and
            // seconds must match it.
            if (caso.tipo == Tipo::Risposta) {
                cLogUso::Istante atteso;
                ASSERT_TRUE(cLogUso::LeggiIstante(
                    std::string_view(caso.riga + 4).substr(0, std::string_view(caso.riga + 4).find('|')), atteso));
                EXPECT_EQ(log.UltimaRisposta().quando.giorno, atteso.giorno) << caso.riga;
                EXPECT_EQ(log.UltimaRisposta().quando.secondi, atteso.secondi) << caso.riga;
            }
        }
        // Adds 1 for each discarded case.
        scartate += caso.tipo == Tipo::Scartata ? 1 : 0;
    }
    EXPECT_GT(scartate, 0);
}

// The code of an answer of the same day is read all at once, whatever its
// number of digits; it must take and refuse exactly what a digit at a time
// would. Characters next to the digits ('/' and ':') and codes of every length
// are where a word-at-a-time reading goes wrong.
TEST(LogUso, CodiciDiOgniLunghezza)
{
    // Reference reading, one digit at a time. It refuses an empty code, more than nine characters,
    // any non-digit, or a value of 0: "0000000001" has ten characters and is refused, while
    // "00000001" gives 1.
    const auto atteso = [](std::string_view codice) -> int64_t {
        if (codice.empty() || codice.size() > 9)
            return -1;
        int64_t v = 0;
        for (const char c : codice) {
            if (c < '0' || c > '9')
                return -1;
            v = v * 10 + (c - '0');
        }
        return v >= 1 && v <= 999999999 ? v : -1;
    };
    std::vector<std::string> codici = { "1", "12", "123", "1234", "12345", "123456", "1234567", "12345678",
        "123456789", "999999999", "0000000001", "00000001", "9/", "/9", "9:", ":9", "1234567:", "/2345678",
        "12345/78", "9999999:9", "99999999" };
    // The fixed seed 11 gives the same 4000 codes on every run. Each code has 1 to 10 characters;
    // about one in four is drawn from the alphabet that holds '/', ':', '|', space and 'a', the
    // rest are digits.
    std::mt19937 generatore(11);
    const std::string alfabeto = "0123456789/:| a";
    for (int i = 0; i < 4000; ++i) {
        std::string codice(1 + generatore() % 10, '0');
        for (char& c : codice)
            c = generatore() % 4 == 0 ? alfabeto[generatore() % alfabeto.size()] : char('0' + generatore() % 10);
        codici.push_back(codice);
    }
    for (const auto& codice : codici) {
        // Sized 999999999, so any code of one to nine digits is in range and only its form
        // decides. The first line puts an answer of the same day before, so the code is read on
        // the same-day path.
        cLogUso log(999999999);
        ASSERT_EQ(log.LeggiRiga("DOM:12/12/2026 08:00:00|2|0"), Tipo::Risposta);
        const int64_t valore = atteso(codice);
        const std::string riga = "DOM:12/12/2026 21:49:52|" + codice + "|1";
        // A '|' inside the code adds a field; the reference refuses it as a non-digit, so both
        // must agree the line is discarded.
        ASSERT_EQ(log.LeggiRiga(riga), valore < 0 ? Tipo::Scartata : Tipo::Risposta) << riga;
        if (valore >= 0) {
            EXPECT_EQ(log.UltimaRisposta().codice, valore) << riga;
        }
    }
}

// Forward declarations, so that `VerificaCampiLetti`, defined after the test that calls it, can
// name `Letti` in its signature.
struct Letti;
void VerificaCampiLetti(const cLogUso& log, const Letti& letti);

// The answers and the parameters of the tests of a log, in log order.
struct Letti {
    std::vector<cLogUso::Risposta> risposte;
    std::vector<std::string> test;
    // Returns the callback for `Carica` and `LeggiTesto`: after each line it copies the log's last
    // answer or last test parameters, in log order. It holds `this` and `log` by reference, so
    // both must outlive the reading.
    std::function<void(Tipo)> Raccogli(const cLogUso& log)
    {
        return [this, &log](Tipo tipo) {
            if (tipo == Tipo::Risposta)
                risposte.push_back(log.UltimaRisposta());
            else if (tipo == Tipo::Test)
                test.emplace_back(log.UltimoTest().parametri);
        };
    }
};

TEST(LogUso, CampiLetti)
{
    // Five lines: two answers (the second ended by LF alone), an empty line, a test line, and a
    // last answer with no line end. Expected: three answers, one test and one discarded line.
    const std::string testo = "DOM:12/12/2026 21:49:52|7|0\r\n"
                              "DOM:1/3/2026 9:05|10|1\n" // a lone LF ends a line too
                              "\r\n"
                              "DOM:12/12/2026 21:49|2|b.dat|3|0|False|True|0|0|5\r\n"
                              "DOM:12/12/2026 21:50:00|3|1"; // the last line may lack its end
    // From memory and from a file, read as a stream: the same lines.
    TempDir dir;
    dir.Scrivi("uso.log", testo);
    // The same checks for the text read from memory and for the file written from it, so both
    // readings must split and class the lines alike.
    for (const bool daFile : { false, true }) {
        SCOPED_TRACE(daFile ? "file" : "memory");
        cLogUso log(10);
        Letti letti;
        if (daFile)
            ASSERT_TRUE(log.Carica(dir.File("uso.log"), letti.Raccogli(log)));
        else
            log.LeggiTesto(testo, letti.Raccogli(log));
        VerificaCampiLetti(log, letti);
    }
}

void VerificaCampiLetti(const cLogUso& log, const Letti& letti)
{
    ASSERT_EQ(letti.risposte.size(), 3u);
    const auto& r = letti.risposte;
    // 21:49:52 is 21 * 3600 + 49 * 60 + 52 = 78592 seconds after midnight. In "1/3/2026" the day
    // comes first, so the second answer falls on 1 March.
    EXPECT_EQ(r[0].quando.giorno, Giorno(2026, 12, 12));
    EXPECT_EQ(r[0].quando.secondi, 21 * 3600 + 49 * 60 + 52);
    EXPECT_EQ(r[0].codice, 7);
    EXPECT_FALSE(r[0].esatta);
    EXPECT_EQ(r[1].quando.giorno, Giorno(2026, 3, 1));
    EXPECT_EQ(r[1].quando.secondi, 9 * 3600 + 5 * 60);
    EXPECT_TRUE(r[1].esatta);
    EXPECT_EQ(r[2].codice, 3);
    // A test's parameters are the whole line after "DOM:", with its time included.
    EXPECT_EQ(letti.test, std::vector<std::string> { "12/12/2026 21:49|2|b.dat|3|0|False|True|0|0|5" });
    EXPECT_EQ(log.RigheScartate(), 1); // the empty line
}

TEST(LogUso, Calendario)
{
    // 2000-03-01 is 30 years of 365 days plus 7 leap days (10957), plus 31 + 29 days of 2000 =
    // 11017.
    EXPECT_EQ(Giorno(1970, 1, 1), 0);
    EXPECT_EQ(Giorno(2000, 3, 1), 11017);
    EXPECT_EQ(Giorno(2026, 12, 12), 20799);
    // Every day from late 1999 to early 2101 goes to a date and back. The range holds 2000, a leap
    // year, and 2100, which is not one.
    for (int32_t g = Giorno(1999, 12, 25); g < Giorno(2101, 1, 5); ++g) {
        int32_t a = 0, m = 0, d = 0;
        cLogUso::DataDaGiorno(g, a, m, d);
        ASSERT_EQ(Giorno(a, m, d), g);
        // At each first of the month, the day just past the end of the previous month, e.g.
        // "30/2/2000" or "29/2/2100", must be refused.
        if (d == 1 && g > Giorno(1999, 12, 25)) {
            // the day before a first of the month is the last of the one before
            int32_t a0 = 0, m0 = 0, d0 = 0;
            cLogUso::DataDaGiorno(g - 1, a0, m0, d0);
            cLogUso::Istante istante;
            ASSERT_FALSE(cLogUso::LeggiIstante(
                std::to_string(d0 + 1) + "/" + std::to_string(m0) + "/" + std::to_string(a0) + " 10:00", istante));
        }
    }
    // `DataIso` writes year-month-day with a two-digit month and day.
    EXPECT_EQ(DataIso(Giorno(2026, 3, 7)), "2026-03-07");
}

TEST(LogUso, FileMancanteOIllegibile)
{
    TempDir dir;
    // A missing log is an empty history: `Carica` succeeds and never calls the callback. A folder
    // under the log's name cannot be read, so `Carica` fails.
    cLogUso log(5);
    int64_t righe = 0;
    const auto conta = [&](Tipo) { ++righe; };
    EXPECT_TRUE(log.Carica(dir.File("manca.log"), conta));
    EXPECT_EQ(righe, 0);
    std::filesystem::create_directory(dir.File("cartella.log"));
    EXPECT_FALSE(log.Carica(dir.File("cartella.log"), conta));
}

class AndamentoFixture : public ::testing::Test {
protected:
    TempDir dir;
    fake::FakePiattaforma piattaforma;

    void SetUp() override { andamento::Scrivi(dir); }

    // Loads the fixture's three files as seen on day `oggi`. A failed load fails the test with its
    // description, and the figures are still returned.
    Andamento Calcola(int32_t oggi)
    {
        Andamento a;
        const Esito esito = CaricaAndamento(
            dir.File(andamento::kBanca), dir.File(andamento::kStatistiche), dir.File(andamento::kLog), oggi, a);
        EXPECT_TRUE(esito) << esito.Descrizione();
        return a;
    }
};

TEST_F(AndamentoFixture, FigureCalcolateAMano)
{
    // Only days with answers or tests are listed, in date order; 5 December has a test and no
    // answers. `quesiti` counts the distinct questions answered that day.
    const Andamento a = Calcola(Giorno(2026, 12, 12));
    struct G {
        int32_t giorno;
        int64_t risposte, esatte, quesiti, test;
    };
    const G attesi[] = {
        { Giorno(2026, 11, 1), 2, 1, 2, 1 },
        { Giorno(2026, 12, 5), 0, 0, 0, 1 },
        { Giorno(2026, 12, 10), 4, 3, 3, 1 },
        { Giorno(2026, 12, 11), 2, 0, 2, 0 },
        { Giorno(2026, 12, 12), 1, 1, 1, 1 },
    };
    ASSERT_EQ(a.giorni.size(), std::size(attesi));
    for (size_t i = 0; i < std::size(attesi); ++i) {
        SCOPED_TRACE(DataIso(attesi[i].giorno));
        EXPECT_EQ(a.giorni[i].giorno, attesi[i].giorno);
        EXPECT_EQ(a.giorni[i].risposte, attesi[i].risposte);
        EXPECT_EQ(a.giorni[i].esatte, attesi[i].esatte);
        EXPECT_EQ(a.giorni[i].quesiti, attesi[i].quesiti);
        EXPECT_EQ(a.giorni[i].test, attesi[i].test);
    }

    struct A {
        const char* nome;
        int32_t quesiti, visti, esatteUltima, marcati, maiVisti;
    };
    // In each row `visti` plus `maiVisti` equals `quesiti`: 2 + 0, 1 + 1 and 0 + 1.
    const A argomenti[] = {
        { "Diritto", 2, 2, 1, 1, 0 },
        { "Informatica", 2, 1, 0, 1, 1 },
        { "Attualit\xE0", 1, 0, 0, 0, 1 },
    };
    ASSERT_EQ(a.argomenti.size(), std::size(argomenti));
    for (size_t i = 0; i < std::size(argomenti); ++i) {
        SCOPED_TRACE(argomenti[i].nome);
        EXPECT_EQ(a.argomenti[i].nome, argomenti[i].nome);
        EXPECT_EQ(a.argomenti[i].quesiti, argomenti[i].quesiti);
        EXPECT_EQ(a.argomenti[i].visti, argomenti[i].visti);
        EXPECT_EQ(a.argomenti[i].esatteUltima, argomenti[i].esatteUltima);
        EXPECT_EQ(a.argomenti[i].marcati, argomenti[i].marcati);
        EXPECT_EQ(a.argomenti[i].maiVisti, argomenti[i].maiVisti);
    }

    // Four days have answers (1/11, 10/12, 11/12, 12/12); 10 to 12 December is a run of 3. The
    // last 7 days hold 4 + 2 + 1 = 7 answers, 3 + 0 + 1 = 4 right. The 30 days ending 12/12 start
    // on 13/11, so 1/11 is out and the figures stay 7 and 4. All days together give 9 answers, 5
    // right.
    EXPECT_EQ(a.giorniConRisposte, 4);
    EXPECT_EQ(a.serie, 3);
    EXPECT_EQ(a.ultimi7.risposte, 7);
    EXPECT_EQ(a.ultimi7.esatte, 4);
    EXPECT_EQ(a.ultimi30.risposte, 7);
    EXPECT_EQ(a.ultimi30.esatte, 4);
    EXPECT_EQ(a.tutti.risposte, 9);
    EXPECT_EQ(a.tutti.esatte, 5);
    EXPECT_EQ(a.righeScartate, 4);
}

TEST_F(AndamentoFixture, PeriodiESerieSecondoIlGiorno)
{
    struct Caso {
        int32_t oggi;
        int32_t serie;
        int64_t risposte7, risposte30;
    };
    // The run counts back from today, or from yesterday when today has no answers: still 3 on the
    // 13th, 0 on the 14th. On the 17th the last 7 days are 11 to 17 December: 2 + 1 = 3 answers.
    // The 30 days ending 30/11 start on 1/11, which gives 2, while those ending 1/12 start on
    // 2/11, which gives 0.
    const Caso casi[] = {
        { Giorno(2026, 12, 12), 3, 7, 7 },
        { Giorno(2026, 12, 13), 3, 7, 7 }, // today not worked yet: yesterday's run still counts
        { Giorno(2026, 12, 14), 0, 7, 7 },
        { Giorno(2026, 12, 17), 0, 3, 7 }, // the 10th falls out of the last seven days
        { Giorno(2026, 11, 30), 0, 0, 2 }, // later days are not in the periods ending today
        { Giorno(2026, 11, 1), 1, 2, 2 },
        { Giorno(2026, 12, 1), 0, 0, 0 }, // the 1st of November is the 31st day back
        { Giorno(2026, 12, 31), 0, 0, 7 },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(DataIso(caso.oggi));
        const Andamento a = Calcola(caso.oggi);
        EXPECT_EQ(a.serie, caso.serie);
        EXPECT_EQ(a.ultimi7.risposte, caso.risposte7);
        EXPECT_EQ(a.ultimi30.risposte, caso.risposte30);
        EXPECT_EQ(a.tutti.risposte, 9);
    }
}

// With no log and no statistics there are no days and no run. The topics still come from the bank,
// each question never seen.
TEST_F(AndamentoFixture, SenzaStoriaESenzaStatistiche)
{
    Andamento a;
    ASSERT_TRUE(CaricaAndamento(
        dir.File(andamento::kBanca), dir.File("manca.rec"), dir.File("manca.log"), Giorno(2026, 12, 12), a));
    EXPECT_TRUE(a.giorni.empty());
    EXPECT_EQ(a.serie, 0);
    EXPECT_EQ(a.tutti.risposte, 0);
    ASSERT_EQ(a.argomenti.size(), 3u);
    EXPECT_EQ(a.argomenti[0].quesiti, 2);
    EXPECT_EQ(a.argomenti[0].maiVisti, 2);

    // A bank that cannot be read, or a log or statistics file that is there but unreadable.
    EXPECT_FALSE(CaricaAndamento(dir.File("manca.dat"), "", "", 0, a));
    // A missing bank, or a log or statistics path that is a folder, fails the whole load, unlike a
    // path that is simply absent.
    std::filesystem::create_directory(dir.File("cartella"));
    EXPECT_FALSE(CaricaAndamento(dir.File(andamento::kBanca), "", dir.File("cartella"), 0, a));
    EXPECT_FALSE(CaricaAndamento(dir.File(andamento::kBanca), dir.File("cartella"), "", 0, a));
}

// The log's dates go back and forth; answers are grouped by date, so there are four days, 9 to 12
// December, in order. The 9th has codes 4, 4 and 6: 3 answers on 2 questions.
TEST_F(AndamentoFixture, GiorniCheTornanoIndietro)
{
    // The clock was put back more than once: days come again after later ones.
    const std::string log = "DOM:11/12/2026 10:00:00|1|1\r\n"
                            "DOM:10/12/2026 10:00:00|1|0\r\n"
                            "DOM:11/12/2026 10:01:00|1|1\r\n"
                            "DOM:11/12/2026 10:02:00|2|1\r\n"
                            "DOM:09/12/2026 10:00:00|4|1\r\n"
                            "DOM:10/12/2026 11:00:00|2|0\r\n"
                            "DOM:10/12/2026 11:00:01|1|1\r\n"
                            "DOM:12/12/2026 10:00:00|5|1\r\n"
                            "DOM:09/12/2026 12:00:00|4|0\r\n"
                            "DOM:09/12/2026 12:00:01|6|0\r\n";
    dir.Scrivi(andamento::kLog, log);
    // The bank loaded once for the two computations from memory; the last argument of the third
    // one reads one day at a time.
    cDocumento banca;
    banca.LoadFromText(dir.File(andamento::kBanca));
    // Read from the file; from memory with the bits of every day at once, and of one day per reading.
    const Andamento casi[] = { Calcola(Giorno(2026, 12, 12)), CalcolaAndamento(banca, {}, log, Giorno(2026, 12, 12)),
        CalcolaAndamento(banca, {}, log, Giorno(2026, 12, 12), 1) };
    for (const Andamento& a : casi) {
        ASSERT_EQ(a.giorni.size(), 4u);
        const int64_t quesiti[] = { 2, 2, 2, 1 }; // 9th: 4, 6; 10th: 1, 2; 11th: 1, 2; 12th: 5
        const int64_t risposte[] = { 3, 3, 3, 1 };
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(a.giorni[i].giorno, Giorno(2026, 12, 9) + static_cast<int32_t>(i));
            EXPECT_EQ(a.giorni[i].quesiti, quesiti[i]) << i;
            EXPECT_EQ(a.giorni[i].risposte, risposte[i]) << i;
        }
        // The last line of each question, in log order: q1 right, q2 wrong.
        EXPECT_EQ(a.argomenti[0].esatteUltima, 1);
        EXPECT_EQ(a.argomenti[0].pila.errateUltima, 1);
    }
}

TEST_F(AndamentoFixture, StatisticheCorteOLetteSoltanto)
{
    // Two records only, and a file this user may not write: read as zero past its end.
    std::string corto = dir.Leggi(andamento::kStatistiche).substr(0, 2 * cRecordSpec::kDimensione + 6);
    dir.Scrivi(andamento::kStatistiche, corto);
    // Read permission only: the load must still read a file it cannot write.
    std::filesystem::permissions(dir.File(andamento::kStatistiche), std::filesystem::perms::owner_read);
    const Andamento a = Calcola(Giorno(2026, 12, 12));
    EXPECT_EQ(a.argomenti[0].visti, 2);
    EXPECT_EQ(a.argomenti[0].marcati, 1);
    EXPECT_EQ(a.argomenti[1].visti, 0);
    EXPECT_EQ(a.argomenti[1].marcati, 0);
}

// A damaged statistics file of 1 GiB (zeros past the bank's records) is read
// only as far as the bank's questions go: the same figures, without its size in memory.
TEST_F(AndamentoFixture, StatisticheEnormiLetteSoloPerIQuesiti)
{
    const Andamento prima = Calcola(Giorno(2026, 12, 12));
    // Grows the file to 1 GiB of zeros. The figures must equal those read before, and peak
    // resident memory, which `getrusage` gives in KiB here, must stay under 512 MiB.
    std::filesystem::resize_file(dir.File(andamento::kStatistiche), uint64_t { 1 } << 30); // sparse: no disk used
    const Andamento a = Calcola(Giorno(2026, 12, 12));
    ASSERT_EQ(a.argomenti.size(), prima.argomenti.size());
    for (size_t k = 0; k < a.argomenti.size(); ++k) {
        EXPECT_EQ(a.argomenti[k].visti, prima.argomenti[k].visti);
        EXPECT_EQ(a.argomenti[k].marcati, prima.argomenti[k].marcati);
    }
    rusage uso {};
    getrusage(RUSAGE_SELF, &uso);
    EXPECT_LT(uso.ru_maxrss, 512L * 1024) << "KiB at the peak";
}

// Checks that the four stack counts of each topic add up to its question count, whichever source
// each count comes from.
TEST(Andamento, ArgomentiComePartizione)
{
    TempDir dir;
    fake::FakePiattaforma piattaforma;
    andamento::partizione::Scrivi(dir);
    namespace p = andamento::partizione;
    Andamento a;
    ASSERT_TRUE(
        CaricaAndamento(dir.File(p::kBanca), dir.File(p::kStatistiche), dir.File(p::kLog), Giorno(2026, 12, 12), a));
    struct Atteso {
        int32_t quesiti, visti, esatteUltima, marcati, maiVisti;
        PilaArgomento pila;
    };
    // For "Uno" the statistics file gives 2 seen and 2 never seen, while the stack, led by the
    // log, holds 2 right last and 2 wrong last and no never-seen question.
    const Atteso attesi[] = {
        // the statistics file alone says two of Uno were never seen, though the log has their answers
        { 4, 2, 2, 2, 2, { 2, 2, 0, 0 } },
        { 3, 2, 0, 1, 1, { 0, 0, 2, 1 } },
    };
    ASSERT_EQ(a.argomenti.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(a.argomenti[i].nome);
        const ArgomentoAndamento& t = a.argomenti[i];
        EXPECT_EQ(t.quesiti, attesi[i].quesiti);
        EXPECT_EQ(t.visti, attesi[i].visti);
        EXPECT_EQ(t.esatteUltima, attesi[i].esatteUltima);
        EXPECT_EQ(t.marcati, attesi[i].marcati);
        EXPECT_EQ(t.maiVisti, attesi[i].maiVisti);
        EXPECT_EQ(t.pila.esatteUltima, attesi[i].pila.esatteUltima);
        EXPECT_EQ(t.pila.errateUltima, attesi[i].pila.errateUltima);
        EXPECT_EQ(t.pila.vistiSenzaLog, attesi[i].pila.vistiSenzaLog);
        EXPECT_EQ(t.pila.maiVisti, attesi[i].pila.maiVisti);
        EXPECT_EQ(t.pila.esatteUltima + t.pila.errateUltima + t.pila.vistiSenzaLog + t.pila.maiVisti, t.quesiti);
    }

    std::ostringstream uscita, errori;
    // The JSON from `banca::Progress` must carry the same figures for "Uno", stack included.
    ASSERT_EQ(
        banca::Progress(dir.File(p::kBanca), dir.File(p::kLog), dir.File(p::kStatistiche), true, uscita, errori), 0);
    EXPECT_NE(uscita.str().find(R"({"topic": "Uno", "questions": 4, "seen": 2, "right_last": 2, "marked": 2, )"
                                R"("never_seen": 2, "stack": {"right_last": 2, "wrong_last": 2, )"
                                R"("seen_without_log": 0, "never_seen": 0}})"),
        std::string::npos)
        << uscita.str();
}

// The expected JSON of the fixture as seen on 12/12/2026, up to the opening of the review
// forecast; `JsonFixture` adds the forecast's days.
const char* const kJsonFixture = R"({"days": [
{"date": "2026-11-01", "answers": 2, "right": 1, "questions": 2, "tests": 1},
{"date": "2026-12-05", "answers": 0, "right": 0, "questions": 0, "tests": 1},
{"date": "2026-12-10", "answers": 4, "right": 3, "questions": 3, "tests": 1},
{"date": "2026-12-11", "answers": 2, "right": 0, "questions": 2, "tests": 0},
{"date": "2026-12-12", "answers": 1, "right": 1, "questions": 1, "tests": 1}],
"topics": [
{"topic": "Diritto", "questions": 2, "seen": 2, "right_last": 1, "marked": 1, "never_seen": 0, "stack": {"right_last": 1, "wrong_last": 1, "seen_without_log": 0, "never_seen": 0}},
{"topic": "Informatica", "questions": 2, "seen": 1, "right_last": 0, "marked": 1, "never_seen": 1, "stack": {"right_last": 0, "wrong_last": 2, "seen_without_log": 0, "never_seen": 0}},
{"topic": "Attualità", "questions": 1, "seen": 0, "right_last": 0, "marked": 0, "never_seen": 1, "stack": {"right_last": 0, "wrong_last": 0, "seen_without_log": 0, "never_seen": 1}}],
"totals": {"days": 4, "streak": 3, "last7": {"answers": 7, "right": 4}, "last30": {"answers": 7, "right": 4}, "all": {"answers": 9, "right": 5}},
"skipped_lines": 4,
"simulations": [],
"simulations_skipped_lines": 0,
"review": {"retention": 0.90, "exam_date": null, "due_today": 3, "new_today": 1, "learned": 0, "mean_recall": 0.7996, "forecast": [)";

// The review of the fixture by hand: question 4 (wrong on 01/11, S 0.212) long
// overdue, 5 (right 01/11, wrong 11/12) and 2 (right 10/12, wrong 11/12) due
// today, 1 (wrong, right, right) due on 15/12; 6 never answered; mean recall
// (0.4450 + 0.8962 + 1 + 0.8572) / 4.
std::string JsonFixture()
{
    // Thirty forecast days from 12/12: 3 due on the first (matching `due_today`), 1 on the fourth
    // (15/12), 0 on the rest. The mean recall 0.7996 is (0.4450 + 0.8962 + 1 + 0.8572) / 4.
    std::string json = kJsonFixture;
    for (int32_t i = 0; i < 30; ++i)
        json += std::string(i ? ", " : "") + "{\"date\": \"" + DataIso(Giorno(2026, 12, 12) + i)
            + "\", \"due\": " + (i == 0 ? "3" : i == 3 ? "1" : "0") + "}";
    return json + "]}}\n";
}

TEST_F(AndamentoFixture, ProgressJson)
{
    // The trainer's own files for the bank, then the same ones named outright.
    for (const bool nominati : { false, true }) {
        // With empty log and statistics names, `Progress` finds the files that go with the bank;
        // naming them outright must give the same output.
        std::ostringstream uscita, errori;
        EXPECT_EQ(banca::Progress(dir.File(andamento::kBanca), nominati ? dir.File(andamento::kLog) : "",
                      nominati ? dir.File(andamento::kStatistiche) : "", true, uscita, errori),
            0)
            << errori.str();
        EXPECT_EQ(uscita.str(), JsonFixture());
    }

    // Files named outright must be there: a slip in the name is no empty history.
    for (const auto& [log, rec] : { std::pair { "altro.log", "" }, std::pair { "", "altro.rec" } }) {
        std::ostringstream uscita, errori;
        EXPECT_EQ(banca::Progress(dir.File(andamento::kBanca), *log ? dir.File(log) : "", *rec ? dir.File(rec) : "",
                      true, uscita, errori),
            1);
        EXPECT_NE(errori.str().find("il file non esiste"), std::string::npos) << errori.str();
    }

    // Text form: 4 right out of 7 answers is shown as 57%. A missing bank gives code 1 and an
    // error naming it.
    std::ostringstream testo, erroreBanca;
    EXPECT_EQ(banca::Progress(dir.File(andamento::kBanca), "", "", false, testo, erroreBanca), 0);
    EXPECT_NE(testo.str().find("ultimi 7 giorni: 7 risposte, 57% esatte"), std::string::npos) << testo.str();
    EXPECT_EQ(banca::Progress(dir.File("manca.dat"), "", "", true, testo, erroreBanca), 1);
    EXPECT_NE(erroreBanca.str().find("manca.dat"), std::string::npos);
}

// The command line, from the folder that holds the bank while the program
// folder is elsewhere: a bare name of a file here is that file; "--log" and
// "--rec" name the log and the statistics, whichever way they are written.
TEST_F(AndamentoFixture, ProgressDallaRigaDiComando)
{
    // The copies have other names, so only "--log" and "--rec" can reach them. The program folder
    // is moved to a subfolder, and the working folder is set to the one that holds the bank.
    std::filesystem::copy_file(dir.File(andamento::kLog), dir.File("vecchio.log"));
    std::filesystem::copy_file(dir.File(andamento::kStatistiche), dir.File("vecchio.rec"));
    std::filesystem::create_directory(dir.File("programma"));
    FileSystem().ImpostaCartellaProgramma(dir.File("programma"));
    const std::filesystem::path prima = std::filesystem::current_path();
    std::filesystem::current_path(dir.Percorso());

    struct Caso {
        std::vector<std::string> parole;
        int codice;
        const char* errore; // part of the message; nullptr: the figures of the fixture
    } const casi[] = {
        { { "progress", "andamento.dat", "--json" }, 0, nullptr },
        { { "progress", "andamento.dat", "--log", "vecchio.log", "--json" }, 0, nullptr },
        { { "progress", "andamento.dat", "--json", "--rec", "vecchio.rec", "--log", "vecchio.log" }, 0, nullptr },
        { { "progress", "andamento.dat", "--log=vecchio.log", "--rec=vecchio.rec", "--json" }, 0, nullptr },
        { { "progress", "andamento.dat", "--log", "manca.log" }, 1, "--log manca.log: il file non esiste" },
        { { "progress", "andamento.dat", "--rec=manca.rec" }, 1, "--rec manca.rec: il file non esiste" },
        { { "progress", "andamento.dat", "--log", "programma" }, 1, "--log programma: non è un file" },
        { { "progress", "andamento.dat", "--log" }, 1, "manca il valore di --log" },
        { { "progress", "andamento.dat", "--log", "--json" }, 1, "manca il valore di --log" },
        { { "progress", "andamento.dat", "--log", "a", "--log", "b" }, 1, "--log è data due volte" },
        { { "progress", "manca.dat" }, 1, "banca non trovata: manca.dat" },
    };
    // The cases use only `EXPECT`s, so the loop always ends and the working folder is restored
    // below.
    for (const auto& c : casi) {
        // The trace shows the third word, or the second when the line has only two.
        SCOPED_TRACE(c.parole.size() > 2 ? c.parole[2] : c.parole[1]);
        std::ostringstream uscita, errori;
        // "--log" followed by another flag has no value. A repeated "--log" is refused, and a
        // folder given as the log is "non è un file".
        EXPECT_EQ(banca::Esegui(c.parole, {}, uscita, errori), c.codice) << errori.str();
        if (c.errore)
            EXPECT_NE(errori.str().find(c.errore), std::string::npos) << errori.str();
        else
            EXPECT_EQ(uscita.str(), JsonFixture());
    }
    std::filesystem::current_path(prima);
}

} // namespace
