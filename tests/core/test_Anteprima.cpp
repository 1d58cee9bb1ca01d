// The import's preview counts what the import itself does, from the same
// readers, for every format.

#include "import/Anteprima.h"
#include "import/ImportaBanca.h"

#include "TempDir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>

namespace {

const std::string kDati = TESSALIO_TEST_DATA;

struct Caso {
    const char* file;
    importa::Formato formato;
};

class AnteprimaComeImport : public ::testing::TestWithParam<Caso> { };

TEST_P(AnteprimaComeImport, StessiConteggiDellImportazione)
{
    TempDir cartella;
    const std::string sorgente = kDati + "/" + GetParam().file;
    const importa::Anteprima a = importa::PreparaAnteprima(sorgente, importa::Opzioni {});
    ASSERT_TRUE(a.errore.empty());
    EXPECT_EQ(a.formato, GetParam().formato);
    EXPECT_EQ(a.riconosciuto, GetParam().formato);

    importa::Opzioni scarta;
    scarta.scartaErrate = true;
    const importa::Esito esito = importa::ImportaBanca(sorgente, cartella.File("banca.dat"), scarta);
    EXPECT_EQ(a.corrette, esito.quesiti);
    EXPECT_EQ(a.errate, esito.scartate);
    // Sheets left out are told like questions skipped, but not counted as such.
    EXPECT_EQ(a.avvisi.size(), esito.avvisi.size());
    EXPECT_LE(a.saltate, static_cast<int>(esito.avvisi.size()));
    EXPECT_EQ(a.bloccante, !esito.scritto);
    int buone = 0;
    for (const auto& r : a.righe)
        buone += r.motivo.empty();
    EXPECT_EQ(buone, a.corrette); // every question of these small files is shown
}

INSTANTIATE_TEST_SUITE_P(Formati, AnteprimaComeImport,
    ::testing::Values(Caso { "import_errate.csv", importa::Formato::Csv },
        Caso { "import_excel.csv", importa::Formato::Csv }, Caso { "import_sempre_a.csv", importa::Formato::Csv },
        Caso { "import_senza_intestazione.tsv", importa::Formato::Csv }, Caso { "import.xlsx", importa::Formato::Xlsx },
        Caso { "import.aiken", importa::Formato::Aiken }, Caso { "import.gift", importa::Formato::Gift },
        Caso { "import.xml", importa::Formato::Moodle }, Caso { "importa_errata_aiken.txt", importa::Formato::Aiken },
        Caso { "anteprima_una_errata.csv", importa::Formato::Csv }));

TEST(Anteprima, ColonneDateDallUtenteEIntestazioneRipetuta)
{
    TempDir cartella;
    // The second "Domanda" column is left alone, as the reader does.
    cartella.Scrivi("t.csv", "Domanda;A;B;Domanda;Tipo strano\nUno?;x;y;altro;z\n");
    importa::Anteprima a = importa::PreparaAnteprima(cartella.File("t.csv"), importa::Opzioni {});
    EXPECT_EQ(a.rigaIntestazione, 1);
    EXPECT_EQ(a.colonne, (std::vector<std::string> { "domanda", "a", "b", "-", "-" }));
    EXPECT_EQ(a.esempi.size(), 1u);
    EXPECT_EQ(a.corrette, 1);

    importa::Opzioni opzioni;
    opzioni.colonne = { "-", "a", "b", "domanda" };
    a = importa::PreparaAnteprima(cartella.File("t.csv"), opzioni);
    EXPECT_EQ(a.colonne, (std::vector<std::string> { "-", "a", "b", "domanda", "-" }));
    ASSERT_EQ(a.righe.size(), 1u);
    EXPECT_EQ(a.righe[0].quesito.domanda, "altro");

    EXPECT_EQ(importa::NomeColonna("Risposta esatta"), "esatta");
    EXPECT_EQ(importa::NomeColonna("boh"), "-");
    // Read as the import reads: a FIFO or a folder is refused before it is read
    // (the window would wait forever), and the reason is given.
    EXPECT_EQ(importa::PreparaAnteprima(cartella.File("manca.csv"), {}).errore,
        "impossibile leggere il file (il file non esiste)");
    ASSERT_EQ(mkfifo(cartella.File("tubo.csv").c_str(), 0600), 0);
    EXPECT_EQ(importa::PreparaAnteprima(cartella.File("tubo.csv"), {}).errore,
        "impossibile leggere il file (è una FIFO, non un file)");
    EXPECT_EQ(importa::PreparaAnteprima(cartella.Percorso(), {}).errore,
        "impossibile leggere il file (è una cartella, non un file)");
    // Past the import's own limit: refused by size, not read into memory.
    {
        std::FILE* grande = std::fopen(cartella.File("grande.csv").c_str(), "wb");
        ASSERT_NE(grande, nullptr);
        ASSERT_EQ(ftruncate(fileno(grande), static_cast<off_t>(importa::kLimiteSorgente + 1)), 0);
        std::fclose(grande);
        EXPECT_EQ(importa::PreparaAnteprima(cartella.File("grande.csv"), {})
                      .errore.rfind("impossibile leggere il file (il file supera il limite di ", 0),
            0u);
    }

    // A damaged table with thousands of columns offers a choice for the first ones only.
    cartella.Scrivi("larga.csv", "Domanda;A;B" + std::string(5000, ';') + "\nX?;1;2\n");
    a = importa::PreparaAnteprima(cartella.File("larga.csv"), {});
    EXPECT_EQ(a.colonne.size(), 64u);
    EXPECT_EQ(a.intestazione.size(), 64u);
    EXPECT_EQ(a.corrette, 1);
}

} // namespace
