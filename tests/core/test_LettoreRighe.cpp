/*
 * Checks that cLettoreRighe, which reads a file line by line, yields exactly the lines the
 * in-memory PerOgniRiga splitter yields for the same bytes, whatever the line ends and wherever 1
 * MiB block boundaries fall. The other tests pin its limits. An over-long line is cut once to
 * kRigaMassima bytes and reading goes on after it. Only the bytes present when Apri ran are read,
 * on every pass. A pipe, a directory or a device is refused at opening with an Italian message,
 * also when CaricaAndamento is handed one as a log.
 */
#include "FakePiattaforma.h"
#include "TempDir.h"

#include "model/FileTesto.h"
#include "model/cLettoreRighe.h"
#include "stats/ModAndamento.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sys/stat.h>
#include <vector>

namespace {

// Taken from the reader itself, so the expectations follow the cap if it changes.
constexpr size_t kMassima = cLettoreRighe::kRigaMassima;

// Failures of Apri or PerOgniRiga are reported without stopping the test. The lines gathered so
// far are still returned, so a failure also shows up as a mismatch in the caller.
std::vector<std::string> RigheDelFile(const std::string& percorso)
{
    std::vector<std::string> righe;
    cLettoreRighe file;
    const Esito aperto = file.Apri(percorso);
    EXPECT_TRUE(aperto) << aperto.Descrizione();
    const Esito letto = file.PerOgniRiga([&](std::string_view riga) { righe.emplace_back(riga); });
    EXPECT_TRUE(letto) << letto.Descrizione();
    return righe;
}

// The reference the file reader is held to: the free PerOgniRiga splits a string already in
// memory.
std::vector<std::string> RigheInMemoria(std::string_view testo)
{
    std::vector<std::string> righe;
    PerOgniRiga(testo, [&](std::string_view riga) { righe.emplace_back(riga); });
    return righe;
}

TEST(LettoreRighe, LeStesseRigheDelTestoInMemoria)
{
    // Line ends at every place, and lines that straddle the reader's blocks of 1 MiB.
    std::string lunghe;
    // A fixed seed makes the random text the same on every run, so a failing case can be
    // reproduced.
    std::mt19937 caso(3);
    // At least 3 MiB plus 17 bytes, so lines cross three block boundaries and the tail does not
    // end on one. Each line is 0 to 299 copies of one letter, ended by "\n" about one time in
    // three and by "\r\n" otherwise.
    while (lunghe.size() < 3 * (1 << 20) + 17) {
        lunghe += std::string(caso() % 300, static_cast<char>('a' + caso() % 26));
        lunghe += caso() % 3 == 0 ? "\n" : "\r\n";
    }
    // Short lines as a log has them, several to a 64-byte stretch, empty ones too.
    std::string corte;
    // Lines of 0 to 39 letters, half ending "\n" and half "\r\n", filling just over 1 MiB so short
    // lines also cross a boundary.
    while (corte.size() < (1 << 20) + 100)
        corte += std::string(caso() % 40, static_cast<char>('a' + caso() % 26)) + (caso() % 2 ? "\n" : "\r\n");
    // Covers an empty file, a lone "\r", "\r" before "\r\n", text ending without a line end, and a
    // run of exactly kMassima bytes before "\r\nfine". Whatever the in-memory splitter makes of
    // each, the file reader must match it.
    const std::string casi[] = { "", "a", "\n", "\r\n", "a\r\nb", "a\nb\n", "a\r\n\r\nb\r", "\r", "a\r\r\nb", lunghe,
        lunghe + "senza fine", std::string(kMassima, 'x') + "\r\nfine", corte, corte + "senza fine",
        std::string(200, '\n') };
    TempDir dir;
    for (const auto& testo : casi) {
        // Only the first 20 characters label the trace, so the megabyte cases do not flood the
        // output.
        SCOPED_TRACE(testo.substr(0, 20));
        // The same file is rewritten for each case and read by a fresh reader in RigheDelFile.
        dir.Scrivi("righe.txt", testo);
        EXPECT_EQ(RigheDelFile(dir.File("righe.txt")), RigheInMemoria(testo));
    }
}

TEST(LettoreRighe, RigaTroppoLungaTagliataUnaVolta)
{
    // A run without line end (zeros after a crash, a stray binary) is one cut line;
    // the lines after it are all there.
    struct Caso {
        size_t lunghezza;
        bool conFine;
    };
    // Lengths are one byte past the cap, 3 MiB spanning several blocks, and 5 MiB plus 3 with no
    // line end, so that file ends inside the cut line.
    const Caso casi[] = { { kMassima + 1, true }, { 3 * (1 << 20), true }, { 5 * (1 << 20) + 3, false } };
    TempDir dir;
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.lunghezza);
        // "prima\r\n" before the run checks that the line ahead of it comes through unharmed.
        std::string testo = "prima\r\n" + std::string(caso.lunghezza, '\0');
        if (caso.conFine)
            testo += "\r\ndopo\r\n";
        dir.Scrivi("lunga.txt", testo);
        const auto righe = RigheDelFile(dir.File("lunga.txt"));
        // The excess beyond kMassima is dropped, not returned as further lines. So there are three
        // lines when "dopo" follows and two when the file ends in the run.
        ASSERT_EQ(righe.size(), caso.conFine ? 3u : 2u);
        EXPECT_EQ(righe[0], "prima");
        // Whatever the run's length, the kept line is exactly its first kMassima bytes.
        EXPECT_EQ(righe[1], std::string(kMassima, '\0'));
        if (caso.conFine) {
            EXPECT_EQ(righe[2], "dopo");
        }
    }
}

