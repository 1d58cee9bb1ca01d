// Where each competition keeps its exam rules, and "tessalio-banca rules".

#include "Comandi.h"
#include "ProvaTrainer.h"
#include "Rules.h"

#include "model/FileTesto.h"
#include "platform/cImpostazioniIni.h"
#include "ripasso/ModRipasso.h"
#include "trainer/ModTessalio.h"
#include "trainer/RegoleConcorso.h"
#include "trainer/cCatalogoConcorsi.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>

namespace {

// Each test starts with nuova.dat, a bank of one topic and two questions for the add command.
// TearDown empties the global Concorsi so no competition loaded by one test is seen by the next.
class RegoleEsame : public prova::ProvaTrainer {
protected:
    void SetUp() override
    {
        prova::ProvaTrainer::SetUp();
        dir.Scrivi("nuova.dat", prova::TestoBanca({ "Uno" }, { { 1, 1, 1 }, { 2, 1, 1 } }));
    }
    void TearDown() override
    {
        Concorsi.clear();
        prova::ProvaTrainer::TearDown();
    }
    // Runs a full command line through banca::Esegui, keeping output and errors apart.
    int Comando(const std::vector<std::string>& a, std::string& uscita, std::string& errori)
    {
        std::ostringstream o, e;
        const int esito = banca::Esegui(a, {}, o, e);
        uscita = o.str();
        errori = e.str();
        return esito;
    }
    // Calls banca::Regole directly with the code and the values, merging both streams.
    int Regole(const std::string& codice, const banca::ValoriRegole& valori, std::string& uscita)
    {
        std::ostringstream o, e;
        const int esito = banca::Regole(codice, valori, o, e);
        uscita = o.str() + e.str();
        return esito;
    }
    // Returns the user's catalogue as text, or empty when it cannot be read.
    std::string Catalogo() const
    {
        std::string testo;
        (void)LeggiFile(dir.File("dati-utente/banche/concorsi.ini"), testo);
        return testo;
    }
};

TEST_F(RegoleEsame, PredefinitoDallEdizionePoiDalleImpostazioni)
{
    // Without settings, the rules are those of the edition: C1 has 100 questions and 60 minutes.
    InizializzaConcorsi();
    const cConcorso* c1 = TrovaConcorso("c1");
    ASSERT_NE(c1, nullptr);
    cRegoleProva edizione;
    edizione.Domande = 100;
    edizione.Minuti = 60;
    EXPECT_EQ(RegoleConcorso(*c1), edizione);

    // Hand-edited values that do not read keep their default, one by one.
    auto& v = piattaforma.settings.valori;
    // Settings keys are the rule name followed by an underscore and the competition code; each
    // value is read on its own.
    v["EsameDomande_C1"] = "40";
    v["EsameMinuti_C1"] = "2.5";
    v["EsamePuntiErrata_C1"] = "-0,33";
    v["EsamePuntiOmessa_C1"] = "abc";
    v["EsameSoglia_C1"] = "27";
    v["EsamePuntiEsatta_DIR"] = "2"; // another competition's
    // Points are kept in ten-thousandths: "-0,33", with a comma, gives -3300, and a pass mark of
    // 27 gives 270000. "2.5" minutes is not an integer, so 60 stays.
    const cRegoleProva letto = RegoleConcorso(*c1);
    EXPECT_EQ(letto.Domande, 40);
    EXPECT_EQ(letto.Minuti, 60);
    // EsamePuntiEsatta_DIR belongs to another code and is ignored, leaving the default 10000.
    EXPECT_EQ(letto.PuntiEsatta, 10000);
    EXPECT_EQ(letto.PuntiErrata, -3300);
    EXPECT_EQ(letto.PuntiOmessa, 0);
    EXPECT_EQ(letto.Soglia, 270000);

    cRegoleProva nuove = letto;
    // A missing pass mark is saved as an empty value, and points are written back with a dot:
    // -1500 becomes "-0.15".
    nuove.Soglia.reset();
    nuove.PuntiOmessa = -1500;
    ASSERT_TRUE(SalvaRegoleConcorso(*c1, nuove));
    EXPECT_EQ(v["EsameSoglia_C1"], "");
    EXPECT_EQ(v["EsamePuntiOmessa_C1"], "-0.15");
    EXPECT_EQ(RegoleConcorso(*c1), nuove);

    nuove.Domande = 0;
    // Zero questions is refused and nothing is written, so the stored 40 stays.
    EXPECT_FALSE(SalvaRegoleConcorso(*c1, nuove));
    EXPECT_EQ(v["EsameDomande_C1"], "40");
}

TEST_F(RegoleEsame, ConcorsoDellUtenteNelCatalogoLeggibileDaChiNonLeConosce)
{
    std::string uscita, errori;
    // A user's competition keeps its rules in concorsi.ini, written with a dot even when given
    // with a comma.
    ASSERT_EQ(Comando({ "add", dir.File("nuova.dat"), "--code", "PEN", "--description", "Penitenziaria", "--wrong",
                          "-0,25", "--pass", "18" },
                  uscita, errori),
        0)
        << errori;
    EXPECT_NE(Catalogo().find("PuntiErrata=-0.25\nSoglia=18\n"), std::string::npos);
    EXPECT_EQ(Catalogo().find("PuntiEsatta"), std::string::npos); // left at +1: not written

    banca::ValoriRegole valori;
    valori.omessa = "-0.1";
    valori.esatta = "1,5";
    valori.domande = "20";
    // The code is found whatever its case. The listing shows points with a sign and a comma, and
    // 30 minutes where none was given.
    ASSERT_EQ(Regole("pen", valori, uscita), 0) << uscita;
    EXPECT_EQ(uscita,
        "PEN - Penitenziaria\nquesiti: 20\nminuti: 30\nrisposta esatta: +1,5\nrisposta errata: -0,25\n"
        "risposta omessa: -0,1\npunteggio minimo: 18\n");

    // The trainer reads them from the catalogue; the settings play no part.
    piattaforma.settings.valori["EsameDomande_PEN"] = "99";
    // Reloading reads the catalogue again, so the trainer sees the values just written.
    InizializzaConcorsi();
    const cRegoleProva regole = RegoleConcorso(*TrovaConcorso("PEN"));
    EXPECT_EQ(regole.Domande, 20);
    EXPECT_EQ(regole.PuntiEsatta, 15000);
    EXPECT_EQ(regole.PuntiOmessa, -1000);
    EXPECT_EQ(regole.Soglia, 180000);

    // A damaged value is reported and left at its default; the rest stays.
    std::string testo = Catalogo();
    // 16 is the length of "PuntiOmessa=-0.1", so only that value is replaced.
    testo.replace(testo.find("PuntiOmessa=-0.1"), 16, "PuntiOmessa=molti");
    dir.Scrivi("dati-utente/banche/concorsi.ini", testo);
    cCatalogoConcorsi catalogo;
    ASSERT_TRUE(catalogo.Carica());
    ASSERT_EQ(catalogo.Voci().size(), 1u);
    // The damaged field falls back to 0, while 1.5 points for a right answer stay at 15000 and one
    // problem is recorded.
    EXPECT_EQ(catalogo.Voci()[0].PuntiOmessa, 0);
    EXPECT_EQ(catalogo.Voci()[0].PuntiEsatta, 15000);
    EXPECT_EQ(catalogo.Problemi().size(), 1u);
}

TEST_F(RegoleEsame, ValoriSbagliatiNonCambianoNulla)
{
    InizializzaConcorsi();
    // The seven fields of ValoriRegole are questions, minutes, right, wrong, blank, pass and exam
    // date, as the messages show.
    const struct {
        banca::ValoriRegole valori;
        const char* messaggio;
    } casi[] = {
        { { std::string("0"), {}, {}, {}, {}, {}, {} }, "--questions vuole un numero intero" },
        { { std::string("2.5"), {}, {}, {}, {}, {}, {} }, "--questions vuole un numero intero" },
        { { {}, std::string("-1"), {}, {}, {}, {}, {} }, "--minutes vuole un numero intero" },
        { { {}, {}, std::string("uno"), {}, {}, {}, {} }, "--right vuole un numero di punti" },
        { { {}, {}, {}, std::string("-0,333333"), {}, {}, {} }, "--wrong vuole un numero di punti" },
        { { {}, {}, {}, {}, std::string("1e2"), {}, {} }, "--blank vuole un numero di punti" },
        { { {}, {}, {}, {}, {}, std::string("tanti"), {} }, "--pass vuole un numero di punti" },
        { { {}, {}, {}, std::string("-5000"), {}, {}, {} }, "da -1000 a 1000" },
        { { {}, {}, {}, {}, {}, {}, std::string("2027-02-30") }, "--exam-date vuole una data" },
        { { {}, {}, {}, {}, {}, {}, std::string("15/03/2027") }, "--exam-date vuole una data" },
    };
    // Each bad value ends with exit code 1 and its own message; "2027-02-30" is refused even
    // though it is well formed.
    for (const auto& caso : casi) {
        std::string uscita;
        EXPECT_EQ(Regole("C1", caso.valori, uscita), 1);
        EXPECT_NE(uscita.find(caso.messaggio), std::string::npos) << uscita;
    }
    // No case wrote anything: a refused value leaves all settings untouched.
    EXPECT_TRUE(piattaforma.settings.valori.empty());
    std::string uscita;
    // An unknown competition code also fails.
    EXPECT_EQ(Regole("NESSUNO", {}, uscita), 1);
}

TEST_F(RegoleEsame, DataDellEsameNelleImpostazioniENelCatalogo)
{
    InizializzaConcorsi();
    banca::ValoriRegole valori;
    // For a built-in competition, the date goes into the settings as written.
    valori.dataEsame = "2027-03-15";
    std::string uscita;
    ASSERT_EQ(Regole("C1", valori, uscita), 0) << uscita;
    EXPECT_EQ(piattaforma.settings.valori["EsameData_C1"], "2027-03-15");
    EXPECT_NE(uscita.find("data dell'esame: 2027-03-15\n"), std::string::npos) << uscita;
    EXPECT_EQ(RegoleConcorso(*TrovaConcorso("C1")).DataEsame, LeggiDataIso("2027-03-15"));
    // "none" clears the stored date to an empty value and drops the line from the listing.
    valori.dataEsame = "none";
    ASSERT_EQ(Regole("C1", valori, uscita), 0) << uscita;
    EXPECT_EQ(piattaforma.settings.valori["EsameData_C1"], "");
    EXPECT_EQ(uscita.find("data dell'esame"), std::string::npos);
    EXPECT_FALSE(RegoleConcorso(*TrovaConcorso("C1")).DataEsame.has_value());

    // A user's competition keeps it in its catalogue entry; a damaged one is reported and ignored.
    std::string errori;
    ASSERT_EQ(Comando({ "add", dir.File("nuova.dat"), "--code", "PEN", "--description", "Penitenziaria" }, uscita,
                  errori),
        0)
        << errori;
    // The "--exam-date=" form is accepted too, and a user's competition keeps the date in its
    // catalogue entry.
    ASSERT_EQ(Comando({ "rules", "PEN", "--exam-date=2027-01-31" }, uscita, errori), 0) << errori;
    EXPECT_NE(Catalogo().find("DataEsame=2027-01-31\n"), std::string::npos) << Catalogo();
    InizializzaConcorsi();
    EXPECT_EQ(RegoleConcorso(*TrovaConcorso("PEN")).DataEsame, LeggiDataIso("2027-01-31"));
    std::string testo = Catalogo();
    // 20 is the length of "DataEsame=2027-01-31"; the day/month/year form that replaces it is not
    // read.
    testo.replace(testo.find("DataEsame=2027-01-31"), 20, "DataEsame=31/01/2027");
    dir.Scrivi("dati-utente/banche/concorsi.ini", testo);
    cCatalogoConcorsi catalogo;
    ASSERT_TRUE(catalogo.Carica());
    EXPECT_FALSE(catalogo.Voci()[0].DataEsame.has_value());
    EXPECT_EQ(catalogo.Problemi().size(), 1u);
}

// A stored exam date that does not read is shown as such and stays as it was
// through every other change of the rules; only --exam-date replaces or removes it.
TEST_F(RegoleEsame, UnaDataDanneggiataRestaFinchéNonLaSiCambia)
{
    // PEN is added first, so the second place has a catalogue entry.
    std::string uscita, errori;
    ASSERT_EQ(Comando({ "add", dir.File("nuova.dat"), "--code", "PEN", "--description", "Penitenziaria" }, uscita,
                  errori),
        0)
        << errori;
    auto& impostazioni = piattaforma.settings.valori;
    const struct {
        const char* codice;
        std::function<void(const std::string&)> danneggia; // stores the date as the user wrote it
        std::function<bool(const std::string&)> conserva; // whether the date's text is stored as it was
    } posti[] = {
        { "C1", [&](const std::string& d) { impostazioni["EsameData_C1"] = d; },
            [&](const std::string& d) { return impostazioni["EsameData_C1"] == d; } },
        { "PEN",
            [&](const std::string& d) {
                // Drops any DataEsame line, then appends the new one at the end of the file.
                std::string testo = Catalogo();
                if (const auto dove = testo.find("DataEsame="); dove != std::string::npos)
                    testo.erase(dove, testo.find('\n', dove) + 1 - dove);
                dir.Scrivi("dati-utente/banche/concorsi.ini", testo + "DataEsame=" + d + "\n");
            },
            [&](const std::string& d) { return Catalogo().find("\nDataEsame=" + d + "\n") != std::string::npos; } },
    };
    // The same checks run for a built-in competition, whose date lives in the settings, and for
    // the user's one in the catalogue.
    for (const auto& posto : posti) {
        SCOPED_TRACE(posto.codice);
        // As written, but for what would reach the terminal as a control (C0, DEL, C1,
        // stray bytes) or as an invisible character that reorders or breaks the line.
        const struct {
            std::string danneggiata, mostrata;
        } date[] = {
            { "2027-13-45", "2027-13-45" },
            { "domani", "domani" },
            { "\x1b]0;titolo\x07\x1b[2J\tdopodomani\x7f", "?]0;titolo??[2J?dopodomani?" },
            { "luned\xC3\xAC \xC2\x9B" "31m \x9B" "31m \xC2", "lunedì ?31m ?31m ?" },
            // Shown the wrong way round, or with a break, by a terminal that knows them.
            { "\xE2\x80\xAE" "2027-01-01\xE2\x80\xA8x\xE2\x81\xA6\xE2\x80\x8B\xD8\x9C\xEF\xBB\xBF",
                "?2027-01-01?x????" },
        };
        // For each damaged text, the listing quotes it in its shown form, changing the minutes
        // keeps the stored text byte for byte, and it is still reported as unreadable after the
        // change.
        for (const auto& [danneggiata, mostrata] : date) {
            posto.danneggia(danneggiata);
            ASSERT_EQ(Comando({ "rules", posto.codice }, uscita, errori), 0) << errori;
            EXPECT_NE(uscita.find("data dell'esame: illeggibile (\"" + mostrata + "\")\n"), std::string::npos)
                << uscita;
            ASSERT_EQ(Comando({ "rules", posto.codice, "--minutes", "45" }, uscita, errori), 0) << errori;
            EXPECT_NE(uscita.find("minuti: 45\n"), std::string::npos) << uscita;
            EXPECT_TRUE(posto.conserva(danneggiata)) << Catalogo();
            EXPECT_NE(uscita.find("data dell'esame: illeggibile"), std::string::npos) << uscita;
        }
        // A valid date replaces the damaged text.
        ASSERT_EQ(Comando({ "rules", posto.codice, "--exam-date", "2027-03-15" }, uscita, errori), 0) << errori;
        EXPECT_TRUE(posto.conserva("2027-03-15")) << Catalogo();
        // "none" removes a damaged date just as it removes a valid one.
        posto.danneggia("domani");
        ASSERT_EQ(Comando({ "rules", posto.codice, "--exam-date=none" }, uscita, errori), 0) << errori;
        EXPECT_EQ(uscita.find("data dell'esame"), std::string::npos) << uscita;
        EXPECT_FALSE(posto.conserva("domani")) << Catalogo();
    }
    // After both places, no date is left stored anywhere.
    EXPECT_EQ(Catalogo().find("DataEsame"), std::string::npos) << Catalogo();
    EXPECT_EQ(impostazioni["EsameData_C1"], "");

    // The description and the catalogue's complaints quote what they found there.
    std::string testo = Catalogo();
    // 14 is the length of "=Penitenziaria"; the appended section has an escape sequence as its
    // name.
    testo.replace(testo.find("=Penitenziaria"), 14, "=Penit\xC2\x9B" "enziaria");
    dir.Scrivi("dati-utente/banche/concorsi.ini", testo + "[\x1b[2J]\n");
    ASSERT_EQ(Comando({ "rules", "PEN" }, uscita, errori), 0) << errori;
    EXPECT_TRUE(uscita.starts_with("PEN - Penit?enziaria\n")) << uscita;
    // The bad section name is reported as an invalid code, and no escape byte reaches the error
    // stream.
    EXPECT_NE(errori.find("codice non valido: ?[2J\n"), std::string::npos) << errori;
    EXPECT_EQ(errori.find('\x1b'), std::string::npos) << errori;
}

// A value Qt does not read as text is a damaged date like any other: "rules"
// shows it and a change of the other rules leaves it as written. The settings
// file is written by hand, as a user or Qt's own QSettings may have left it.
TEST_F(RegoleEsame, UnaDataCheNonELettaComeTestoRestaComeScritta)
{
    InizializzaConcorsi();
    // For each round the INI settings replace the fake, with the file written by hand with CRLF
    // line ends in section ORV1.
    const std::string file = dir.File("Tessalio.ini");
    for (const std::string& scritta : { std::string("@Invalid()"),
             std::string("@Variant(\\0\\0\\0\\x7f\\0\\0\\0\\x6QPoint\\0\\0\\0\\0\\x1\\0\\0\\0\\x2)"),
             std::string("2027-03-15, 2027-04-01") }) {
        SCOPED_TRACE(scritta);
        dir.Scrivi("Tessalio.ini", "[ORV1]\r\nEsameData_C1=" + scritta + "\r\nEsameMinuti_C1=30\r\n");
        cImpostazioniIni impostazioni(file, "ORV1");
        ::piattaforma::Installa(&impostazioni);
        std::string uscita, errori, testo;
        // DataEsameIllegibile holds the stored value exactly as it stands in the file.
        EXPECT_EQ(RegoleConcorso(*TrovaConcorso("C1")).DataEsameIllegibile, scritta);
        ASSERT_EQ(Comando({ "rules", "C1" }, uscita, errori), 0) << errori;
        EXPECT_NE(uscita.find("data dell'esame: illeggibile (\"" + scritta + "\")\n"), std::string::npos) << uscita;
        // Changing the minutes rewrites the file but leaves the date line untouched next to the
        // new minutes.
        ASSERT_EQ(Comando({ "rules", "C1", "--minutes", "45" }, uscita, errori), 0) << errori;
        ASSERT_TRUE(LeggiFile(file, testo));
        EXPECT_NE(testo.find("\r\nEsameData_C1=" + scritta + "\r\n"), std::string::npos) << testo;
        EXPECT_NE(testo.find("\r\nEsameMinuti_C1=45\r\n"), std::string::npos) << testo;
        // A date given replaces it.
        ASSERT_EQ(Comando({ "rules", "C1", "--exam-date", "2027-03-15" }, uscita, errori), 0) << errori;
        ASSERT_TRUE(LeggiFile(file, testo));
        // A given date replaces whatever value stood there.
        EXPECT_NE(testo.find("\r\nEsameData_C1=2027-03-15\r\n"), std::string::npos) << testo;
        ::piattaforma::Installa(&piattaforma.settings);
    }
}

} // namespace
