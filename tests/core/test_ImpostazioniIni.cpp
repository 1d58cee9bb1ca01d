// The settings file: read as Qt writes it, changed one line at a time, never
// waited on, and left as it was by a change that fails.

#include "ProvaTrainer.h"
#include "Rules.h"

#include "platform/cBloccoFile.h"
#include "platform/cImpostazioniIni.h"
#include "trainer/ModTessalio.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(ImpostazioniIni, LeggeIValoriComeLiScriveQt)
{
    const std::string testo = "[General]\nNumero=fuori\n\n[ORV1]\r\nNumero=50\r\nIDIniziale=\"1, 2\"\r\n"
                              "Lista=a, b ,c\r\nCommento=valore ; nota\r\nChiocciola=@@x\r\nNulla=@Invalid()\r\n"
                              "Escape=\"a\\tb\\\\c\\\"d\\x41\"\r\nAccenti=perch\xC3\xA9\r\n  Spazi  =  uno  \r\n"
                              "Doppia=prima\r\n[Altro]\r\nNumero=altrove\r\n[ORV1]\r\nDoppia=seconda\r\n";
    struct Caso {
        const char* chiave;
        std::optional<std::string> atteso;
    };
    const Caso casi[] = {
        { "Numero", "50" },
        { "IDIniziale", "1, 2" },
        { "Lista", "a, b, c" },
        { "Commento", "valore" },
        { "Chiocciola", "@x" },
        { "Nulla", std::nullopt },
        { "Escape", "a\tb\\c\"dA" },
        { "Accenti", "perch\xC3\xA9" },
        { "Spazi", "uno" },
        { "Doppia", "seconda" },
        { "Manca", std::nullopt },
    };
    for (const auto& caso : casi)
        EXPECT_EQ(cImpostazioniIni::Valore(testo, "ORV1", caso.chiave), caso.atteso) << caso.chiave;
    EXPECT_EQ(cImpostazioniIni::Valore("\xEF\xBB\xBF[ORV1]\nNumero=5\n", "ORV1", "Numero"), "5"); // a BOM first

    // Whatever we write reads back the same.
    for (const std::string valore : { "semplice", "1, 2", "a;b", "x=y", " spazi ", "@chiocciola", "tab\tfine\n",
             "\"virgolette\"", "barra\\", "nul\x01" "1", "perch\xC3\xA9", "" }) {
        const std::string scritto = cImpostazioniIni::ConValore("", "ORV1", "Chiave", valore);
        EXPECT_EQ(cImpostazioniIni::Valore(scritto, "ORV1", "Chiave"), valore) << scritto;
    }
}

// A change touches the line of its key, or adds one to the section; every
// other line stays as it was, the ones nobody can read included.
TEST(ImpostazioniIni, UnCambiamentoLasciaLeAltreRigheComeSono)
{
    const std::string danneggiato = "[ORV1]\r\nNumero=30\r\nquesta riga non vuol dire nulla\r\n[rotta\r\n"
                                    "\r\n[Altro]\r\nX=1\r\n";
    EXPECT_EQ(cImpostazioniIni::ConValore(danneggiato, "ORV1", "Numero", "50"),
        "[ORV1]\r\nNumero=50\r\nquesta riga non vuol dire nulla\r\n[rotta\r\n\r\n[Altro]\r\nX=1\r\n");
    EXPECT_EQ(cImpostazioniIni::ConValore(danneggiato, "ORV1", "Ordine", "2"),
        "[ORV1]\r\nNumero=30\r\nquesta riga non vuol dire nulla\r\nOrdine=2\r\n[rotta\r\n\r\n[Altro]\r\nX=1\r\n");
    EXPECT_EQ(cImpostazioniIni::ConValore("[Altro]\nX=1", "ORV1", "Ordine", "2"), "[Altro]\nX=1\n\n[ORV1]\nOrdine=2\n");
    EXPECT_EQ(cImpostazioniIni::ConValore("", "ORV1", "Ordine", "2"), "[ORV1]\nOrdine=2\n");
    // The keys after a heading that never closes are not the section's.
    EXPECT_EQ(cImpostazioniIni::Valore("[ORV1]\nA=1\n[rotta\nB=2\n", "ORV1", "B"), std::nullopt);
}