TEST(LettoreRighe, SoloIByteCheIlFileAvevaAllApertura)
{
    TempDir dir;
    dir.Scrivi("cresce.log", "uno\r\ndue\r\n");
    cLettoreRighe file;
    ASSERT_TRUE(file.Apri(dir.File("cresce.log")));
    // Appends after Apri. The reader must stop at the size the file had when it was opened, so
    // "tre" is seen in neither pass.
    std::ofstream(dir.File("cresce.log"), std::ios::binary | std::ios::app) << "tre\r\n";
    std::vector<std::string> righe;
    ASSERT_TRUE(file.PerOgniRiga([&](std::string_view riga) { righe.emplace_back(riga); }));
    EXPECT_EQ(righe, (std::vector<std::string> { "uno", "due" }));
    // A second pass reads the same bytes again.
    righe.clear();
    ASSERT_TRUE(file.PerOgniRiga([&](std::string_view riga) { righe.emplace_back(riga); }));
    EXPECT_EQ(righe.size(), 2u);
}

TEST(LettoreRighe, CioCheNonEUnFileRegolare)
{
    TempDir dir;
    // A named pipe would make a plain read wait for a writer, so Apri has to refuse it by its type
    // before reading.
    ASSERT_EQ(mkfifo(dir.File("tubo").c_str(), 0600), 0);
    std::filesystem::create_directory(dir.File("cartella"));
    dir.Scrivi("file", "x");
    struct Caso {
        std::string percorso;
        bool mancante;
        const char* motivo; // in the user's language, never the system's English
    };
    // Only a path whose folder exists but whose file does not counts as missing. A path below a
    // regular file gives "la cartella non esiste" and is not reported as missing.
    const Caso casi[] = { { dir.File("tubo"), false, "non è un file regolare" },
        { dir.File("cartella"), false, "è una cartella" }, { "/dev/zero", false, "non è un file regolare" },
        { "/dev/null", false, "non è un file regolare" }, { dir.File("manca"), true, "il file non esiste" },
        { dir.File("file") + "/sotto", false, "la cartella non esiste" } };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.percorso);
        cLettoreRighe file;
        // The flag starts opposite to the expected value, so the test sees Apri actually set it
        // either way.
        bool mancante = !caso.mancante;
        const Esito aperto = file.Apri(caso.percorso, &mancante);
        EXPECT_FALSE(aperto);
        EXPECT_EQ(aperto.Descrizione(), caso.motivo);
        EXPECT_EQ(mancante, caso.mancante);
    }

    // As the log of a bank: refused at once, with the log's name, and nothing waits on the pipe.
    fake::FakePiattaforma piattaforma;
    // A small bank beside the log. The expected failure comes from the log, as the message check
    // below shows.
    dir.Scrivi("b.dat", "AM:Uno\r\nQI:1,1,1,1\r\n");
    for (const std::string& log : { dir.File("tubo"), std::string("/dev/zero") }) {
        Andamento a;
        const Esito esito = CaricaAndamento(dir.File("b.dat"), "", log, 20000, a);
        EXPECT_FALSE(esito);
        // The message must name the refused log path together with the reason.
        EXPECT_NE(esito.Descrizione().find(log + " non si può leggere: non è un file regolare"), std::string::npos)
            << esito.Descrizione();
    }
}

} // namespace
