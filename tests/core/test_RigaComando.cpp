// The bank tool's command lines: the one option parser every subcommand reads
// its words with, and the one way every subcommand finds the bank it is given.

#include "Comandi.h"
#include "RigaComando.h"
#include "TrovaBanca.h"

#include "ProvaTrainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// One command line with its expected outcome; the same struct drives the parser table and the
// subcommand table.
struct Riga {
    std::vector<std::string> parole;
    int codice; // -1: the command runs
    const char* messaggio; // part of what it says (stdout after --help, stderr otherwise)
};

// One declaration of each kind, read against a table of command lines.
TEST(RigaComando, TabellaDiRighe)
{
    // A word starting with a single "-" is an argument, not an option. So { "b.dat", "-n", "7" }
    // puts "-n" in ALTRA, which makes "7" one argument too many. A number beyond the range of int,
    // like the twenty nines, is reported with the same range message as 0 or 11.
    const Riga righe[] = {
        { { "b.dat" }, -1, "" },
        { { "b.dat", "--n", "7", "--si", "--modo", "due", "--testo", "a b", "--pari", "4" }, -1, "" },
        { { "b.dat", "--n=7", "--modo=due", "--testo=a=b", "--pari=4" }, -1, "" },
        { { "--n", "7", "b.dat", "altro.dat" }, -1, "" },
        { { "--", "--b.dat" }, -1, "" }, // after "--" a word is an argument, whatever it looks like
        { { "b.dat", "--testo=--x" }, -1, "" }, { {}, 1, "manca BANCA" },
        { { "b.dat", "--testo", "-0,33" }, -1, "" }, // a negative number is a value, not an option
        { { "b.dat", "c", "d" }, 1, "argomento di troppo: \"d\"" },
        { { "b.dat", "--nn", "7" }, 1, "opzione sconosciuta: --nn" },
        { { "b.dat", "-n", "7" }, 1, "argomento di troppo" }, { { "b.dat", "--n" }, 1, "manca il valore di --n" },
        { { "b.dat", "--n=" }, 1, "manca il valore di --n" },
        { { "b.dat", "--testo", "--si" }, 1, "manca il valore di --testo" },
        // "--" ends the options whatever stands before it: no value, of any kind.
        { { "b.dat", "--n", "--" }, 1, "manca il valore di --n" },
        { { "b.dat", "--testo", "--", "c" }, 1, "manca il valore di --testo" },
        { { "b.dat", "--modo", "--" }, 1, "manca il valore di --modo" },
        { { "b.dat", "--pari", "--", "--pari=4" }, 1, "manca il valore di --pari" },
        { { "b.dat", "--testo=--", "--", "--n" }, -1, "" },
        { { "b.dat", "--n", "7", "--n", "8" }, 1, "--n è data due volte" },
        { { "b.dat", "--si", "--si" }, 1, "--si è data due volte" },
        { { "b.dat", "--si=1" }, 1, "--si non vuole un valore" },
        { { "b.dat", "--n", "0" }, 1, "--n vuole un numero intero tra 1 e 10, non \"0\"" },
        { { "b.dat", "--n", "11" }, 1, "tra 1 e 10" }, { { "b.dat", "--n", "+5" }, 1, "tra 1 e 10" },
        { { "b.dat", "--n", "5.0" }, 1, "tra 1 e 10" }, { { "b.dat", "--n", "-3" }, 1, "tra 1 e 10" },
        { { "b.dat", "--n", "99999999999999999999" }, 1, "tra 1 e 10" },
        { { "b.dat", "--modo", "tre" }, 1, "--modo vuole uno|due, non \"tre\"" },
        { { "b.dat", "--pari", "3" }, 1, "--pari vuole un numero pari" },
        { { "b.dat", "--help" }, 0, "uso: tessalio-banca prova BANCA [ALTRA] [--n N] [--si] [--modo uno|due]" },
        { { "--", "--help" }, -1, "" }, // a bank of that name
    };
    // Fresh variables and a fresh parser for each row, so values or "given twice" state cannot
    // carry over from one row to the next.
    for (const auto& r : righe) {
        std::string banca, altra, modo, testo;
        int32_t n = 0;
        bool si = false;
        banca::RigaComando riga("prova");
        // Each declaration returns the parser, so one of each kind is chained: a required and an
        // optional argument, a ranged integer, a switch, a choice, free text, and a value with its
        // own check.
        riga.Argomento("BANCA", banca)
            .ArgomentoFacoltativo("ALTRA", altra)
            .Intero("--n", "N", n, 1, 10)
            .Interruttore("--si", si)
            .Scelta("--modo", { "uno", "due" }, modo)
            .Testo("--testo", "TESTO", testo)
            .Valore("--pari", "P",
                [](const std::string& v) { return v == "4" ? std::string() : "--pari vuole un numero pari"; });
        std::ostringstream uscita, errori;
        // Leggi returns an exit code when the command must stop (0 after --help, 1 on error) and
        // nothing when it should run; value_or(-1) maps that to the table's -1.
        const auto fine = riga.Leggi(r.parole, uscita, errori);
        std::string riassunto;
        for (const auto& p : r.parole)
            riassunto += p + " ";
        SCOPED_TRACE(riassunto);
        EXPECT_EQ(fine.value_or(-1), r.codice);
        // Help text goes to uscita with code 0; everything else is looked for in errori.
        const std::string detto = r.codice == 0 ? uscita.str() : errori.str();
        EXPECT_NE(detto.find(r.messaggio), std::string::npos) << detto;
        // An error is exactly one line, starting with the program and command names.
        if (r.codice == 1) {
            // One line, naming the command.
            EXPECT_EQ(detto.rfind("tessalio-banca prova: ", 0), 0u) << detto;
            EXPECT_EQ(std::count(detto.begin(), detto.end(), '\n'), 1) << detto;
        }
        // Picks out only the rows 2 and 3 of the table, which give "--n 7 --modo due" once as
        // separate words and once with "=". Rows with --n elsewhere either have four words or
        // fail.
        if (r.parole.size() > 4 && r.codice == -1 && r.parole[1].starts_with("--n")) {
            EXPECT_EQ(n, 7);
            EXPECT_EQ(modo, "due");
        }
    }

    // The values where they belong.
    std::string banca, altra, testo;
    int32_t n = 0;
    bool si = false;
    banca::RigaComando riga("prova");
    riga.Argomento("BANCA", banca).ArgomentoFacoltativo("ALTRA", altra).Intero("--n", "N", n, 1, 10);
    riga.Interruttore("--si", si).Testo("--testo", "T", testo);
    std::ostringstream scarto;
    // Worked example: "--testo==x" splits at the first "=", so testo is "=x". After "--", "-c" is
    // taken as ALTRA. No exit code comes back, so the command would run.
    ASSERT_FALSE(riga.Leggi({ "--testo==x", "b.dat", "--n=3", "--", "-c" }, scarto, scarto));
    EXPECT_EQ(banca, "b.dat");
    EXPECT_EQ(altra, "-c");
    EXPECT_EQ(n, 3);
    EXPECT_EQ(testo, "=x");
    EXPECT_FALSE(si);
    // Data tells whether an option was given on the line, not whether it holds a value.
    EXPECT_TRUE(riga.Data("--n"));
    EXPECT_FALSE(riga.Data("--si"));
}