class ImpostazioniUtenteProva : public prova::ProvaTrainer {
protected:
    void TearDown() override
    {
        piattaforma::Installa(&piattaforma.settings);
        Concorsi.clear();
        prova::ProvaTrainer::TearDown();
    }
    // "tessalio-banca rules C1 --wrong -0,33" with the settings in `file`.
    int Regole(const std::string& file, std::string& errori)
    {
        banca::ImpostazioniUtente impostazioni(file);
        piattaforma::Installa(&impostazioni);
        banca::ValoriRegole valori;
        valori.errata = "-0,33";
        std::ostringstream o, e;
        const int esito = banca::Regole("C1", valori, o, e);
        errori = e.str();
        piattaforma::Installa(&piattaforma.settings);
        return esito;
    }
};

TEST_F(ImpostazioniUtenteProva, RulesConUnFileDanneggiatoTieneLaRigaCheNonCapisce)
{
    const std::string prima = "[ORV1]\nCodConcorso=DIR\nriga illeggibile\n";
    dir.Scrivi("Tessalio.ini", prima);
    std::string errori;
    ASSERT_EQ(Regole(dir.File("Tessalio.ini"), errori), 0) << errori;
    const std::string dopo = dir.Leggi("Tessalio.ini");
    EXPECT_TRUE(dopo.starts_with(prima)) << dopo;
    EXPECT_NE(dopo.find("EsamePuntiErrata_C1=-0.33\n"), std::string::npos) << dopo;
    EXPECT_EQ(cImpostazioniIni(dir.File("Tessalio.ini")).Leggi("CodConcorso", ""), "DIR");
}

// A FIFO (or a folder) in place of the settings file is never opened: the
// defaults hold, nothing is written, and a command that must write fails.
TEST_F(ImpostazioniUtenteProva, UnFileDelleImpostazioniCheNonEUnFileNonBlocca)
{
    const std::string fifo = dir.File("Tessalio.ini");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cImpostazioniIni impostazioni(fifo); // would wait for ever if it opened the FIFO
    EXPECT_NE(impostazioni.Problema().find("FIFO"), std::string::npos) << impostazioni.Problema();
    EXPECT_EQ(impostazioni.Leggi("Numero", "Tutti"), "Tutti");
    impostazioni.Scrivi("Numero", "30");
    EXPECT_FALSE(impostazioni.Scritte());
    EXPECT_TRUE(fs::is_fifo(fifo));

    std::string errori;
    EXPECT_EQ(Regole(fifo, errori), 1);
    EXPECT_NE(errori.find("impossibile scrivere le impostazioni dell'utente"), std::string::npos) << errori;
    EXPECT_TRUE(fs::is_fifo(fifo));

    // A folder that cannot be written: the command fails and the file is as it was.
    const std::string cartella = dir.File("sola-lettura");
    fs::create_directories(cartella);
    dir.Scrivi("sola-lettura/Tessalio.ini", "[ORV1]\nNumero=30\n");
    fs::permissions(cartella, fs::perms::owner_read | fs::perms::owner_exec);
    fs::permissions(cartella + "/Tessalio.ini", fs::perms::owner_read);
    if (access((cartella + "/Tessalio.ini").c_str(), W_OK) != 0) { // root writes anyway
        EXPECT_EQ(Regole(cartella + "/Tessalio.ini", errori), 1);
        EXPECT_EQ(dir.Leggi("sola-lettura/Tessalio.ini"), "[ORV1]\nNumero=30\n");
    }
    fs::permissions(cartella, fs::perms::owner_all);
}

