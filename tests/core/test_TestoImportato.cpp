#include "Banca.h"

#include "import/ImportaBanca.h"
#include "import/TestoImportato.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

TEST(TestoImportato, Codifiche)
{
    using namespace std::string_literals;
    struct Caso {
        std::string byte;
        std::string testo;
        std::vector<size_t> estranei;
    } casi[] = {
        { "caff\xC3\xA8", "caff\xC3\xA8", {} },
        { "\xEF\xBB\xBF"
          "x",
            "x", {} },
        // Windows-1252 throughout: no stray byte to report.
        { "caff\xE8 citt\xE0", "caff\xC3\xA8 citt\xC3\xA0", {} },
        // "\xC9\xBB" is well-formed UTF-8 by chance; the file is Windows-1252 all the same.
        { "\xABPERCH\xC9\xBB", "\xC2\xABPERCH\xC3\x89\xC2\xBB", {} },
        // UTF-8 that an editor spoiled with one Windows-1252 byte.
        { "caff\xC3\xA8\ncitt\xC3\xA0\nperch\xE9\n", "caff\xC3\xA8\ncitt\xC3\xA0\nperch\xC3\xA9\n", { 19 } },
        // UTF-16 with its byte-order mark, a character beyond the basic plane among them.
        { "\xFF\xFE"
          "a\0\xE8\0\x3D\xD8\x00\xDE"s,
            "a\xC3\xA8\xF0\x9F\x98\x80", {} },
        { "\xFE\xFF\0a\0\xE8"s, "a\xC3\xA8", {} },
        // A lone surrogate and an odd last byte become U+FFFD.
        { "\xFF\xFE\x00\xD8"
          "a\0b"s,
            "\xEF\xBF\xBD"
            "a\xEF\xBF\xBD",
            {} },
    };
    for (const auto& c : casi) {
        std::vector<size_t> estranei;
        EXPECT_EQ(importa::TestoUtf8(c.byte, &estranei), c.testo) << c.byte;
        EXPECT_EQ(estranei, c.estranei) << c.byte;
    }
}

TEST(TestoImportato, TestoPerWindows1252)
{
    struct Caso {
        std::string testo;
        bool entita;
        std::string atteso;
    } casi[] = {
        // Accents typed as a letter and a combining mark are composed.
        { "citta\xCC\x80 E\xCC\x81", true, "citt\xC3\xA0 \xC3\x89" },
        { "\xCE\xB1+\xCE\xB2 \xE2\x89\xA4 \xCE\xB3 \xE2\x89\xA0 \xCE\xB4, \xCF\x80, \xCE\xBB, \xCE\xBE, \xCF\x88, "
          "x\xE2\x86\x92\xE2\x88\x9E, y \xE2\x89\xA5 0",
            true, "&alpha;+&beta; &le; &gamma; &ne; &delta;, &pi;, &lambda;, &xi;, &psi;, x&rarr;&infin;, y &ge; 0" },
        // A topic name is no display text: no entities there.
        { "\xCE\xB1 e\xCC\x80", false, "\xCE\xB1 \xC3\xA8" },
        // Other characters stay, for the writer to refuse.
        { "\xCF\x89 \xE2\x88\x9A", true, "\xCF\x89 \xE2\x88\x9A" },
    };
    for (const auto& c : casi)
        EXPECT_EQ(importa::TestoPer1252(c.testo, c.entita), c.atteso) << c.testo;
}

// Through the whole import: a UTF-8 file with stray bytes, a UTF-16 file,
// decomposed accents and Greek letters come in; a character neither
// Windows-1252 nor the display text knows still makes its row bad.
TEST(TestoImportato, FileCsvInAltreCodifiche)
{
    TempDir dir;
    dir.Scrivi("misto.csv",
        "Domanda;A;B;Esatta\r\n"
        "Perch\xC3\xA9?;s\xC3\xAC;no;A\r\n"
        "Citt\xE0?;s\xC3\xAC;no;A\r\n"
        "Caff\xC3\xA8?;s\xC3\xAC;no;A\r\n"
        "Pi\xF9?;s\xEC;no;B\r\n");
    dir.Scrivi("greco.csv",
        "Domanda;A;B;Esatta\r\n"
        "Se \xCE\xB1 \xE2\x89\xA4 \xCF\x80, la citta\xCC\x80?;s\xC3\xAC;no;A\r\n"
        "Quanto vale \xCF\x89?;1;2;A\r\n");
    std::string utf16 = "\xFF\xFE";
    for (const char c : std::string("Domanda,A,B,Esatta\r\nUno?,s\xC3\xAC,no,B\r\n")) {
        // Every character here but "\xC3\xAC" is ASCII.
        if (c == '\xC3')
            continue;
        utf16 += c == '\xAC' ? '\xEC' : c;
        utf16 += '\0';
    }
    dir.Scrivi("utf16.csv", utf16);

    importa::Opzioni opzioni;
    opzioni.scartaErrate = true;
    const auto misto = importa::ImportaBanca(dir.File("misto.csv"), dir.File("misto.dat"), opzioni);
    ASSERT_TRUE(misto.scritto);
    EXPECT_EQ(misto.quesiti, 4);
    ASSERT_EQ(misto.avvisi.size(), 1u);
    EXPECT_EQ(misto.avvisi[0],
        dir.File("misto.csv") + ": file UTF-8 con byte estranei, letti come caratteri Windows-1252 alle righe 3 e 5");
    const auto greco = importa::ImportaBanca(dir.File("greco.csv"), dir.File("greco.dat"), opzioni);
    ASSERT_TRUE(greco.scritto);
    ASSERT_EQ(greco.errori.size(), 1u);
    EXPECT_EQ(greco.errori[0], dir.File("greco.csv") + ":3: il carattere U+03C9 'ω' non esiste in Windows-1252");
    const auto u16 = importa::ImportaBanca(dir.File("utf16.csv"), dir.File("utf16.dat"), {});
    ASSERT_TRUE(u16.scritto) << u16.errori.front();

    struct Atteso {
        std::string banca;
        std::string testo;
    } attesi[] = {
        { "misto.dat", R"("Descrizione": "Città?", "Risposte": ["sì", "no")" },
        { "misto.dat", R"("Descrizione": "Più?", "Risposte": ["sì", "no")" },
        { "greco.dat", R"("Descrizione": "Se alfa <= PI, la città?")" },
        { "utf16.dat", R"("RispostaCorretta": 2, "Descrizione": "Uno?", "Risposte": ["sì", "no")" },
    };
    for (const auto& a : attesi) {
        std::ostringstream json, errori;
        ASSERT_EQ(banca::Show(dir.File(a.banca), false, json, errori), 0) << errori.str();
        EXPECT_NE(json.str().find(a.testo), std::string::npos) << json.str();
    }
}

// A UTF-16 file whose name does not tell its format is recognised by its content.
TEST(TestoImportato, FileUtf16SenzaEstensioneNota)
{
    TempDir dir;
    std::string aiken = "\xFF\xFE";
    for (const char c : std::string("Quale?\r\nA. uno\r\nB. due\r\nANSWER: B\r\n")) {
        aiken += c;
        aiken += '\0';
    }
    dir.Scrivi("quiz.txt", aiken);
    const auto esito = importa::ImportaBanca(dir.File("quiz.txt"), dir.File("b.dat"), {});
    ASSERT_TRUE(esito.scritto) << esito.errori.front();
    EXPECT_EQ(esito.quesiti, 1);
}

} // namespace