// Runs the whole tool through banca::Esegui with empty second argument; stdout and stderr are
// copied out only when a pointer is passed.
class Comandi : public prova::ProvaTrainer {
protected:
    int Esegui(const std::vector<std::string>& parole, std::string* uscita = nullptr, std::string* errori = nullptr)
    {
        std::ostringstream out, err;
        const int stato = banca::Esegui(parole, {}, out, err);
        if (uscita)
            *uscita = out.str();
        if (errori)
            *errori = err.str();
        return stato;
    }
};

// Every subcommand reads "--opt=value" as "--opt value", and refuses what the
// table above refuses, with exit status 1.
TEST_F(Comandi, OgniSottocomando)
{
    // A bank with one topic and two questions, used by the rows that read b.
    dir.Scrivi("b.dat", prova::TestoBanca({ "Uno" }, { { 1, 1, 1 }, { 2, 1, 1 } }));
    dir.Scrivi("s.txt", "AM:Uno\nQI:1,1,1,1\nQD:domanda\nR1:a\nR2:b\nR3:c\nR4:d\n");
    // Comma-separated, with a header row and one question.
    dir.Scrivi("i.csv", "domanda,a,b,c,esatta\nuno?,x,y,z,A\n");
    const std::string b = dir.File("b.dat");
    // Rows run in order and share files: "rules TRE" reads the competition added by the "add ...
    // TRE" row above. "--wrong -0,33" shows that a negative value with a comma is taken as a
    // value. "--blank=-0.1" is printed as "-0,1".
    const Riga righe[] = {
        { { "show", b, "--generator" }, 0, "\"Quesiti\"" },
        { { "show", b, "--generator=x" }, 1, "--generator non vuole un valore" },
        { { "check", b, "--strict" }, 1, "opzione sconosciuta: --strict" },
        { { "decode", b, b }, 1, "argomento di troppo" },
        { { "encode", dir.File("s.txt"), dir.File("e.dat"), "--dashes" }, 0, "" },
        { { "encode", dir.File("s.txt") }, 1, "manca BANCA" },
        { { "synth", "3", "--seed=5", "--answers=2" }, 0, "NR:2" },
        { { "synth", "3", "--answers", "6" }, 1, "--answers vuole un numero intero tra 1 e 5" },
        { { "synth", "tre" }, 1, "N vuole un numero intero" },
        { { "synth", "3", "--seed", "-1" }, 1, "--seed vuole un numero intero non negativo" },
        { { "import", dir.File("i.csv"), dir.File("i.dat"), "--format=csv", "--answers=3" }, 0, "quesit" },
        { { "import", dir.File("i.csv"), dir.File("j.dat"), "--format=doc" }, 1, "formato sconosciuto: doc" },
        { { "import", dir.File("i.csv"), dir.File("j.dat"), "--skip-bad", "--skip-bad" }, 1, "due volte" },
        { { "progress", b, "--json=1" }, 1, "--json non vuole un valore" },
        { { "add", b, "--code=UNO", "--description=Il primo" }, 0, "aggiunto il concorso UNO" },
        { { "add", b, "--code", "DUE" }, 1, "manca --description" },
        { { "add", b, "--code", "DUE", "--description", "x", "--exam-minutes" }, 1,
            "manca il valore di --exam-minutes" },
        { { "add", b, "--code", "TRE", "--description", "x", "--wrong", "-0,33", "--pass=18" }, 0,
            "aggiunto il concorso TRE" },
        { { "add", b, "--code", "QUATTRO", "--description", "x", "--right", "molto" }, 1,
            "--right vuole un numero di punti" },
        { { "rules", "TRE" }, 0, "risposta errata: -0,33\nrisposta omessa: 0\npunteggio minimo: 18\n" },
        { { "rules", "UNO", "--wrong", "-0,5", "--blank=-0.1", "--pass", "none" }, 0,
            "risposta errata: -0,5\nrisposta omessa: -0,1\n" },
        { { "rules", "UNO", "--wrong" }, 1, "manca il valore di --wrong" },
        { { "rules", "UNO", "--exam-date", "--" }, 1, "manca il valore di --exam-date" },
        { { "synth", "3", "--seed", "--" }, 1, "manca il valore di --seed" },
        { { "import", dir.File("i.csv"), dir.File("j.dat"), "--format", "--", "csv" }, 1,
            "manca il valore di --format" },
        { { "rules", "UNO", "--pass", "1", "--pass", "2" }, 1, "--pass è data due volte" },
        { { "rules", "UNO", "--questions", "0" }, 1, "--questions vuole un numero intero" },
        { { "rules" }, 1, "manca CODICE" },
        { { "list", "--all" }, 1, "opzione sconosciuta" },
        { { "remove" }, 1, "manca CODICE" },
        { { "remove", "UNO", "--force" }, 1, "opzione sconosciuta" },
        { { "--version", "x" }, 1, "argomento di troppo" },
        { { "stampa", b, "t.pdf" }, 1, "comando sconosciuto: stampa" }, // built with the windows only
        { { "frobnicate" }, 1, "comando sconosciuto: frobnicate" },
        { { "check", "--help" }, 0, "uso: tessalio-banca check BANCA\n" },
        { { "--help" }, 0, "tessalio-banca add BANCA --code CODICE --description TESTO [--exam-questions N]" },
    };
    for (const auto& r : righe) {
        std::string uscita, errori;
        std::string riassunto;
        for (const auto& p : r.parole)
            riassunto += p + " ";
        SCOPED_TRACE(riassunto);
        EXPECT_EQ(Esegui(r.parole, &uscita, &errori), r.codice) << errori;
        const std::string& detto = r.codice == 0 ? uscita : errori;
        EXPECT_NE(detto.find(r.messaggio), std::string::npos) << detto;
    }
    // Only the encode row creates e.dat; every row aimed at j.dat fails before writing it.
    EXPECT_TRUE(fs::exists(dir.File("e.dat")));
    EXPECT_FALSE(fs::exists(dir.File("j.dat")));
}

