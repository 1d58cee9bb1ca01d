#include "Comandi.h"
#include "Concorsi.h"
#include "ProvaTrainer.h"

#include "model/FileTesto.h"
#include "platform/FileDellaBanca.h"
#include "platform/cBloccoFile.h"
#include "platform/cFileSystem.h"
#include "quiz/cRisultatiSimulazione.h"
#include "trainer/cCatalogoConcorsi.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <sstream>

namespace {

namespace fs = std::filesystem;

class CatalogoUtente : public prova::ProvaTrainer {
protected:
    std::string Cartella() const { return dir.File("dati-utente/banche"); }
    std::string NelCatalogo(const std::string& nome) const { return Cartella() + "/" + nome; }
    std::string LeggiCatalogo() const
    {
        std::string testo;
        (void)LeggiFile(NelCatalogo("concorsi.ini"), testo);
        return testo;
    }
    void ScriviCatalogo(const std::string& testo) const
    {
        fs::create_directories(Cartella());
        dir.Scrivi("dati-utente/banche/concorsi.ini", testo);
    }
    // A bank of three questions in the program folder, to be added.
    std::string Sorgente(const std::string& nome = "nuova.dat") const
    {
        dir.Scrivi(nome, prova::TestoBanca({ "Uno", "Due" }, { { 1, 1, 1 }, { 2, 1, 1 }, { 3, 2, 1 } }));
        return dir.File(nome);
    }
    static cVoceCatalogo Voce(const std::string& codice, const std::string& descrizione = "Un concorso")
    {
        cVoceCatalogo voce;
        voce.Codice = codice;
        voce.Descrizione = descrizione;
        return voce;
    }
};

TEST_F(CatalogoUtente, AggiungeCopiandoLaBancaERiletturaUguale)
{
    cCatalogoConcorsi catalogo;
    ASSERT_EQ(catalogo.Cartella(), Cartella());
    ASSERT_TRUE(catalogo.Carica()); // no file yet: an empty catalogue
    auto voce = Voce("PENIT", "  Agenti di polizia penitenziaria, 2025 ");
    voce.DomandeEsame = 60;
    voce.MinutiEsame = 45;
    ASSERT_TRUE(catalogo.Aggiungi(Sorgente(), voce));
    ASSERT_TRUE(catalogo.Aggiungi(Sorgente("b.dat"), Voce("Sec-2")));

    EXPECT_EQ(dir.Leggi("dati-utente/banche/PENIT.dat"), dir.Leggi("nuova.dat"));
    EXPECT_EQ(fs::status(Cartella()).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(fs::status(dir.File("dati-utente")).permissions() & fs::perms::all, fs::perms::owner_all);

    cCatalogoConcorsi riletto;
    ASSERT_TRUE(riletto.Carica());
    EXPECT_TRUE(riletto.Problemi().empty());
    ASSERT_EQ(riletto.Voci().size(), 2u);
    const cVoceCatalogo& prima = riletto.Voci()[0];
    EXPECT_EQ(prima.Codice, "PENIT");
    EXPECT_EQ(prima.Descrizione, "Agenti di polizia penitenziaria, 2025");
    EXPECT_EQ(prima.NomeFile, "PENIT.dat");
    EXPECT_EQ(prima.DomandeEsame, 60);
    EXPECT_EQ(prima.MinutiEsame, 45);
    EXPECT_EQ(riletto.Voci()[1].DomandeEsame, 30); // the defaults: 30 questions in 30 minutes
    EXPECT_EQ(riletto.Voci()[1].MinutiEsame, 30);
    EXPECT_EQ(riletto.Trova("penit"), &riletto.Voci()[0]);
    // No temporary copy is left beside the catalogue: two banks, their fingerprints, the catalogue
    // and its lock file.
    EXPECT_EQ(std::distance(fs::directory_iterator(Cartella()), fs::directory_iterator()), 6);
    EXPECT_TRUE(fs::is_regular_file(NelCatalogo("concorsi.ini.lock")));
}

TEST_F(CatalogoUtente, CodiciRifiutatiSenzaToccareNulla)
{
    cCatalogoConcorsi catalogo;
    ASSERT_TRUE(catalogo.Carica());
    ASSERT_TRUE(catalogo.Aggiungi(Sorgente(), Voce("MIO")));
    const std::string prima = LeggiCatalogo();

    const struct {
        const char* codice;
        const char* motivo;
    } casi[] = {
        { "", "manca il codice" },
        { "DIR", "riservato" },
        { "c1", "riservato" }, // built-in codes in any letter case
        { "mio", "già usato" },
        { "A B", "non è valido" },
        { "../x", "non è valido" },
        { "ABCDEFGHIJKLMNOPQ", "non è valido" }, // 17 characters
        { "àè", "non è valido" },
    };
    for (const auto& caso : casi) {
        EXPECT_NE(catalogo.ControllaCodice(caso.codice).find(caso.motivo), std::string::npos) << caso.codice;
        const Esito esito = catalogo.Aggiungi(Sorgente(), Voce(caso.codice));
        EXPECT_FALSE(esito) << caso.codice;
    }
    EXPECT_TRUE(catalogo.ControllaCodice("ABCDEFGHIJKLMNOP").empty()); // 16 is fine

    const struct {
        cVoceCatalogo voce;
        const char* motivo;
    } altri[] = {
        { Voce("X1", "   "), "manca la descrizione" },
        // Blanks other than the space show nothing either.
        { Voce("X1", "\xC2\xA0\xE3\x80\x80\xE2\x80\xAF"), "manca la descrizione" },
        { Voce("X1", "\xE3\x85\xA4"), "manca la descrizione" },
        // So do a soft hyphen, a variation selector and a grapheme joiner on their own.
        { Voce("X1", "\xC2\xAD \xEF\xB8\x8F\xCD\x8F\xE1\xA0\x8E"), "manca la descrizione" },
        { Voce("X2", "riga\nnuova"), "una riga" },
        // Characters that show nothing yet break, reorder or hide the line.
        { Voce("X2", "C1 \xC2\x85"), "(U+0085)" },
        { Voce("X2", "\xC2\x9F"), "(U+009F)" },
        { Voce("X2", "lettera araba \xD8\x9C"), "(U+061C)" },
        { Voce("X2", "a\xE2\x80\x8B" "b"), "(U+200B)" },
        { Voce("X2", "a\xE2\x80\x8F"), "(U+200F)" },
        { Voce("X2", "riga\xE2\x80\xA8nuova"), "(U+2028)" },
        { Voce("X2", "\xE2\x80\xAE" "cba"), "(U+202E)" },
        { Voce("X2", "\xE2\x81\xA0"), "(U+2060)" },
        { Voce("X2", "\xE2\x81\xAF"), "(U+206F)" },
        { Voce("X2", "\xEF\xBB\xBF" "Inizio"), "(U+FEFF)" },
        // Tags and interlinear annotations hide text that is still there.
        { Voce("X2", "Vista\xF3\xA0\x80\x81\xF3\xA0\x81\x81"), "(U+E0001)" },
        { Voce("X2", "a\xEF\xBF\xB9" "b"), "(U+FFF9)" },
        // Bytes that are not UTF-8 (Windows-1252 "è", an overlong "/", a surrogate).
        { Voce("X2", "Perit\xE8"), "non è testo UTF-8" },
        { Voce("X2", "a\xC0\xAF"), "non è testo UTF-8" },
        { Voce("X2", "\xED\xA0\x80"), "non è testo UTF-8" },
        { [] {
             auto v = Voce("X3");
             v.DomandeEsame = 0;
             return v;
         }(),
            "numero di quesiti" },
        { [] {
             auto v = Voce("X4");
             v.MinutiEsame = -1;
             return v;
         }(),
            "minuti" },
    };
    for (const auto& caso : altri) {
        const Esito esito = catalogo.Aggiungi(Sorgente(), caso.voce);
        ASSERT_FALSE(esito) << caso.voce.Codice;
        EXPECT_NE(esito.Descrizione().find(caso.motivo), std::string::npos) << esito.Descrizione();
    }
    // Their neighbours are letters and blanks like any other.
    for (const char* vicini : { "Perit\xC3\xA0 \xC2\xA0 \xD8\x9B \xE2\x80\x8A \xE2\x80\xA7 \xE2\x80\xAF",
             "\xE2\x81\x9F \xE2\x81\xB0 \xEF\xBB\xBE \xF0\x9F\x98\x80 \xC3\xBF", "sopra\xC2\xADnumerari \xE2\x9D\xA4\xEF\xB8\x8F" })
        EXPECT_EQ(cCatalogoConcorsi::ControllaDescrizione(vicini), "") << vicini;
    // The length is in characters, as the message says and the window counts
    // them: 200 accented letters or emoji are fine, one more is not.
    std::string accentate, emoji;
    for (int k = 0; k < 200; ++k)
        accentate += "\xC3\xA8", emoji += "\xF0\x9F\x98\x80";
    EXPECT_EQ(cCatalogoConcorsi::ControllaDescrizione(accentate), "");
    EXPECT_EQ(cCatalogoConcorsi::ControllaDescrizione(emoji), "");
    EXPECT_NE(cCatalogoConcorsi::ControllaDescrizione(accentate + "x").find("troppo lunga"), std::string::npos);
    EXPECT_NE(cCatalogoConcorsi::ControllaDescrizione(std::string(201, 'x')).find("troppo lunga"), std::string::npos);

    // A bank that is missing or holds no question is refused too.
    EXPECT_FALSE(catalogo.Aggiungi(dir.File("manca.dat"), Voce("X5")));
    dir.Scrivi("vuota.dat", "AM:Solo argomenti\r\n");
    const Esito vuota = catalogo.Aggiungi(dir.File("vuota.dat"), Voce("X6"));
    ASSERT_FALSE(vuota);
    EXPECT_NE(vuota.Descrizione().find("non contiene quesiti"), std::string::npos);

    EXPECT_EQ(LeggiCatalogo(), prima);
    EXPECT_EQ(catalogo.Voci().size(), 1u);
    for (const char* nome : { "X1.dat", "X5.dat", "X6.dat", "DIR.dat" })
        EXPECT_FALSE(fs::exists(NelCatalogo(nome))) << nome;
}

TEST_F(CatalogoUtente, RimuovereTieneStatisticheELog)
{
    cCatalogoConcorsi catalogo;
    ASSERT_TRUE(catalogo.Carica());
    ASSERT_TRUE(catalogo.Aggiungi(Sorgente(), Voce("UNO")));
    ASSERT_TRUE(catalogo.Aggiungi(Sorgente(), Voce("DUE")));
    dir.Scrivi("dati-utente/banche/UNO.dat.rec", "statistiche");
    dir.Scrivi("dati-utente/banche/UNO.log", "log\r\n");

    EXPECT_FALSE(catalogo.Rimuovi("DIR")); // built-in
    EXPECT_FALSE(catalogo.Rimuovi("TRE")); // unknown
    ASSERT_TRUE(catalogo.Rimuovi("uno")); // letter case does not matter

    EXPECT_FALSE(fs::exists(NelCatalogo("UNO.dat")));
    EXPECT_TRUE(fs::exists(NelCatalogo("DUE.dat")));
    EXPECT_EQ(dir.Leggi("dati-utente/banche/UNO.dat.rec"), "statistiche");
    EXPECT_EQ(dir.Leggi("dati-utente/banche/UNO.log"), "log\r\n");
    cCatalogoConcorsi riletto;
    ASSERT_TRUE(riletto.Carica());
    ASSERT_EQ(riletto.Voci().size(), 1u);
    EXPECT_EQ(riletto.Voci()[0].Codice, "DUE");

    // Added again, the competition finds its statistics where they were.
    ASSERT_TRUE(riletto.Aggiungi(Sorgente(), Voce("UNO")));
    EXPECT_EQ(dir.Leggi("dati-utente/banche/UNO.dat.rec"), "statistiche");
}

TEST_F(CatalogoUtente, CatalogoGuastoTieneLeVociBuoneEConservaLOriginale)
{
    const std::string guasto = "\xEF\xBB\xBF; commento\r\n"
                               "Descrizione=fuori sezione\r\n" // 2
                               "[BUONO]\r\n" // 3
                               "Descrizione = Il concorso buono \r\n"
                               "File=BUONO.dat\r\n"
                               "DomandeEsame=abc\r\n" // 6: stays 30
                               "MinutiEsame=0\r\n" // no time limit
                               "Futuro=ignorato\r\n"
                               "[DIR]\r\n" // 9: reserved
                               "Descrizione=Finto\r\nFile=x.dat\r\n"
                               "[buono]\r\n" // 12: repeated
                               "Descrizione=Doppio\r\nFile=y.dat\r\n"
                               "[FUGA]\r\n" // 15: a bank outside the folder
                               "Descrizione=Pericolo\r\nFile=../../etc/passwd\r\n"
                               "[SENZA]\r\n" // 18: no description
                               "File=senza.dat\r\n"
                               "[rotto\r\n" // 20
                               "spazzatura\r\n" // 21
                               "[ALTRO]\nDescrizione=Con LF soli\nFile=ALTRO.dat";
    ScriviCatalogo(guasto);
    cCatalogoConcorsi catalogo;
    ASSERT_TRUE(catalogo.Carica());
    ASSERT_EQ(catalogo.Voci().size(), 2u);
    EXPECT_EQ(catalogo.Voci()[0].Codice, "BUONO");
    EXPECT_EQ(catalogo.Voci()[0].Descrizione, "Il concorso buono");
    EXPECT_EQ(catalogo.Voci()[0].DomandeEsame, 30);
    EXPECT_EQ(catalogo.Voci()[0].MinutiEsame, 0);
    EXPECT_EQ(catalogo.Voci()[1].Codice, "ALTRO");

    std::vector<int> righe;
    for (const auto& problema : catalogo.Problemi()) {
        const std::string prefisso = NelCatalogo("concorsi.ini") + ":";
        ASSERT_EQ(problema.rfind(prefisso, 0), 0u) << problema;
        righe.push_back(std::stoi(problema.substr(prefisso.size())));
    }
    EXPECT_EQ(righe, (std::vector<int> { 2, 6, 9, 12, 15, 18, 20, 21 }));

    // Rewriting it keeps the damaged original aside, and never reaches outside the folder.
    ASSERT_TRUE(catalogo.Rimuovi("BUONO"));
    EXPECT_EQ(dir.Leggi("dati-utente/banche/concorsi.ini.bak"), guasto);
    cCatalogoConcorsi riletto;
    ASSERT_TRUE(riletto.Carica());
    ASSERT_EQ(riletto.Voci().size(), 1u);
    EXPECT_EQ(riletto.Voci()[0].Codice, "ALTRO");
    // The section naming a file outside the folder stays, damaged, and unused.
    ASSERT_EQ(riletto.Danneggiate().size(), 1u);
    EXPECT_EQ(riletto.Danneggiate()[0].NomeFile, "../../etc/passwd");
    ASSERT_EQ(riletto.Problemi().size(), 1u);
    EXPECT_NE(riletto.Problemi()[0].find("FUGA danneggiato"), std::string::npos) << riletto.Problemi()[0];
}

// An exam date that does not read is written back as it was read: it needs no
// copy, so the copy that holds the lines left out is not replaced by a later rewrite.
TEST_F(CatalogoUtente, UnaDataIllegibileTenutaNonRifaLaCopia)
{
    const std::string inizio = "[UNO]\r\nDescrizione=Uno\r\nFile=UNO.dat\r\n";
    const struct {
        const char* date; // the section's DataEsame= lines
        bool copia; // a line of them is left out
    } casi[] = {
        { "DataEsame=domani\r\n", false },
        { "DataEsame=ieri\r\nDataEsame=domani\r\n", true },
        { "DataEsame=2027-03-15\r\nDataEsame=domani\r\n", true },
        { "DataEsame=domani\r\nDataEsame=2027-03-15\r\n", true },
    };
    auto cambiaIMinuti = [&](int32_t minuti) {
        cCatalogoConcorsi catalogo;
        ASSERT_TRUE(catalogo.Carica());
        cVoceCatalogo regole = *catalogo.Trova("UNO");
        regole.MinutiEsame = minuti;
        ASSERT_TRUE(catalogo.ImpostaRegole("UNO", regole));
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.date);
        fs::remove(NelCatalogo("concorsi.ini.bak"));
        const std::string guasto = inizio + caso.date;
        ScriviCatalogo(guasto);
        cambiaIMinuti(10);
        EXPECT_EQ(fs::exists(NelCatalogo("concorsi.ini.bak")), caso.copia);
        if (caso.copia) {
            EXPECT_EQ(dir.Leggi("dati-utente/banche/concorsi.ini.bak"), guasto);
        }
    }
    // A stray line goes to the copy at the first rewrite and stays there through the next.
    const std::string guasto = inizio + "spazzatura\r\nDataEsame=domani\r\n";
    ScriviCatalogo(guasto);
    cambiaIMinuti(10);
    cambiaIMinuti(20);
    EXPECT_EQ(dir.Leggi("dati-utente/banche/concorsi.ini.bak"), guasto);
    EXPECT_NE(LeggiCatalogo().find("\nMinutiEsame=20\nDataEsame=domani\n"), std::string::npos) << LeggiCatalogo();

    // "add" speaks of the copy only when it makes one.
    for (const bool stray : { false, true }) {
        fs::remove(NelCatalogo("concorsi.ini.bak"));
        ScriviCatalogo(inizio + (stray ? "spazzatura\r\n" : "") + "DataEsame=domani\r\n");
        std::ostringstream uscita, errori;
        ASSERT_EQ(banca::Esegui({ "add", Sorgente(), "--code", stray ? "DUE" : "TRE", "--description", "Altro" }, {},
                      uscita, errori),
            0)
            << errori.str();
        EXPECT_EQ(errori.str().find("righe tralasciate") != std::string::npos, stray) << errori.str();
        EXPECT_EQ(fs::exists(NelCatalogo("concorsi.ini.bak")), stray);
    }
}

TEST_F(CatalogoUtente, CatalogoIllegibileNonVieneRiscritto)
{
    fs::create_directories(NelCatalogo("concorsi.ini")); // a folder where the file should be
    cCatalogoConcorsi catalogo;
    EXPECT_FALSE(catalogo.Carica());
    EXPECT_FALSE(catalogo.Aggiungi(Sorgente(), Voce("NUOVO")));
    EXPECT_TRUE(fs::is_directory(NelCatalogo("concorsi.ini")));
    EXPECT_FALSE(fs::exists(NelCatalogo("NUOVO.dat")));
}

TEST_F(CatalogoUtente, IlTrainerElencaPrimaIPredefinitiPoiQuelliDellUtente)
{
    cCatalogoConcorsi catalogo;
    ASSERT_TRUE(catalogo.Carica());
    auto lungo = Voce("LUNGO", "Esame lungo");
    lungo.DomandeEsame = 90;
    lungo.MinutiEsame = 150;
    ASSERT_TRUE(catalogo.Aggiungi(Sorgente(), Voce("BREVE", "Esame breve")));
    ASSERT_TRUE(catalogo.Aggiungi(Sorgente(), lungo));

    InizializzaConcorsi();
    ASSERT_EQ(Concorsi.size(), 5u);
    EXPECT_EQ(Concorsi[0].Codice, "C1");
    EXPECT_FALSE(Concorsi[2].Utente);
    EXPECT_EQ(Concorsi[3].Codice, "BREVE");
    EXPECT_TRUE(Concorsi[3].Utente);
    EXPECT_EQ(Concorsi[3].NomeFile, NelCatalogo("BREVE.dat"));
    RegistraConcorsiUtente(); // again: nothing twice
    EXPECT_EQ(Concorsi.size(), 5u);

    // Each competition draws its own simulated exam.
    const struct {
        std::string file;
        int32_t ore, minuti, domande;
    } casi[] = {
        { "orvc1.dat", 1, 0, 100 }, { NelCatalogo("BREVE.dat"), 0, 30, 30 }, { NelCatalogo("LUNGO.dat"), 2, 30, 90 },
        { "altra.dat", 1, 0, 100 }, // a bank outside the catalogue: the edition's exam
    };
    for (const auto& caso : casi) {
        TestCorrente.FileConcorso = caso.file;
        SvuotaSetEsame();
        CaricaSetEsame();
        EXPECT_EQ(OreEsame, caso.ore) << caso.file;
        EXPECT_EQ(MinutiEsame, caso.minuti) << caso.file;
        ASSERT_EQ(ElencoSetEsame.size(), 1u);
        EXPECT_EQ(ElencoSetEsame[0].NumeroDomande, caso.domande) << caso.file;
        EXPECT_EQ(ElencoSetEsame[0].IDArgomento, 0);
    }

    // The log of a user's bank lies beside it.
    TestCorrente.FileBanca = NelCatalogo("BREVE.dat");
    ScriviLog("DOM:prova");
    EXPECT_EQ(dir.Leggi("dati-utente/banche/BREVE.log"), "DOM:prova\r\n");
    EXPECT_EQ(FileSystem().PercorsoStatistiche(TestCorrente.FileBanca), NelCatalogo("BREVE.dat.rec"));

    fs::remove_all(Cartella());
    InizializzaConcorsi();
    EXPECT_EQ(Concorsi.size(), 3u);
}

TEST_F(CatalogoUtente, RigaDiComandoAggiungeElencaRimuove)
{
    const std::string banca = Sorgente();
    auto esegui = [](std::vector<std::string> argomenti, std::string* uscita = nullptr, std::string* errori = nullptr) {
        std::ostringstream out, err;
        const int stato = banca::Esegui(argomenti, {}, out, err);
        if (uscita)
            *uscita = out.str();
        if (errori)
            *errori = err.str();
        return stato;
    };
    std::string out, err;
    ASSERT_EQ(
        esegui({ "add", banca, "--code", "PENIT", "--description", "Polizia penitenziaria", "--exam-minutes", "45" },
            &out, &err),
        0)
        << err;
    EXPECT_EQ(out, "aggiunto il concorso PENIT: " + NelCatalogo("PENIT.dat") + "\n");

    ASSERT_EQ(esegui({ "list" }, &out, &err), 0);
    EXPECT_EQ(out.find("C1\t107 posti area C, posizione C1\t"), 0u) << out;
    EXPECT_NE(
        out.find("\nPENIT\tPolizia penitenziaria\t" + NelCatalogo("PENIT.dat") + "\tesame: 30 quesiti, 45 minuti\n"),
        std::string::npos)
        << out;
    EXPECT_LT(out.find("ARC\t"), out.find("PENIT\t"));

    // A description with an 8-bit CSI or a right-to-left override is refused; one
    // already in the catalogue is printable in the list.
    const std::string strana = "a\xC2\x9B" "31m \xE2\x80\xAE" "cba";
    EXPECT_EQ(esegui({ "add", banca, "--code", "STRANO", "--description", strana }, &out, &err), 1);
    EXPECT_EQ(err, "tessalio-banca: la descrizione contiene un carattere invisibile o di controllo (U+009B)\n");
    EXPECT_EQ(esegui({ "add", banca, "--code", "STRANO", "--description", "cba \xE2\x80\xAE" }, &out, &err), 1);
    EXPECT_NE(err.find("(U+202E)"), std::string::npos) << err;
    ScriviCatalogo(LeggiCatalogo() + "\n[STRANO]\nDescrizione=" + strana + "\nFile=STRANO.dat\n");
    ASSERT_EQ(esegui({ "list" }, &out, &err), 0) << err;
    EXPECT_NE(out.find("\nSTRANO\ta?31m ?cba\t"), std::string::npos) << out;
    ASSERT_EQ(esegui({ "remove", "STRANO" }, &out, &err), 0) << err;

    fs::remove(NelCatalogo("PENIT.dat"));
    ASSERT_EQ(esegui({ "list" }, &out), 0);
    EXPECT_NE(out.find("45 minuti\tbanca mancante\n"), std::string::npos);

    EXPECT_EQ(esegui({ "add", banca, "--code", "ARC", "--description", "x" }, nullptr, &err), 1);
    EXPECT_NE(err.find("riservato"), std::string::npos);
    EXPECT_EQ(
        esegui({ "add", banca, "--code", "Z", "--description", "x", "--exam-questions", "tanti" }, nullptr, &err), 1);
    EXPECT_EQ(esegui({ "remove", "ARC" }, nullptr, &err), 1);
    EXPECT_EQ(esegui({ "remove", "NESSUNO" }, nullptr, &err), 1);
    ASSERT_EQ(esegui({ "remove", "penit" }, &out, &err), 0) << err;
    EXPECT_EQ(out, "rimosso il concorso PENIT (statistiche e log restano in " + Cartella() + ")\n");

    // Words that make no command: one line says what is wrong.
    for (const auto& parole : std::vector<std::vector<std::string>> { { "add", banca }, { "add", banca, "--code", "X" },
             { "add", banca, "--code", "X", "--description" }, { "add", banca, "--colour", "x" }, { "list", "x" },
             { "remove" } })
        EXPECT_EQ(esegui(parole), 1) << parole.size();
}

// A hand-edited File= may name any file of the folder: such a section is
// damaged. It stays in the catalogue, is never offered, and "remove" deletes
// nothing of it; the other competitions keep working.
TEST_F(CatalogoUtente, UnaVoceConUnFileEstraneoEDanneggiataENonCancellaNulla)
{
    const char* nomi[]
        = { "concorsi.ini", "DUE.dat", "DUE.dat.rec", "DUE.log", "concorsi.ini.bak", "due.dat", "../fuori.dat", "" };
    for (const char* nome : nomi) {
        SCOPED_TRACE(nome);
        fs::remove_all(Cartella());
        fs::remove(dir.File("fuori.dat"));
        fs::create_directories(Cartella());
        const std::string catalogo = "[UNO]\nDescrizione=Uno\nFile=UNO.dat\n\n[DUE]\nDescrizione=Due\nFile=DUE.dat\n\n"
                                     "[X]\nDescrizione=Ritoccato a mano\nFile="
            + std::string(nome) + "\nDomandeEsame=40\n";
        ScriviCatalogo(catalogo);
        for (const char* file : { "UNO.dat", "DUE.dat", "DUE.dat.rec", "DUE.log", "concorsi.ini.bak", "due.dat" })
            if (!fs::exists(NelCatalogo(file)))
                dir.Scrivi("dati-utente/banche/" + std::string(file), file);
        dir.Scrivi("dati-utente/fuori.dat", "fuori");

        cCatalogoConcorsi letto;
        ASSERT_TRUE(letto.Carica());
        ASSERT_EQ(letto.Voci().size(), 2u);
        ASSERT_EQ(letto.Danneggiate().size(), 1u);
        EXPECT_EQ(letto.Danneggiate()[0].Codice, "X");
        ASSERT_EQ(letto.Problemi().size(), 1u);
        EXPECT_NE(letto.Problemi()[0].find("concorso X danneggiato"), std::string::npos) << letto.Problemi()[0];
        EXPECT_EQ(letto.Trova("X"), nullptr);
        EXPECT_NE(letto.ControllaCodice("x"), ""); // its code stays taken

        // Never offered for drilling.
        InizializzaConcorsi();
        EXPECT_TRUE(std::none_of(Concorsi.begin(), Concorsi.end(), [](const cConcorso& c) { return c.Codice == "X"; }));

        // Another change keeps the section as it stands.
        ASSERT_TRUE(letto.Rimuovi("UNO"));
        EXPECT_FALSE(fs::exists(NelCatalogo("UNO.dat")));
        EXPECT_NE(LeggiCatalogo().find(
                      "[X]\nDescrizione=Ritoccato a mano\nFile=" + std::string(nome) + "\nDomandeEsame=40\n"),
            std::string::npos)
            << LeggiCatalogo();
        // Removing it deletes no file at all.
        std::vector<std::string> filePrima;
        for (const auto& voce : fs::directory_iterator(Cartella()))
            filePrima.push_back(voce.path().filename().string());
        ASSERT_TRUE(letto.Rimuovi("x"));
        for (const auto& file : filePrima)
            EXPECT_TRUE(fs::exists(NelCatalogo(file))) << file;
        EXPECT_EQ(dir.Leggi("dati-utente/fuori.dat"), "fuori");
        cCatalogoConcorsi riletto;
        ASSERT_TRUE(riletto.Carica());
        EXPECT_TRUE(riletto.Problemi().empty());
        EXPECT_TRUE(riletto.Danneggiate().empty());
        ASSERT_EQ(riletto.Voci().size(), 1u);
        EXPECT_EQ(riletto.Voci()[0].Codice, "DUE");
    }
}

// What a hand edit left in the catalogue reaches the terminal with control
// characters (C1 in a description, DEL in a damaged section's file name) and
// stray bytes as "?": a description cannot send escape sequences or shift
// the columns of "list", nor through the message of a code already used.
TEST_F(CatalogoUtente, ElencoSenzaCaratteriDiControllo)
{
    ScriviCatalogo("[UNO]\nDescrizione=Uno\xC2\x9B" "31m rosso \x9B" "2J\xC3\xA8\nFile=UNO.dat\n\n"
                   "[X]\nDescrizione=Ritoccato\xC2\x85" "a mano\nFile=ALTRO\x7f\xC2\x9B" "2J.dat\n");
    dir.Scrivi("dati-utente/banche/UNO.dat", "banca");
    std::ostringstream uscita, errori;
    ASSERT_EQ(banca::Esegui({ "list" }, {}, uscita, errori), 0) << errori.str();
    const std::string elenco = uscita.str();
    EXPECT_NE(elenco.find("\nUNO\tUno?31m rosso ?2J\xC3\xA8\t" + NelCatalogo("UNO.dat") + "\tesame: "),
        std::string::npos)
        << elenco;
    EXPECT_NE(elenco.find("\nX\tRitoccato?a mano\tALTRO??2J.dat\tdanneggiato: "), std::string::npos) << elenco;
    EXPECT_NE(errori.str().find("File=ALTRO??2J.dat non è la sua banca"), std::string::npos) << errori.str();
    for (const std::string& testo : { elenco, errori.str() }) {
        EXPECT_EQ(testo.find('\x7f'), std::string::npos);
        EXPECT_EQ(testo.find("\xC2\x9B"), std::string::npos);
        EXPECT_EQ(testo.find("\xC2\x85"), std::string::npos);
    }

    std::ostringstream u2, e2;
    EXPECT_EQ(banca::Esegui({ "add", Sorgente(), "--code", "uno", "--description", "Altro" }, {}, u2, e2), 1);
    EXPECT_NE(e2.str().find("è già usato dal concorso \"Uno?31m rosso ?2J\xC3\xA8\""), std::string::npos) << e2.str();
}

TEST_F(CatalogoUtente, AggiungereNonSovrascriveENullaCambiaSeFallisce)
{
    // A damaged section names NUOVO.dat: adding NUOVO must not overwrite it.
    ScriviCatalogo("[VECCHIO]\nDescrizione=Vecchio\nFile=NUOVO.dat\n");
    dir.Scrivi("dati-utente/banche/NUOVO.dat", "la banca di VECCHIO");
    cCatalogoConcorsi catalogo;
    ASSERT_TRUE(catalogo.Carica());
    const Esito negato = catalogo.Aggiungi(Sorgente(), Voce("NUOVO"));
    ASSERT_FALSE(negato);
    EXPECT_NE(negato.Descrizione().find("VECCHIO"), std::string::npos) << negato.Descrizione();
    EXPECT_EQ(dir.Leggi("dati-utente/banche/NUOVO.dat"), "la banca di VECCHIO");

    // Nor a file a planted link leads to.
    dir.Scrivi("dati-utente/banche/ALTRUI.dat.rec", "statistiche di un altro");
    fs::create_symlink("ALTRUI.dat.rec", NelCatalogo("LINK.dat"));
    EXPECT_FALSE(catalogo.Aggiungi(Sorgente(), Voce("LINK")));
    EXPECT_EQ(dir.Leggi("dati-utente/banche/ALTRUI.dat.rec"), "statistiche di un altro");

    // A catalogue that cannot be saved (its copy of the damaged lines cannot be
    // written): the stray bank that was there before is back, byte for byte.
    ScriviCatalogo("[OK]\nDescrizione=Buono\nFile=OK.dat\n[rotto\n");
    dir.Scrivi("dati-utente/banche/ALTRO.dat", "una banca rimasta");
    fs::create_directories(NelCatalogo("concorsi.ini.bak/x"));
    cCatalogoConcorsi guasto;
    ASSERT_TRUE(guasto.Carica());
    const std::string prima = LeggiCatalogo();
    const Esito fallito = guasto.Aggiungi(Sorgente(), Voce("ALTRO"));
    ASSERT_FALSE(fallito);
    EXPECT_NE(fallito.Descrizione().find("cartella"), std::string::npos) << fallito.Descrizione();
    EXPECT_EQ(dir.Leggi("dati-utente/banche/ALTRO.dat"), "una banca rimasta");
    EXPECT_EQ(LeggiCatalogo(), prima);
    EXPECT_FALSE(fs::exists(NelCatalogo("ALTRO.dat.impronta")));
    EXPECT_EQ(guasto.Trova("ALTRO"), nullptr);
    for (const auto& voce : fs::directory_iterator(Cartella()))
        EXPECT_FALSE(voce.path().filename().string().ends_with(".tmp")) << voce.path();
}

// The names the trainer, the bank tool and the catalogue all give a bank's files.
TEST(FileDellaBanca, UnNomePerOgniFile)
{
    using F = FileDellaBanca;
    const struct {
        const char* banca;
        F quale;
        const char* nome;
    } casi[] = {
        { "orvc1.dat", F::Statistiche, "orvc1.dat.rec" },
        { "orvc1.dat", F::Log, "orvc1.log" },
        { "orvc1.dat", F::Risultati, "orvc1.sim" },
        { "/dati/banche/PENIT.dat", F::Impronta, "PENIT.dat.impronta" },
        { "/dati/banche/PENIT.dat", F::Risultati, "PENIT.sim" },
        { "/dati/v1.2/banca", F::Log, "banca.log" }, // a dot in a folder is no extension
    };
    for (const auto& caso : casi)
        EXPECT_EQ(NomeFileDellaBanca(caso.banca, caso.quale), caso.nome) << caso.banca;
}

// Statistics, log and results are kept beside a fingerprint of the bank they
// belong to: a code used again for another bank finds them set aside, never
// deleted; the same bank finds them again.
TEST_F(CatalogoUtente, UnCodiceRiusatoNonEreditaLeStatisticheDiUnAltraBanca)
{
    dir.Scrivi("prima.dat", prova::TestoBanca({ "Uno" }, { { 1, 1, 1 }, { 2, 1, 1 } }));
    dir.Scrivi("seconda.dat", prova::TestoBanca({ "Due" }, { { 7, 1, 1 }, { 8, 1, 1 }, { 9, 1, 1 } }));
    // Written where the trainer writes them for the competition's bank.
    auto storia = [&] {
        const std::string banca = NelCatalogo("PENIT.dat");
        for (const auto& [percorso, testo] : { std::pair { FileSystem().PercorsoStatistiche(banca), "statistiche" },
                 std::pair { FileSystem().PercorsoLog(banca), "log\r\n" },
                 std::pair { cRisultatiSimulazione::Percorso(banca), "risultati" } }) {
            std::ofstream file(percorso, std::ios::binary | std::ios::trunc);
            file << testo;
        }
    };
    cCatalogoConcorsi catalogo;
    ASSERT_TRUE(catalogo.Carica());
    ASSERT_TRUE(catalogo.Aggiungi(dir.File("prima.dat"), Voce("PENIT")));
    EXPECT_EQ(
        dir.Leggi("dati-utente/banche/PENIT.dat.impronta"), cCatalogoConcorsi::TestoImpronta(dir.Leggi("prima.dat")));
    EXPECT_TRUE(dir.Leggi("dati-utente/banche/PENIT.dat.impronta").starts_with("SHA-256 "));
    storia();

    // The same bank again: its history comes back.
    ASSERT_TRUE(catalogo.Rimuovi("PENIT"));
    EXPECT_TRUE(fs::exists(NelCatalogo("PENIT.dat.impronta"))); // stays, as the statistics do
    ASSERT_TRUE(catalogo.Aggiungi(dir.File("prima.dat"), Voce("PENIT")));
    EXPECT_TRUE(catalogo.Avvisi().empty());
    EXPECT_EQ(dir.Leggi("dati-utente/banche/PENIT.dat.rec"), "statistiche");

    // Another bank under the same code: the old history goes aside with the date.
    piattaforma.clock.generale = "05/03/2027 10:00:00";
    ASSERT_TRUE(catalogo.Rimuovi("PENIT"));
    ASSERT_TRUE(catalogo.Aggiungi(dir.File("seconda.dat"), Voce("PENIT")));
    for (const char* file : { "PENIT.dat.rec", "PENIT.log", "PENIT.sim" })
        EXPECT_FALSE(fs::exists(NelCatalogo(file))) << file;
    EXPECT_EQ(dir.Leggi("dati-utente/banche/PENIT.dat.rec.2027-03-05"), "statistiche");
    EXPECT_EQ(dir.Leggi("dati-utente/banche/PENIT.log.2027-03-05"), "log\r\n");
    EXPECT_EQ(dir.Leggi("dati-utente/banche/PENIT.sim.2027-03-05"), "risultati");
    EXPECT_EQ(dir.Leggi("dati-utente/banche/PENIT.dat.impronta.2027-03-05"),
        cCatalogoConcorsi::TestoImpronta(dir.Leggi("prima.dat")));
    EXPECT_EQ(
        dir.Leggi("dati-utente/banche/PENIT.dat.impronta"), cCatalogoConcorsi::TestoImpronta(dir.Leggi("seconda.dat")));
    ASSERT_EQ(catalogo.Avvisi().size(), 3u);
    EXPECT_NE(catalogo.Avvisi()[0].find("PENIT.dat.rec.2027-03-05"), std::string::npos) << catalogo.Avvisi()[0];

    // Once more on the same day: the names already taken are left alone.
    storia();
    ASSERT_TRUE(catalogo.Rimuovi("PENIT"));
    ASSERT_TRUE(catalogo.Aggiungi(dir.File("prima.dat"), Voce("PENIT")));
    EXPECT_EQ(dir.Leggi("dati-utente/banche/PENIT.dat.rec.2027-03-05"), "statistiche");
    EXPECT_EQ(dir.Leggi("dati-utente/banche/PENIT.dat.rec.2027-03-05-2"), "statistiche");

    // Statistics older than fingerprints are kept, and take the new bank's.
    storia();
    fs::remove(NelCatalogo("PENIT.dat.impronta"));
    ASSERT_TRUE(catalogo.Rimuovi("PENIT"));
    ASSERT_TRUE(catalogo.Aggiungi(dir.File("seconda.dat"), Voce("PENIT")));
    EXPECT_TRUE(catalogo.Avvisi().empty());
    EXPECT_EQ(dir.Leggi("dati-utente/banche/PENIT.dat.rec"), "statistiche");
    EXPECT_EQ(
        dir.Leggi("dati-utente/banche/PENIT.dat.impronta"), cCatalogoConcorsi::TestoImpronta(dir.Leggi("seconda.dat")));

    // The bank tool says what it set aside.
    ASSERT_TRUE(catalogo.Rimuovi("PENIT"));
    std::ostringstream out, err;
    ASSERT_EQ(
        banca::Add({ dir.File("prima.dat"), "--code", "PENIT", "--description", "Di nuovo" }, out, err), 0);
    EXPECT_NE(err.str().find("attenzione: il file " + NelCatalogo("PENIT.dat.rec")), std::string::npos) << err.str();
}

// Two programs (the trainer and the bank tool, or two runs of the tool) each
// read the catalogue, then change it: every change starts from the file as it
// is under the lock, so neither loses what the other did.
TEST_F(CatalogoUtente, DueCambiamentiInsiemeNonPerdonoNulla)
{
    cCatalogoConcorsi avvio;
    ASSERT_TRUE(avvio.Carica());
    ASSERT_TRUE(avvio.Aggiungi(Sorgente(), Voce("BASE")));
    dir.Scrivi("altra.dat", prova::TestoBanca({ "Altro" }, { { 9, 1, 1 } }));

    struct Caso {
        const char* nome;
        std::function<Esito(cCatalogoConcorsi&)> cambia;
        std::vector<std::string> restano; // codes in the catalogue afterwards
    };
    const std::vector<Caso> casi = {
        { "add", [&](cCatalogoConcorsi& c) { return c.Aggiungi(Sorgente("b.dat"), Voce("SECONDO")); },
            { "BASE", "PRIMO", "SECONDO" } },
        { "rules", [&](cCatalogoConcorsi& c) {
             cVoceCatalogo regole = Voce("BASE");
             regole.DomandeEsame = 2;
             return c.ImpostaRegole("BASE", regole);
         },
            { "BASE", "PRIMO" } },
        { "remove", [&](cCatalogoConcorsi& c) { return c.Rimuovi("BASE"); }, { "PRIMO" } },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        ScriviCatalogo("[BASE]\nDescrizione=Base\nFile=BASE.dat\n");
        cCatalogoConcorsi primo, secondo;
        ASSERT_TRUE(primo.Carica());
        ASSERT_TRUE(secondo.Carica()); // read before the first one's change
        ASSERT_TRUE(primo.Aggiungi(Sorgente(), Voce("PRIMO")));
        ASSERT_TRUE(caso.cambia(secondo));
        cCatalogoConcorsi riletto;
        ASSERT_TRUE(riletto.Carica());
        std::vector<std::string> codici;
        for (const auto& voce : riletto.Voci())
            codici.push_back(voce.Codice);
        EXPECT_EQ(codici, caso.restano);
        EXPECT_EQ(codici, [&] {
            std::vector<std::string> suoi;
            for (const auto& voce : secondo.Voci())
                suoi.push_back(voce.Codice);
            return suoi;
        }()) << "the program that changed it last must see what is on disk";
        ASSERT_TRUE(riletto.Rimuovi("PRIMO"));
        (void)riletto.Rimuovi("SECONDO");
    }

    // The same code twice: the second addition fails and the first bank stays.
    cCatalogoConcorsi uno, due;
    ASSERT_TRUE(uno.Carica());
    ASSERT_TRUE(due.Carica());
    ASSERT_TRUE(uno.Aggiungi(Sorgente(), Voce("STESSO")));
    const Esito negato = due.Aggiungi(dir.File("altra.dat"), Voce("STESSO"));
    ASSERT_FALSE(negato);
    EXPECT_NE(negato.Descrizione().find("già usato"), std::string::npos) << negato.Descrizione();
    EXPECT_EQ(dir.Leggi("dati-utente/banche/STESSO.dat"), dir.Leggi("nuova.dat"));
}

// While another program holds the catalogue's lock, a change waits for it.
TEST_F(CatalogoUtente, UnCambiamentoAttendeIlBloccoDiUnAltro)
{
    fs::create_directories(Cartella());
    cBloccoFile altrui;
    ASSERT_TRUE(altrui.Prendi(NelCatalogo("concorsi.ini.lock")));
    cCatalogoConcorsi catalogo;
    ASSERT_TRUE(catalogo.Carica());
    const std::string sorgente = Sorgente();
    std::atomic<bool> finito = false;
    Esito esito = Esito::Ok();
    std::thread aggiunta([&] {
        esito = catalogo.Aggiungi(sorgente, Voce("ATTESO"));
        finito = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(finito);
    EXPECT_EQ(LeggiCatalogo(), "");
    altrui.Lascia();
    aggiunta.join();
    EXPECT_TRUE(esito) << esito.Descrizione();
    EXPECT_NE(LeggiCatalogo().find("[ATTESO]"), std::string::npos);

    // A lock file that is no regular file is refused, and nothing is written.
    fs::remove(NelCatalogo("concorsi.ini.lock"));
    fs::create_directory(NelCatalogo("concorsi.ini.lock"));
    const std::string prima = LeggiCatalogo();
    EXPECT_FALSE(catalogo.Rimuovi("ATTESO"));
    EXPECT_EQ(LeggiCatalogo(), prima);
}

} // namespace