// The trainer and the bank tool changing the settings at the same moment: each
// change reads the file again and rewrites it, and neither loses the other's.
TEST_F(ImpostazioniUtenteProva, DueProgrammiCheScrivonoInsiemeTengonoEntrambiICambiamenti)
{
    const std::string file = dir.File("Tessalio.ini");
    dir.Scrivi("Tessalio.ini", "[ORV1]\r\nNumero=30\r\n");
    constexpr int kCambiamenti = 60;
    auto scrivi = [&](const char* prefisso) {
        cImpostazioniIni impostazioni(file);
        for (int i = 0; i < kCambiamenti; ++i)
            impostazioni.Scrivi(prefisso + std::to_string(i), "1");
        return impostazioni.Scritte();
    };
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0)
        _exit(scrivi("Figlio") ? 0 : 1);
    EXPECT_TRUE(scrivi("Padre"));
    int stato = 0;
    ASSERT_EQ(waitpid(figlio, &stato, 0), figlio);
    EXPECT_TRUE(WIFEXITED(stato) && WEXITSTATUS(stato) == 0);

    cImpostazioniIni letto(file);
    int mancanti = 0;
    for (const char* prefisso : { "Padre", "Figlio" })
        for (int i = 0; i < kCambiamenti; ++i)
            mancanti += letto.Leggi(prefisso + std::to_string(i), "") != "1";
    EXPECT_EQ(mancanti, 0);
    EXPECT_EQ(letto.Leggi("Numero", ""), "30");
}

// A holder of the lock that is stuck (a stopped tessalio-banca) costs the
// trainer one wait, not one for each of the keys it writes in a row; once the
// lock is free again, changes wait for it as before.
TEST_F(ImpostazioniUtenteProva, UnBloccoFermoCostaUnaSolaAttesa)
{
    const std::string file = dir.File("Tessalio.ini");
    cBloccoFile fermo;
    ASSERT_TRUE(fermo.Prendi(file + ".lock", 0));
    cImpostazioniIni impostazioni(file);
    const int attesa = impostazioni.AttesaBlocco();
    EXPECT_GT(attesa, 0);
    impostazioni.Scrivi("Area", "1");
    EXPECT_EQ(impostazioni.AttesaBlocco(), 0);
    impostazioni.Scrivi("Numero", "30");
    EXPECT_EQ(impostazioni.AttesaBlocco(), 0);
    fermo.Lascia();
    impostazioni.Scrivi("Ordine", "2");
    EXPECT_EQ(impostazioni.AttesaBlocco(), attesa);
    EXPECT_TRUE(impostazioni.Scritte());
    cImpostazioniIni letto(file);
    EXPECT_EQ(letto.Leggi("Area", "") + letto.Leggi("Numero", "") + letto.Leggi("Ordine", ""), "1302");
}

// The very first change, into a folder not made yet, is made under the lock
// like any other: the trainer and the bank tool at their first run keep both.
TEST_F(ImpostazioniUtenteProva, LaPrimaModificaInUnaCartellaNuovaPrendeIlBlocco)
{
    const std::string file = dir.File("nuova/Tessalio/Tessalio.ini");
    cImpostazioniIni impostazioni(file);
    impostazioni.Scrivi("Numero", "30");
    EXPECT_TRUE(impostazioni.Scritte());
    EXPECT_TRUE(fs::is_regular_file(file + ".lock"));
    EXPECT_EQ(cImpostazioniIni(file).Leggi("Numero", ""), "30");
}

// Whatever sits at the lock's name is never written through nor waited on.
TEST_F(ImpostazioniUtenteProva, UnFileDiBloccoStranoNonFermaNeTocca)
{
    const std::string file = dir.File("Tessalio.ini");
    const std::string blocco = file + ".lock";
    dir.Scrivi("altro.txt", "non toccare");
    for (const char* tipo : { "link", "link rotto", "fifo", "cartella" }) {
        SCOPED_TRACE(tipo);
        const std::string t = tipo;
        if (t == "link")
            fs::create_symlink(dir.File("altro.txt"), blocco);
        else if (t == "link rotto")
            fs::create_symlink(dir.File("nuovo.txt"), blocco);
        else if (t == "fifo")
            ASSERT_EQ(mkfifo(blocco.c_str(), 0600), 0);
        else
            fs::create_directories(blocco);
        cImpostazioniIni impostazioni(file);
        impostazioni.Scrivi("Numero", t);
        EXPECT_TRUE(impostazioni.Scritte());
        EXPECT_EQ(cImpostazioniIni(file).Leggi("Numero", ""), t);
        EXPECT_EQ(dir.Leggi("altro.txt"), "non toccare");
        EXPECT_FALSE(fs::exists(dir.File("nuovo.txt")));
        fs::remove_all(blocco);
    }
}

} // namespace