// Where a name on the command line leads, in order: an existing path, a bare
// name of the program folder, then of the installed banks' folder, then a
// competition code.
TEST_F(Comandi, TrovaBanca)
{
    // The same bank text is written into several folders, so each case shows which folder wins
    // when a name is found in more than one.
    const std::string lavoro = dir.File("lavoro");
    const std::string programma = dir.File("programma");
    const std::string installati = dir.File("installati");
    for (const auto& c : { lavoro, programma, installati, dir.File("dati-utente/banche") })
        fs::create_directories(c);
    const std::string banca = prova::TestoBanca({ "Uno" }, { { 1, 1, 1 } });
    for (const auto& f : { lavoro + "/qui.dat", lavoro + "/ovunque.dat", programma + "/ovunque.dat",
             programma + "/prog.dat", installati + "/prog.dat", installati + "/inst.dat", programma + "/orvarc.dat",
             dir.File("dati-utente/banche/PENIT.dat") })
        std::ofstream(f, std::ios::binary) << banca;
    fs::create_directory(lavoro + "/cartella.dat");
    dir.Scrivi("dati-utente/banche/concorsi.ini", "[PENIT]\nDescrizione=Polizia\nFile=PENIT.dat\n");
    // Points the program folder and the installed banks folder at the test's own folders.
    FileSystem().ImpostaCartellaProgramma(programma);
    FileSystem().ImpostaCartellaDatiInstallati(installati);
    const fs::path prima = fs::current_path();
    // Bare names are looked up in the current folder first, so the test runs from lavoro. Only
    // EXPECTs follow, so the old folder is always restored at the end.
    fs::current_path(lavoro);

    // A name found in the current folder comes back as written; one found elsewhere comes back as
    // the full path in that folder.
    const std::pair<std::string, std::string> casi[] = {
        { "qui.dat", "qui.dat" }, // here, though neither folder of the programs has it
        { "./qui.dat", "./qui.dat" }, { lavoro + "/qui.dat", lavoro + "/qui.dat" },
        { "ovunque.dat", "ovunque.dat" }, // the current folder first
        { "prog.dat", programma + "/prog.dat" }, // then the program folder
        { "inst.dat", installati + "/inst.dat" }, // then the installed banks
        { "ARC", programma + "/orvarc.dat" }, // a built-in competition
        { "penit", dir.File("dati-utente/banche/PENIT.dat") }, // a user's, letter case aside
    };
    for (const auto& [nome, atteso] : casi) {
        std::string percorso;
        const Esito esito = banca::TrovaBanca(nome, percorso);
        EXPECT_TRUE(esito) << nome << ": " << esito.Descrizione();
        EXPECT_EQ(percorso, atteso) << nome;
    }
    const std::pair<std::string, std::string> errori[] = {
        { "manca.dat", "banca non trovata: manca.dat" },
        { "sotto/prog.dat", "banca non trovata: sotto/prog.dat" }, // a folder part is never looked up elsewhere
        { "cartella.dat", "è una cartella, non un file" },
        { "C1", "la banca del concorso C1 non c'è più" },
        { "", "manca il nome della banca" },
    };
    // Each failure must be false and its description must contain the given text.
    for (const auto& [nome, messaggio] : errori) {
        std::string percorso;
        const Esito esito = banca::TrovaBanca(nome, percorso);
        EXPECT_FALSE(esito) << nome;
        EXPECT_NE(esito.Descrizione().find(messaggio), std::string::npos) << esito.Descrizione();
    }

    // The commands that read a bank all find it this way.
    std::string uscita, errore;
    // From lavoro, each subcommand resolves its bank argument the same way TrovaBanca does above.
    // A miss is reported with the subcommand's name and exit status 1.
    EXPECT_EQ(Esegui({ "check", "inst.dat" }, &uscita, &errore), 0) << errore;
    EXPECT_EQ(Esegui({ "show", "PENIT" }, &uscita, &errore), 0) << errore;
    EXPECT_EQ(Esegui({ "decode", "qui.dat" }, &uscita, &errore), 0) << errore;
    EXPECT_EQ(Esegui({ "add", "prog.dat", "--code", "ALTRO", "--description", "x" }, &uscita, &errore), 0) << errore;
    EXPECT_EQ(Esegui({ "show", "manca.dat" }, &uscita, &errore), 1);
    EXPECT_NE(errore.find("tessalio-banca show: banca non trovata: manca.dat"), std::string::npos) << errore;
    fs::current_path(prima);
}

// --paths lists the program folder (the test folder, according to the base fixture), the installed
// banks folder set here, the user's data and competition folders, and the settings file. An extra
// option is refused with status 1.
TEST_F(Comandi, Percorsi)
{
    FileSystem().ImpostaCartellaDatiInstallati("/opt/prova/share/tessalio-orv");
    std::string uscita;
    ASSERT_EQ(Esegui({ "--paths" }, &uscita), 0);
    EXPECT_NE(uscita.find("cartella del programma: " + dir.Percorso() + "\n"), std::string::npos) << uscita;
    EXPECT_NE(uscita.find("banche installate: /opt/prova/share/tessalio-orv\n"), std::string::npos) << uscita;
    EXPECT_NE(uscita.find("dati dell'utente: " + dir.File("dati-utente") + "\n"), std::string::npos) << uscita;
    EXPECT_NE(uscita.find("concorsi dell'utente: " + dir.File("dati-utente/banche") + "\n"), std::string::npos);
    EXPECT_NE(uscita.find("impostazioni: "), std::string::npos);
    EXPECT_NE(uscita.find("Tessalio/Tessalio.ini\n"), std::string::npos) << uscita;
    EXPECT_EQ(Esegui({ "--paths", "--all" }), 1);
}

} // namespace
