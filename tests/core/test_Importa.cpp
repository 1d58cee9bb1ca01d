/*
 * Tests for importing question banks from CSV and TSV text, XLSX workbooks, Aiken, GIFT and Moodle
 * XML, both through importa::ImportaBanca and through the banca::Import command. Most tests write
 * a bank into a fresh TempDir and read it back as JSON with banca::Show, or load it with
 * cDocumento. The expected JSON, errors, warnings and summaries are then compared word for word.
 * Other tests call the stages directly on text: the readers (LeggiCsv, LeggiGift, LeggiAiken,
 * LeggiMoodle), ScriviBanca, AvvisiInOrdine and PreparaAnteprima. They check the per-list caps on
 * messages and that the totals still add up. The last group runs the command for exit codes,
 * failed writes and an OS file-size limit, checking that an existing bank is left as it was and no
 * temporary file remains.
 */
#include "Banca.h"
#include "Import.h"

#include "import/Anteprima.h"
#include "import/ImportaBanca.h"
#include "import/LettoreAiken.h"
#include "import/LettoreGift.h"
#include "import/QtLettoreMoodle.h"
#include "import/ScrittoreBanca.h"
#include "import/Tabella.h"
#include "import/TestoImportato.h"
#include "model/Testo1252.h"
#include "model/cDocumento.h"

#include "Figlio.h"
#include "TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// Directory of the fixture files, fixed at build time by the TESSALIO_TEST_DATA macro; every kDati
// + "/..." path below names a file in it.
const std::string kDati = TESSALIO_TEST_DATA;

// Result of one import as these tests see it: the importer's outcome together with the bank it
// wrote, read back.
struct Importata {
    importa::Esito esito;
    std::string json; // the bank as `tessalio-banca show` prints it
};

// Imports sorgente into banca.dat inside dir and, only when the outcome says a bank was written,
// prints it back through banca::Show. A failed import leaves json empty, so tests assert scritto
// before comparing JSON. Every call targets the same banca.dat, so one TempDir can serve several
// imports in a test, each replacing the last.
Importata Importa(const TempDir& dir, const std::string& sorgente, importa::Opzioni opzioni = {})
{
    Importata r;
    r.esito = importa::ImportaBanca(sorgente, dir.File("banca.dat"), opzioni);
    if (r.esito.scritto) {
        std::ostringstream json, errori;
        // Checked, not asserted: a bank that Show rejects still lets the caller go on and report
        // its own JSON mismatch as well.
        EXPECT_EQ(banca::Show(dir.File("banca.dat"), false, json, errori), 0);
        r.json = json.str();
    }
    return r;
}

// Joins messages one per line, each ended by a newline. An empty list gives an empty string, so a
// whole list can be compared with one literal and printed on failure.
std::string Elenco(const std::vector<std::string>& righe)
{
    std::string s;
    for (const auto& r : righe)
        s += r + "\n";
    return s;
}

// Italian Excel's CSV: Windows-1252, ";", CR LF, quoted line breaks and quotes,
// ";" inside cells, a topic differing only in letter case, a blank row, a row
// without topic. Questions come out grouped by topic, in source order within one.
TEST(Importa, CsvDiExcelItaliano)
{
    TempDir dir;
    // The fixture's name is joined to kDati; with no options, any bad row would stop the import,
    // so this file must be all valid.
    const auto r = Importa(dir, kDati + "/import_excel.csv");
    ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
    // The summary counts questions, topics and answers per question; with all questions at four
    // answers it names a single count rather than a range.
    EXPECT_EQ(r.esito.riepilogo, "5 quesiti, 3 argomenti, 4 risposte per quesito");
    // Traced from the expected JSON: the source IDs 101, 103, 102, 104, 105 come out as Codice 1
    // to 5 in grouped order. Argomento is the 1-based index into Argomenti, and RispostaCorretta
    // counts answers from 1. Risposte always has five slots, the unused ones empty, and a quoted
    // line break is stored as CR LF.
    EXPECT_EQ(r.json,
        R"({"NumRisposte": 4, "Argomenti": ["Diritto costituzionale", "Diritto amministrativo", "Generale"], "Quesiti": [
{"Codice": 1, "IDGazzetta": 101, "Argomento": 1, "Difficolta": 1, "RispostaCorretta": 1, "Descrizione": "Che cosa prevede l'art. 97 della Costituzione?", "Risposte": ["Il buon andamento", "La libertà di stampa", "Il diritto di voto", "La tutela del paesaggio", ""]},
{"Codice": 2, "IDGazzetta": 103, "Argomento": 1, "Difficolta": 3, "RispostaCorretta": 3, "Descrizione": "Prima riga\r\nseconda riga; con punto e virgola", "Risposte": ["Risposta; con separatore", "Risposta \"citata\"", "Terza", "Quarta", ""]},
{"Codice": 3, "IDGazzetta": 102, "Argomento": 2, "Difficolta": 2, "RispostaCorretta": 1, "Descrizione": "Quale termine ha il procedimento \"ordinario\"?", "Risposte": ["30 giorni", "60 giorni", "90 giorni", "120 giorni", ""]},
{"Codice": 4, "IDGazzetta": 104, "Argomento": 2, "Difficolta": 0, "RispostaCorretta": 4, "Descrizione": "Perché è città?", "Risposte": ["Sì", "No", "Forse", "Mai", ""]},
{"Codice": 5, "IDGazzetta": 105, "Argomento": 3, "Difficolta": 0, "RispostaCorretta": 2, "Descrizione": "Il simbolo dell'euro è €?", "Risposte": ["Vero", "Falso", "Dipende", "Non so", ""]}
]}
)");
    // The bank is a valid one for the loader and the bank tool's check.
    std::ostringstream controllo, errori;
    // Check returns 0 for a bank it accepts; its report goes to controllo and is printed only if
    // the check fails.
    EXPECT_EQ(banca::Check(dir.File("banca.dat"), controllo, errori), 0) << controllo.str();
}

TEST(Importa, CsvUtf8ConBomRisposteNumerate)
{
    TempDir dir;
    // The BOM must not stick to the first header cell, or that column would not be recognized and
    // the import would fail the assertion below.
    const auto r = Importa(dir, kDati + "/import_bom.csv");
    ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
    // "Lazio, Italia" and "Città, regione" each stay one cell, so the comma was not taken as the
    // separator. All questions have three answers, so no NumeroRisposte is written.
    EXPECT_EQ(r.json, R"({"NumRisposte": 3, "Argomenti": ["Generale"], "Quesiti": [
{"Codice": 1, "IDGazzetta": 7, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 2, "Descrizione": "Quanto fa 2+2?", "Risposte": ["3", "4", "5", "", ""]},
{"Codice": 2, "IDGazzetta": 8, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 3, "Descrizione": "Città, regione", "Risposte": ["Roma", "Lazio, Italia", "Milano", "", ""]}
]}
)");
}

TEST(Importa, TsvSenzaIntestazioneConColonneIndicate)
{
    TempDir dir;
    const std::string sorgente = kDati + "/import_senza_intestazione.tsv";
    importa::Opzioni opzioni;
    // English column names, one per source column in order; "id" takes the source's number, which
    // comes out as IDGazzetta.
    opzioni.colonne = { "id", "question", "a", "b", "correct" };
    const auto r = Importa(dir, sorgente, opzioni);
    ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
    // Naming the columns by hand leaves nothing to warn about.
    EXPECT_TRUE(r.esito.avvisi.empty());
    // Without --columns the same columns are guessed from the content, and said.
    const auto senza = Importa(dir, sorgente);
    ASSERT_TRUE(senza.esito.scritto) << Elenco(senza.esito.errori);
    // The guessed layout is reported with the Italian names the option also accepts, so the user
    // can copy it into --columns.
    EXPECT_EQ(Elenco(senza.esito.avvisi),
        sorgente
            + ": nessuna intestazione: colonne dedotte dal contenuto, --columns numero,domanda,a,b,esatta "
              "(--columns le indica diversamente)\n");
    // Guessing and naming the columns give the same bank, byte for byte in its JSON form.
    EXPECT_EQ(senza.json, r.json);
    EXPECT_EQ(r.json, R"({"NumRisposte": 2, "Argomenti": ["Generale"], "Quesiti": [
{"Codice": 1, "IDGazzetta": 1, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 2, "Descrizione": "Prima domanda?", "Risposte": ["uno", "due", "", "", ""]},
{"Codice": 2, "IDGazzetta": 2, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 1, "Descrizione": "Seconda domanda?", "Risposte": ["sì", "no", "", "", ""]}
]}
)");

    // A known header with --columns: the names given win and the header row is no question.
    dir.Scrivi("h.csv", "Domanda;A;B;Esatta\r\nUno?;x;y;A\r\n");
    // Worked example: the header says A then B, but the names given swap them. So "x" becomes
    // answer B and "y" answer A, and the key "A" points to "y", the first answer.
    opzioni.colonne = { "question", "b", "a", "correct" };
    const auto h = Importa(dir, dir.File("h.csv"), opzioni);
    ASSERT_TRUE(h.esito.scritto) << Elenco(h.esito.errori);
    // Only one question is found, so the header row was not read as a question.
    EXPECT_NE(
        h.json.find(R"("RispostaCorretta": 1, "Descrizione": "Uno?", "Risposte": ["y", "x", )"), std::string::npos);
    // "osservazioni" matches no known column name, English or Italian.
    opzioni.colonne = { "question", "a", "b", "osservazioni" };
    const auto ignota = Importa(dir, dir.File("h.csv"), opzioni);
    // An unknown name stops the import before any bank is written.
    EXPECT_FALSE(ignota.esito.scritto);
    EXPECT_EQ(
        Elenco(ignota.esito.errori), dir.File("h.csv") + ": colonna sconosciuta in --columns: \"osservazioni\"\n");
}

TEST(Importa, SenzaColonnaEsattaLaRispostaGiustaEInColonnaA)
{
    TempDir dir;
    // The fixture has no key column; the importer then takes the A column as the right answer
    // throughout.
    const auto r = Importa(dir, kDati + "/import_sempre_a.csv");
    ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
    // The summary tells the user that the key was assumed, so a file with a missing key column
    // does not pass unnoticed.
    EXPECT_NE(r.esito.riepilogo.find("sempre la A"), std::string::npos);
    EXPECT_NE(
        r.json.find(R"("RispostaCorretta": 1, "Descrizione": "Prima?", "Risposte": ["giusta")"), std::string::npos);
    EXPECT_NE(
        r.json.find(R"("RispostaCorretta": 1, "Descrizione": "Seconda?", "Risposte": ["giusta")"), std::string::npos);
}

// The first worksheet the workbook lists (stored as sheet2.xml), shared and
// inline strings, numbers, rich text with a phonetic hint, a formula result,
// rows that skip an empty cell or leave a gap.
TEST(Importa, Xlsx)
{
    TempDir dir;
    // The workbook's sheet order, not the stored file name, picks the sheet to read.
    const auto r = Importa(dir, kDati + "/import.xlsx");
    ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
    // Two topics in order of first appearance, the second being the default for a row without one.
    // The formula cell gives its result, and three answers fill the bank's NumRisposte.
    EXPECT_EQ(r.json, R"({"NumRisposte": 3, "Argomenti": ["Ordinamento", "Generale"], "Quesiti": [
{"Codice": 1, "IDGazzetta": 11, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 1, "Descrizione": "Chi promulga le leggi?", "Risposte": ["Il Presidente della Repubblica", "Il Senato", "La Camera", "", ""]},
{"Codice": 2, "IDGazzetta": 12, "Argomento": 2, "Difficolta": 0, "RispostaCorretta": 3, "Descrizione": "Quale organo è \"supremo\"?", "Risposte": ["Riga uno\r\nriga due", "Tom & Jerry_x", "Testo a tratti", "", ""]},
{"Codice": 3, "IDGazzetta": 13, "Argomento": 2, "Difficolta": 0, "RispostaCorretta": 2, "Descrizione": "Terzo?", "Risposte": ["x", "y", "z", "", ""]}
]}
)");
}

TEST(Importa, Aiken)
{
    TempDir dir;
    importa::Opzioni opzioni;
    // Two blocks of the fixture are bad; without this option they would stop the whole import.
    opzioni.scartaErrate = true;
    const auto r = Importa(dir, kDati + "/import.aiken", opzioni);
    ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
    const std::string f = kDati + "/import.aiken";
    EXPECT_EQ(Elenco(r.esito.errori),
        f + ":13: la risposta esatta \"D\" non indica nessuna delle 2 risposte\n" + f
            + ":18: manca la riga \"ANSWER:\"\n");
    // scartate counts the bad blocks dropped, here the two listed above.
    EXPECT_EQ(r.esito.scartate, 2);
    // The bank holds three answers, the most any question has. The two-answer question carries
    // NumeroRisposte 2, and a question's continuation line is joined with CR LF.
    EXPECT_EQ(r.json, R"({"NumRisposte": 3, "Argomenti": ["Generale"], "Quesiti": [
{"Codice": 1, "IDGazzetta": 1, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 2, "Descrizione": "Quale articolo della Costituzione\r\ntutela il lavoro?", "Risposte": ["L'articolo 1", "L'articolo 4", "L'articolo 9", "", ""]},
{"Codice": 2, "IDGazzetta": 2, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 2, "NumeroRisposte": 2, "Descrizione": "Chi nomina il Presidente del Consiglio?", "Risposte": ["Il Parlamento", "Il Presidente della Repubblica", "", "", ""]},
{"Codice": 3, "IDGazzetta": 3, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 1, "Descrizione": "Ultima domanda?", "Risposte": ["sì", "no", "forse", "", ""]}
]}
)");
}

// Categories, titles, escapes, feedback, weights, a missing-word question, an
// HTML text; other kinds (two "=" answers among them) are only reported.
TEST(Importa, Gift)
{
    TempDir dir;
    const std::string f = kDati + "/import.gift";
    // No options: GIFT kinds the bank cannot hold are warnings and skipped questions, not bad
    // rows, so the import succeeds.
    const auto r = Importa(dir, f);
    ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
    EXPECT_EQ(Elenco(r.esito.avvisi),
        f + ":10: punteggi parziali non importati: è esatta solo la risposta al 100%\n" + //
            f + ":18: quesito vero/falso: saltato\n" + f + ":20: quesito numerico: saltato\n" + f
            + ":22: quesito a risposta breve: saltato\n" + f + ":24: quesito con più risposte esatte: saltato\n" + f
            + ":26: testo senza risposte (descrizione): saltato\n");
    // Only the five skipped questions are counted in the summary; the partial-credit note is not
    // among them.
    EXPECT_TRUE(r.esito.riepilogo.ends_with(", 5 quesiti di altro tipo saltati")) << r.esito.riepilogo;
    // Categories become Argomenti in order of appearance. A general feedback becomes Spiegazione,
    // escaped "=", "{" and "~" come out plain, and the missing-word gap shows as "_____".
    EXPECT_EQ(r.json, R"({"NumRisposte": 3, "Argomenti": ["Costituzionale", "Informatica"], "Quesiti": [
{"Codice": 1, "IDGazzetta": 1, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 1, "Descrizione": "Quanti sono i senatori elettivi?", "Risposte": ["200", "315", "630", "", ""], "Spiegazione": "giusto"},
{"Codice": 2, "IDGazzetta": 2, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 1, "Descrizione": "La formula = { ha i segni ~ protetti", "Risposte": ["sì", "no", "forse", "", ""]},
{"Codice": 3, "IDGazzetta": 3, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 2, "Descrizione": "Il Presidente della Repubblica è eletto dal _____ per sette anni.", "Risposte": ["popolo", "Parlamento in seduta comune", "Senato", "", ""]},
{"Codice": 4, "IDGazzetta": 4, "Argomento": 2, "Difficolta": 0, "RispostaCorretta": 1, "Descrizione": "Che cosa è HTML?\r\nScegli una risposta.", "Risposte": ["un <<linguaggio>> di marcatura", "un sistema operativo", "un <processore>", "", ""]}
]}
)");
}

TEST(Importa, MoodleXml)
{
    TempDir dir;
    importa::Opzioni opzioni;
    // Set for safety only: the errors list is then checked to be empty.
    opzioni.scartaErrate = true;
    const std::string f = kDati + "/import.xml";
    const auto r = Importa(dir, f, opzioni);
    // No errors are printed on failure here, as the list is expected empty.
    ASSERT_TRUE(r.esito.scritto);
    EXPECT_EQ(Elenco(r.esito.errori), "");
    // A truefalse question and one whose answers all have partial credit are skipped, each
    // reported at its source line.
    EXPECT_EQ(Elenco(r.esito.avvisi),
        f + ":16: quesito vero/falso (\"truefalse\"): saltato\n" + f
            + ":32: quesito con soli punteggi parziali: saltato\n");
    // The HTML text is reduced to the bank's markup, so an escaped "<" shows as "<<" while a bare
    // "<" in "3 < 4" stays as written.
    EXPECT_EQ(r.json, R"({"NumRisposte": 3, "Argomenti": ["Storia", "Matematica"], "Quesiti": [
{"Codice": 1, "IDGazzetta": 1, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 1, "Descrizione": "In che anno è nata la <<Repubblica>>?\r\nIndica l'anno & basta.", "Risposte": ["1946", "1948", "1861", "", ""], "Spiegazione": "Bene"},
{"Codice": 2, "IDGazzetta": 2, "Argomento": 2, "Difficolta": 0, "RispostaCorretta": 2, "Descrizione": "Quanto fa 3 < 4?\r\nScegli.", "Risposte": ["falso", "vero", "dipende", "", ""]}
]}
)");
}

// One bad row per reason: nothing is written without --skip-bad (an existing
// bank stays as it was), with it the good rows are and the bad ones counted.
TEST(Importa, RigheErrate)
{
    TempDir dir;
    // An existing bank, to check that a failed import leaves it untouched.
    dir.Scrivi("banca.dat", "vecchia");
    const std::string f = kDati + "/import_errate.csv";
    // One message per bad row, in row order: rows 3, 5, 6, 7, 8 and 9; row 4 is not bad but
    // skipped, see below.
    const std::string attese = f + ":3: manca la domanda\n" + //
        f + ":5: la risposta esatta \"F\" non indica nessuna delle 4 risposte\n" + f + ":6: manca la risposta esatta\n"
        + f + ":7: difficoltà \"7\" diversa da 1, 2 o 3\n" + f + ":8: numero \"sei\" non intero\n" + f
        + ":9: il carattere U+03C9 'ω' non esiste in Windows-1252\n";
    // No --skip-bad: six bad rows mean nothing is written.
    const auto senza = Importa(dir, f);
    EXPECT_FALSE(senza.esito.scritto);
    EXPECT_EQ(Elenco(senza.esito.errori), attese);
    // The old content survives; ImportaBanca did not open the bank for writing, or not in place.
    EXPECT_EQ(dir.Leggi("banca.dat"), "vecchia");

    importa::Opzioni opzioni;
    opzioni.scartaErrate = true;
    // The same six errors are reported with the option on; the option only decides whether the
    // good rows are written.
    const auto r = Importa(dir, f, opzioni);
    ASSERT_TRUE(r.esito.scritto);
    EXPECT_EQ(Elenco(r.esito.errori), attese);
    // A row with one answer alone is an open question, left out with a warning.
    EXPECT_EQ(r.esito.riepilogo,
        "3 quesiti, 1 argomento, da 3 a 4 risposte per quesito, 6 righe errate scartate, 1 quesito di altro tipo "
        "saltato");
    EXPECT_EQ(Elenco(r.esito.avvisi), f + ":4: quesito a risposta aperta (una sola risposta): saltato\n");
    EXPECT_NE(
        r.json.find(
            R"("IDGazzetta": 1, "Argomento": 1, "Difficolta": 1, "RispostaCorretta": 1, "Descrizione": "Buona?")"),
        std::string::npos);
    EXPECT_NE(
        r.json.find(R"("IDGazzetta": 10, "Argomento": 1, "Difficolta": 3, "RispostaCorretta": 4)"), std::string::npos);
    // The three-answer question keeps its own count as NumeroRisposte 3 in a four-answer bank,
    // with the unused slots empty.
    EXPECT_NE(
        r.json.find(
            R"("IDGazzetta": 9, "Argomento": 1, "Difficolta": 2, "RispostaCorretta": 3, "NumeroRisposte": 3, "Descrizione": "Tre risposte?", "Risposte": ["a", "b", "c", "", ""])"),
        std::string::npos);
    // No temporary file is left beside the bank.
    int file = 0;
    // Counts every entry in the directory; only banca.dat may be there, so no temporary file or
    // backup was left.
    for ([[maybe_unused]] const auto& voce : std::filesystem::directory_iterator(dir.Percorso()))
        ++file;
    EXPECT_EQ(file, 1);
}

// Characters Windows-1252 lacks but with a plain equivalent are replaced, with
// a warning naming the row; any other one keeps making its row bad.
TEST(Importa, CaratteriSostituiti)
{
    TempDir dir;
    // The fixture has rows 2 to 4 with replaceable characters and row 5 with one that has no
    // replacement.
    const std::string f = kDati + "/import_simili.csv";
    importa::Opzioni opzioni;
    opzioni.scartaErrate = true;
    // Row 5 is bad; scartaErrate lets the other rows through.
    const auto r = Importa(dir, f, opzioni);
    ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
    EXPECT_EQ(Elenco(r.esito.errori), f + ":5: il carattere U+4E2D '中' non esiste in Windows-1252\n");
    // One warning per row, listing each replacement made in that row in order, with its code
    // point, the character and what replaced it.
    EXPECT_EQ(Elenco(r.esito.avvisi),
        f + ":2: caratteri che Windows-1252 non ha, sostituiti: U+2212 '−' con -\n" + f
            + ":3: caratteri che Windows-1252 non ha, sostituiti: U+2032 '′' con ', U+2033 '″' con \"\n" + f
            + ":4: caratteri che Windows-1252 non ha, sostituiti: U+2028 con un a capo, U+2011 '‑' con -\n");
    // The replaced characters appear in the written bank, both in the question and in its answers.
    EXPECT_NE(r.json.find(R"("Descrizione": "Quanto fa 3 - 8?", "Risposte": ["-5", "5")"), std::string::npos) << r.json;
    EXPECT_NE(r.json.find("Un angolo di 5' e 3\\\"?"), std::string::npos) << r.json;
    EXPECT_NE(r.json.find("\"Risposte\": [\"e-mail\", \"posta\u00a0ordinaria\""), std::string::npos) << r.json;
}

// The import's messages quote the source (a line passed over, the character an
// explanation cannot keep): on the terminal a tab shows as a blank and any other
// control as "?".
TEST(Importa, MessaggiSenzaCaratteriDiControllo)
{
    // Each case: a file name, its content, the message expected as shown, and raw bytes that must
    // never reach the output.
    const struct {
        std::string nome, testo, mostrato, nascosto;
    } casi[] = {
        { "c.csv", "Domanda;A;B;Esatta;Spiegazione\r\nUno?;a;b;A;Art.\t97 \xC2\x9B" "31m\r\nDue?;a;b;B;Art.\t98\r\n",
            ":2: spiegazione non importata: il carattere U+009B '?' non esiste in Windows-1252\n", "\xC2\x9B" },
        { "c.aiken", "Uno?\nA. a\nB. b\nNOTE:\tvedi\x1b[2J\x7f\nANSWER: A\n\nDue?\nA. a\nB. b\nSP:x\nANSWER: B\n",
            ":4: riga \"NOTE: vedi?[2J?\" ignorata\n", "\x1b" },
    };
    // Each case gets its own TempDir, so the two files and banks do not meet.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        TempDir dir;
        dir.Scrivi(c.nome, c.testo);
        std::ostringstream uscita, errori;
        // banca::Import takes the command's arguments: source first, bank second. Warnings alone
        // leave the exit code at 0.
        ASSERT_EQ(banca::Import({ dir.File(c.nome), dir.File("b.dat") }, uscita, errori), 0) << errori.str();
        // The message must appear with tab turned to a blank and control characters turned to "?",
        // prefixed by the source path.
        EXPECT_NE(errori.str().find(dir.File(c.nome) + c.mostrato), std::string::npos) << errori.str();
        // The raw control bytes of the source are absent from everything written to errori.
        EXPECT_EQ(errori.str().find(c.nascosto), std::string::npos);
        // No tab anywhere in the output, including the one in the quoted line.
        EXPECT_EQ(errori.str().find('\t'), std::string::npos);
    }
}

// Past the first ten thousand, bad rows and questions left out are counted
// rather than listed, so a file of millions of them costs no message each.
TEST(Importa, MoltissimeRigheErrateContateSoltanto)
{
    TempDir dir;
    // One good row so the bank has a question to write.
    std::string csv = "Domanda;A;B;Esatta\r\nBuona?;a;b;A\r\n";
    // Each pass adds two rows: an open question (one answer only, skipped with a warning) and a
    // row whose key "F" names no answer (bad).
    for (int k = 0; k < 10002; ++k)
        csv += "Aperta?;a;;A\r\nErrata?;a;b;F\r\n";
    dir.Scrivi("molte.csv", csv);
    importa::Opzioni opzioni;
    opzioni.scartaErrate = true;
    // The importer is called directly to see the lists themselves, not their printed form.
    const auto esito = importa::ImportaBanca(dir.File("molte.csv"), dir.File("b.dat"), opzioni);
    ASSERT_TRUE(esito.scritto);
    // 10002 bad rows, one per pass, all dropped thanks to scartaErrate.
    EXPECT_EQ(esito.scartate, 10002);
    // Ten thousand errors listed and the 2 beyond counted: 10000 + 2 = 10002, the bad rows.
    EXPECT_EQ(esito.errori.size(), 10000u);
    EXPECT_EQ(esito.erroriNonElencati, 2u);
    // The skipped open questions follow the same cap: 10000 listed, 2 counted.
    EXPECT_EQ(esito.avvisi.size(), 10000u);
    EXPECT_EQ(esito.avvisiNonElencati, 2u);
    // The summary counts every bad row and skipped question, not just the listed ones.
    EXPECT_EQ(esito.riepilogo,
        "1 quesito, 1 argomento, 2 risposte per quesito, 10002 righe errate scartate, 10002 quesiti di altro tipo "
        "saltati");
    std::ostringstream uscita, errori;
    // The command prints fewer still: 50 of the 10002 errors, so 10002 - 50 = 9952 are reported as
    // a count, and the same for the warnings.
    EXPECT_EQ(banca::Import({ dir.File("molte.csv"), dir.File("b.dat"), "--skip-bad" }, uscita, errori), 0);
    EXPECT_NE(errori.str().find("... e altre 9952 segnalazioni\n"), std::string::npos);
    EXPECT_NE(errori.str().find("... e altri 9952 avvisi\n"), std::string::npos);
}

// The text formats' readers keep the same first ten thousand of each list and
// count the rest, so a hostile file costs a count, not a message per question,
// and the totals still add up.
TEST(Importa, MoltissimiQuesitiSaltatiNeiFormatiDiTesto)
{
    // Two past the listing limit, so exactly two of each list must land in the count rather than
    // in the list.
    constexpr size_t kMolti = importa::kSegnalazioniElencate + 2;
    // A valid Moodle question that opens the file, so the writer always has one question to write.
    const std::string moodleBuono = "<question type=\"multichoice\"><questiontext><text>Buona?</text></questiontext>"
                                    "<answer fraction=\"100\"><text>a</text></answer>"
                                    "<answer fraction=\"0\"><text>b</text></answer></question>\n";
    const struct {
        std::string nome, inizio, errata, saltata, fine;
        // The reader for the case's format, called directly on the text.
        importa::Lettura (*leggi)(std::string_view);
        // Whether this reader finds the bad question itself, and whether the case has a kind the
        // reader skips.
        bool erroriDelLettore, saltate;
    } casi[] = {
        { "molte.gift", "Buona? {=a ~b}\n\n", "Errata? {~a ~b}\n\n", "Vero? {T}\n\n", "", importa::LeggiGift, true,
            true },
        { "molte.aiken", "Buona?\nA. a\nB. b\nANSWER: A\n\n", "Errata?\nA. a\nB. b\n\n", "",
            "Ultima?\nA. a\nB. b\nANSWER: B\n", importa::LeggiAiken, true, false },
        // Moodle's reader finds no bad rows of its own: the writer judges the empty question.
        { "molte.xml", "<quiz>\n" + moodleBuono,
            "<question type=\"multichoice\"><answer fraction=\"100\"><text>a</text></answer>"
            "<answer fraction=\"0\"><text>b</text></answer></question>\n",
            "<question type=\"truefalse\"><questiontext><text>Vero?</text></questiontext></question>\n", "</quiz>\n",
            importa::LeggiMoodle, false, true },
    };
    // For GIFT the bad block has no "=" answer and "{T}" is a true/false question. For Aiken the
    // bad block lacks "ANSWER:" and the last block closes the file properly.
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        // The good question first, then kMolti pairs of bad and skipped ones, then whatever closes
        // the file.
        std::string testo = c.inizio;
        for (size_t k = 0; k < kMolti; ++k)
            testo += c.errata + c.saltata;
        testo += c.fine;
        // Reading alone, before any bank is written.
        const importa::Lettura lettura = c.leggi(testo);
        // The reader keeps at most the limit in its list and counts the rest in erroriOltre, so
        // list size plus count equals kMolti.
        EXPECT_EQ(lettura.errori.size(), c.erroriDelLettore ? importa::kSegnalazioniElencate : 0u);
        EXPECT_EQ(lettura.errori.size() + lettura.erroriOltre, c.erroriDelLettore ? kMolti : 0u);
        // Likewise for the skipped questions, when the format has any.
        EXPECT_EQ(lettura.avvisi.size(), c.saltate ? importa::kSegnalazioniElencate : 0u);
        EXPECT_EQ(lettura.avvisi.size() + lettura.avvisiOltre, c.saltate ? kMolti : 0u);

        TempDir dir;
        dir.Scrivi(c.nome, testo);
        importa::Opzioni opzioni;
        opzioni.scartaErrate = true;
        // Full import of the same text: the Moodle bad questions, unseen by its reader, are judged
        // bad by the writer here.
        const auto esito = importa::ImportaBanca(dir.File(c.nome), dir.File("b.dat"), opzioni);
        // errori.front() is printed only if the bank was not written.
        ASSERT_TRUE(esito.scritto) << esito.errori.front();
        // Whichever stage found them, all kMolti bad questions are dropped and counted.
        EXPECT_EQ(esito.scartate, static_cast<int>(kMolti));
        // Errors from the reader and the writer together still total kMolti, with the list held to
        // the limit.
        EXPECT_EQ(esito.errori.size() + esito.erroriNonElencati, kMolti);
        EXPECT_EQ(esito.errori.size(), importa::kSegnalazioniElencate);
        EXPECT_EQ(esito.avvisi.size() + esito.avvisiNonElencati, c.saltate ? kMolti : 0u);
        EXPECT_NE(esito.riepilogo.find(", " + std::to_string(kMolti) + " righe errate scartate"), std::string::npos)
            << esito.riepilogo;
        // The summary mentions skipped questions exactly when the case has them.
        EXPECT_EQ(esito.riepilogo.find(", " + std::to_string(kMolti) + " quesiti di altro tipo saltati")
                != std::string::npos,
            c.saltate)
            << esito.riepilogo;
    }
}

// Questions left out, the reader's, and characters replaced, the writer's:
// ten thousand listed of all kinds together, the first in source order after
// the note on the whole file (stray bytes, found on a late row), and the
// rest counted, so that the totals still add up.
TEST(Importa, DueTipiDiAvvisiOltreIlLimiteElencatiInsieme)
{
    constexpr size_t kMolti = importa::kSegnalazioniElencate + 2;
    // One good row after the header, so rows 3 and 4 are the first pair below.
    std::string csv = "Domanda;A;B;Esatta\r\nBuona?;a;b;A\r\n";
    // Each pass adds an open question (skipped) and a row whose character the writer replaces, two
    // warnings per pass.
    for (size_t k = 0; k < kMolti; ++k)
        csv += "Aperta?;a;;A\r\nMeno?;a \xE2\x88\x92 b;c;A\r\n";
    // The last row carries a byte that is not valid UTF-8, which gives the whole-file note on
    // "byte estranei".
    csv += "Caff\xE8?;a;b;A\r\n";
    TempDir dir;
    dir.Scrivi("molti.csv", csv);
    // Default options: no row is bad, so the bank is written.
    const auto esito = importa::ImportaBanca(dir.File("molti.csv"), dir.File("b.dat"), {});
    ASSERT_TRUE(esito.scritto) << esito.errori.front();
    // Worked: the good row, one per pass with a replaced character, and the last row: 1 + kMolti +
    // 1.
    EXPECT_EQ(esito.quesiti, static_cast<int>(kMolti) + 2);
    ASSERT_EQ(esito.avvisi.size(), importa::kSegnalazioniElencate);
    // kMolti skipped plus kMolti replaced plus the one file-wide note, 2 * kMolti + 1 in all.
    EXPECT_EQ(esito.avvisi.size() + esito.avvisiNonElencati, 2 * kMolti + 1);
    // The whole-file note comes first although its row is the last.
    EXPECT_NE(esito.avvisi.front().find("byte estranei"), std::string::npos) << esito.avvisi.front();
    // Rows 3 (left out) and 4 (replaced) on, up to the ten thousandth.
    EXPECT_EQ(esito.avvisi[1].rfind(dir.File("molti.csv") + ":3: ", 0), 0u) << esito.avvisi[1];
    EXPECT_EQ(esito.avvisi[2].rfind(dir.File("molti.csv") + ":4: caratteri", 0), 0u) << esito.avvisi[2];
    // Worked: avvisi[k] is row k + 2, so the ten-thousandth entry, index 9999, is row 10001.
    EXPECT_EQ(esito.avvisi.back().rfind(dir.File("molti.csv") + ":10001: ", 0), 0u) << esito.avvisi.back();
    EXPECT_NE(esito.riepilogo.find(", " + std::to_string(kMolti) + " quesiti di altro tipo saltati"), std::string::npos)
        << esito.riepilogo;

    std::ostringstream uscita, errori;
    // The command prints 50 of the warnings and counts the rest.
    ASSERT_EQ(banca::Import({ dir.File("molti.csv"), dir.File("c.dat") }, uscita, errori), 0) << errori.str();
    // Worked: 2 * 10002 + 1 = 20005 warnings, less the 50 shown, gives 19955.
    EXPECT_NE(errori.str().find("... e altri " + std::to_string(2 * kMolti + 1 - 50) + " avvisi\n"), std::string::npos);

    // The writer's own notes, explanations it cannot keep, are held to the same list.
    std::string spiegazioni = "Domanda;A;B;Esatta;Spiegazione\r\n";
    for (size_t k = 0; k < kMolti; ++k)
        spiegazioni += "Uno?;a;b;A;Art. \xC2\x9B\r\n";
    // The CSV text is read into questions and written directly, without a file.
    const importa::BancaScritta scritta = importa::ScriviBanca(importa::QuesitiDaCsv(spiegazioni, {}), 0, false);
    // All kMolti questions are kept, their explanations dropped.
    EXPECT_EQ(scritta.quesiti, static_cast<int>(kMolti));
    EXPECT_EQ(scritta.avvisi.size(), importa::kSegnalazioniElencate);
    // The writer's own warnings follow the same cap, with the rest in avvisiOltre.
    EXPECT_EQ(scritta.avvisi.size() + scritta.avvisiOltre, kMolti);

    // Preview from the text alone, given a file name for its messages.
    const importa::Anteprima a = importa::PreparaAnteprima("molti.csv", csv, {});
    // The preview counts skipped and good questions as the import does.
    EXPECT_EQ(a.saltate, static_cast<int>(kMolti));
    EXPECT_EQ(a.corrette, static_cast<int>(kMolti) + 2);
    // The preview lists at most 50 warnings.
    ASSERT_EQ(a.avvisi.size(), 50u);
    // The first is the whole-file note, which carries row 0.
    EXPECT_EQ(a.avvisi.front().riga, 0);

    // A note on a whole later sheet is listed even when the rows before it fill the list.
    const auto nelFoglio = [](int riga, const char* motivo, int foglio) {
        importa::Segnalazione s(riga, motivo);
        s.foglio = foglio;
        s.nomeFoglio = foglio == 1 ? "Uno" : "Due";
        return s;
    };
    importa::Lettura lettura;
    // Fills the reader's warnings up to the limit, all on sheet 1, rows 1 to the limit.
    for (int riga = 1; riga <= static_cast<int>(importa::kSegnalazioniElencate); ++riga)
        lettura.avvisi.push_back(nelFoglio(riga, "saltata", 1));
    // A note on sheet 2 as a whole, row 0, after the full list.
    lettura.note.push_back(nelFoglio(0, "foglio vuoto", 2));
    // Five row warnings on sheet 2, as the writer would add them.
    const std::vector<importa::Segnalazione> righeDue(5, nelFoglio(7, "caratteri sostituiti", 2));
    // Starts at 1, so the check shows AvvisiInOrdine adds to the count passed in rather than
    // overwriting it.
    size_t nonElencati = 1;
    // Merges the reader's warnings, its notes and the given row warnings into one capped list.
    const auto avvisi = importa::AvvisiInOrdine(lettura, righeDue, &nonElencati);
    ASSERT_EQ(avvisi.size(), importa::kSegnalazioniElencate);
    // Worked: the 1 already there, the last sheet-1 row pushed out to make room for the sheet
    // note, and the five sheet-2 rows: 1 + 1 + 5 = 7.
    EXPECT_EQ(nonElencati, 1u + 1 + 5);
    // The last listed sheet-1 row is one before the limit, the limit's own row having been pushed
    // out.
    EXPECT_EQ(avvisi[avvisi.size() - 2].riga, static_cast<int>(importa::kSegnalazioniElencate) - 1);
    EXPECT_EQ(avvisi.back().motivo, "foglio vuoto");
}

// Notes on the questions kept (partial credit dropped, "KEY: value" lines
// passed over) are capped as well: a file of millions of them costs a count,
// the counts still add up in the summary and the preview, and a note on the
// whole file still gets through after them.
TEST(Importa, MoltissimeNoteContateSoltanto)
{
    // Three past the limit this time, so the counts differ from the tests above.
    constexpr size_t kMolti = importa::kSegnalazioniElencate + 3;
    const std::string moodle = "<question type=\"multichoice\"><questiontext><text>Parziale?</text></questiontext>"
                               "<answer fraction=\"100\"><text>a</text></answer>"
                               "<answer fraction=\"50\"><text>b</text></answer></question>\n";
    const struct {
        std::string nome, inizio, ripetuto, fine;
        size_t quesiti;
        // GIFT: each block keeps its question with a partial-credit note. Moodle: likewise, then
        // one question with an image, which gives one more question and a whole-file note. Aiken:
        // one block with kMolti "KEY: value" lines, each passed over with a note.
        std::string notaFinale; // a note on the whole file, after all the others
    } casi[] = {
        { "note.gift", "", "Parziale? {=a ~%50%b ~c}\n\n", "", kMolti, "" },
        { "note.xml", "<quiz>\n", moodle,
            "<question type=\"multichoice\"><questiontext><text>&lt;img src=\"a.png\"&gt;Figura?</text>"
            "</questiontext><answer fraction=\"100\"><text>a</text></answer>"
            "<answer fraction=\"0\"><text>b</text></answer></question>\n</quiz>\n",
            kMolti + 1, "1 immagine non importata (la banca tiene solo testo)" },
        { "note.aiken", "Una?\nA. a\nB. b\n", "NUMBERING: 7\n", "ANSWER: A\n", 1, "" },
    };
    for (const auto& c : casi) {
        SCOPED_TRACE(c.nome);
        std::string testo = c.inizio;
        for (size_t k = 0; k < kMolti; ++k)
            testo += c.ripetuto;
        testo += c.fine;
        // The format is recognized from name and content, as for a file on disk.
        const importa::Formato formato = importa::RiconosciFormato(c.nome, testo);
        const importa::Lettura lettura = importa::LeggiSorgente(formato, testo, {});
        // 1 when the case expects a whole-file note after the others, 0 otherwise.
        const size_t finale = c.notaFinale.empty() ? 0 : 1;
        EXPECT_EQ(lettura.quesiti.size(), c.quesiti);
        // The note list holds the limit plus the final note, which gets through though the list
        // was full.
        EXPECT_EQ(lettura.note.size(), importa::kSegnalazioniElencate + finale);
        // Listed plus counted notes add up to every note in the text.
        EXPECT_EQ(lettura.note.size() + lettura.noteOltre, kMolti + finale);
        if (finale)
            EXPECT_EQ(lettura.note.back().motivo, c.notaFinale);

        TempDir dir;
        dir.Scrivi(c.nome, testo);
        // Default options: notes are neither errors nor bad rows, so the import succeeds as is.
        const auto esito = importa::ImportaBanca(dir.File(c.nome), dir.File("b.dat"), {});
        ASSERT_TRUE(esito.scritto) << esito.errori.front();
        EXPECT_EQ(esito.quesiti, static_cast<int>(c.quesiti));
        EXPECT_TRUE(esito.errori.empty());
        // Notes come out among the warnings, held to the same limit.
        EXPECT_EQ(esito.avvisi.size(), importa::kSegnalazioniElencate);
        EXPECT_EQ(esito.avvisi.size() + esito.avvisiNonElencati, kMolti + finale);
        // Notes are not questions left out.
        EXPECT_EQ(esito.riepilogo.find("saltat"), std::string::npos) << esito.riepilogo;

        const importa::Anteprima a = importa::PreparaAnteprima(c.nome, testo, {});
        // The preview counts every question as good and none as bad or skipped.
        EXPECT_EQ(a.corrette, static_cast<int>(c.quesiti));
        EXPECT_EQ(a.errate + a.saltate, 0);
        // The preview's 50-warning list fills with these notes.
        EXPECT_EQ(a.avvisi.size(), 50u);
    }
}

// A GIFT block or Moodle question of millions of answers is a bad row read in
// bounded memory: past a thousand answers the reader keeps none, whatever the
// rest holds.
TEST(Importa, UnQuesitoConMoltissimeRisposte)
{
    // Builds a GIFT text whose second block has quante answers, one right and the rest wrong,
    // between two ordinary blocks.
    const auto leggi = [](size_t quante) {
        std::string testo = "Prima? {=a ~b}\n\nMolte? {=a";
        for (size_t k = 1; k < quante; ++k)
            testo += " ~b";
        // The trailing block checks that reading resumes after the oversized one.
        return importa::LeggiGift(testo + "}\n\nUltima? {=c ~d}\n");
    };
    // Two million answers, far past the bound the reader keeps.
    const importa::Lettura tante = leggi(2000000);
    // The oversized block is dropped; the first and last blocks remain.
    ASSERT_EQ(tante.quesiti.size(), 2u);
    EXPECT_EQ(tante.quesiti[1].domanda, "Ultima?");
    ASSERT_EQ(tante.errori.size(), 1u);
    EXPECT_EQ(tante.errori[0].riga, 3);
    EXPECT_EQ(tante.errori[0].motivo, "più di 1000 risposte: una banca ne ammette al massimo cinque per quesito");
    // Up to the bound, the writer counts them as before.
    const importa::Lettura mille = leggi(importa::kRisposteLette);
    EXPECT_TRUE(mille.errori.empty());
    ASSERT_EQ(mille.quesiti.size(), 3u);
    EXPECT_EQ(mille.quesiti[1].risposte.size(), importa::kRisposteLette);

    // Builds one Moodle question of the given type with quante answers, the first right.
    const auto moodle = [](const char* tipo, size_t quante) {
        std::string testo = "<quiz><question type=\"" + std::string(tipo)
            + "\"><questiontext><text>Molte?</text></questiontext>"
              "<answer fraction=\"100\"><text>a</text></answer>";
        for (size_t k = 1; k < quante; ++k)
            testo += "<answer fraction=\"0\"><text>b</text></answer>";
        return importa::LeggiMoodle(testo + "</question></quiz>\n");
    };
    // Past the bound, the Moodle reader reports the same bad question with the same message as
    // GIFT.
    const importa::Lettura xml = moodle("multichoice", 300000);
    EXPECT_TRUE(xml.quesiti.empty());
    ASSERT_EQ(xml.errori.size(), 1u);
    EXPECT_EQ(xml.errori[0].motivo, tante.errori[0].motivo);
    // At the bound the question is still read.
    EXPECT_EQ(moodle("multichoice", importa::kRisposteLette).quesiti.size(), 1u);
    // A kind a bank cannot hold stays a question skipped, never a bad row.
    const importa::Lettura altro = moodle("multichoiceset", 2000);
    EXPECT_TRUE(altro.errori.empty());
    EXPECT_EQ(altro.avvisi.size(), 1u);
}

// Questions of two to five answers go into one bank, each with its own answer
// lines; the bank offers as many as the longest. Six answers is one too many.
TEST(Importa, QuesitiConRisposteDiverse)
{
    TempDir dir;
    // Rows 2 to 6: two, five, three, four and five answers; row 6's key "Z" names none of its
    // five.
    dir.Scrivi("s.csv",
        "Domanda;A;B;C;D;E;Esatta\r\n"
        "Due?;a;b;;;;B\r\n"
        "Cinque?;a;b;c;d;e;E\r\n"
        "Tre?;a;b;c;;;C\r\n"
        "Quattro?;a;b;c;d;;A\r\n"
        "Cinque?;a;b;c;d;e;Z\r\n");
    // Without scartaErrate the one bad row stops the import.
    const auto senza = Importa(dir, dir.File("s.csv"));
    EXPECT_FALSE(senza.esito.scritto);
    const std::string attese = dir.File("s.csv") + ":6: la risposta esatta \"Z\" non indica nessuna delle 5 risposte\n";
    EXPECT_EQ(Elenco(senza.esito.errori), attese);

    importa::Opzioni opzioni;
    opzioni.scartaErrate = true;
    const auto r = Importa(dir, dir.File("s.csv"), opzioni);
    ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
    EXPECT_EQ(Elenco(r.esito.errori), attese);
    // Four questions from 2 to 5 answers; the range is named since counts differ.
    EXPECT_EQ(r.esito.riepilogo, "4 quesiti, 1 argomento, da 2 a 5 risposte per quesito, 1 riga errata scartata");
    // NumRisposte takes the longest, 5, and NumeroRisposte appears only on the questions with
    // fewer.
    EXPECT_EQ(r.json, R"({"NumRisposte": 5, "Argomenti": ["Generale"], "Quesiti": [
{"Codice": 1, "IDGazzetta": 1, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 2, "NumeroRisposte": 2, "Descrizione": "Due?", "Risposte": ["a", "b", "", "", ""]},
{"Codice": 2, "IDGazzetta": 2, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 5, "Descrizione": "Cinque?", "Risposte": ["a", "b", "c", "d", "e"]},
{"Codice": 3, "IDGazzetta": 3, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 3, "NumeroRisposte": 3, "Descrizione": "Tre?", "Risposte": ["a", "b", "c", "", ""]},
{"Codice": 4, "IDGazzetta": 4, "Argomento": 1, "Difficolta": 0, "RispostaCorretta": 1, "NumeroRisposte": 4, "Descrizione": "Quattro?", "Risposte": ["a", "b", "c", "d", ""]}
]}
)");
    // Only the question's own lines are written: the bank holds no empty answer.
    std::ostringstream controllo, errori;
    EXPECT_EQ(banca::Check(dir.File("banca.dat"), controllo, errori), 0) << controllo.str();
    std::ostringstream sorgente;
    // Decode prints the bank as text, one line per field: QD: for the question, R1: to R5: for the
    // answers.
    ASSERT_EQ(banca::Decode(dir.File("banca.dat"), sorgente, errori), 0);
    // No empty answer line: "Due?" ends at R2 and goes straight to its next field.
    EXPECT_EQ(sorgente.str().find("R3:\n"), std::string::npos) << sorgente.str();
    EXPECT_NE(sorgente.str().find("QD:Due?\nR1:a\nR2:b\nQI:"), std::string::npos) << sorgente.str();

    // A fixed count cuts the longer questions and leaves the shorter ones alone.
    opzioni.risposte = 3;
    const auto tre = Importa(dir, dir.File("s.csv"), opzioni);
    ASSERT_TRUE(tre.esito.scritto);
    EXPECT_EQ(
        Elenco(tre.esito.errori), dir.File("s.csv") + ":3: la risposta esatta è la 5ª, oltre le 3 tenute\n" + attese);
    EXPECT_NE(tre.json.find(R"("NumRisposte": 3)"), std::string::npos);
    EXPECT_NE(tre.json.find(R"("Descrizione": "Quattro?", "Risposte": ["a", "b", "c", "", ""])"), std::string::npos);
    EXPECT_NE(tre.json.find(R"("NumeroRisposte": 2, "Descrizione": "Due?")"), std::string::npos);

    // Six answers: the bank's limit is five (the answer lines R1: to R5:).
    importa::Lettura lettura;
    const auto quesito = [&](int riga, const char* corretta, const char* domanda, std::vector<std::string> risposte) {
        // Each call appends one question with the given line, key, text and answers.
        importa::QuesitoImportato& q = lettura.quesiti.emplace_back();
        q.riga = riga;
        q.corretta = corretta;
        q.domanda = domanda;
        q.risposte = std::move(risposte);
    };
    quesito(7, "A", "Sei?", { "a", "b", "c", "d", "e", "f" });
    quesito(9, "B", "Due?", { "a", "b" });
    const auto sei = importa::ScriviBanca(lettura, 0, true);
    ASSERT_EQ(sei.errori.size(), 1u);
    EXPECT_EQ(sei.errori[0].riga, 7);
    // The count of answers is named in the message, here 6.
    EXPECT_EQ(sei.errori[0].motivo, "6 risposte: una banca ne ammette al massimo cinque per quesito");
    // Only "Due?" is written, with its 2 answers setting the bank's count.
    EXPECT_EQ(sei.quesiti, 1);
    EXPECT_EQ(sei.risposte, 2);
}

// --answers keeps the first N answers when the correct one is among them.
TEST(Importa, RisposteFissate)
{
    TempDir dir;
    // "Uno?" has key B, the 2nd, within 3; "Due?" has key D, the 4th, beyond.
    dir.Scrivi("s.csv", "Domanda;A;B;C;D;Esatta\r\nUno?;a;b;c;d;B\r\nDue?;a;b;c;d;D\r\n");
    importa::Opzioni opzioni;
    opzioni.risposte = 3;
    const auto r = Importa(dir, dir.File("s.csv"), opzioni);
    // Without scartaErrate the one question whose key would be cut stops the import.
    EXPECT_FALSE(r.esito.scritto);
    EXPECT_EQ(Elenco(r.esito.errori), dir.File("s.csv") + ":3: la risposta esatta è la 4ª, oltre le 3 tenute\n");
    opzioni.scartaErrate = true;
    // With it, "Uno?" is written with three answers and "Due?" dropped.
    const auto s = Importa(dir, dir.File("s.csv"), opzioni);
    ASSERT_TRUE(s.esito.scritto);
    EXPECT_NE(s.json.find(R"("NumRisposte": 3)"), std::string::npos);
    EXPECT_NE(s.json.find(R"("Risposte": ["a", "b", "c", "", ""])"), std::string::npos);
}

// Official lists often open with a title: the header is looked for below it,
// and rows keep the numbers the spreadsheet shows.
TEST(Importa, IntestazioneSottoIlTitolo)
{
    TempDir dir;
    dir.Scrivi("s.csv", "Banca dati del concorso\r\n;;;\r\nDomanda;A;B;Esatta\r\nUno?;x;y;B\r\nDue?;x;y;Z\r\n");
    importa::Opzioni opzioni;
    opzioni.scartaErrate = true;
    const auto r = Importa(dir, dir.File("s.csv"), opzioni);
    ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
    EXPECT_EQ(Elenco(r.esito.errori),
        dir.File("s.csv") + ":5: la risposta esatta \"Z\" non indica nessuna delle 2 risposte\n");
    // The title rows are no questions: "Uno?" is the first, with key B as answer 2.
    EXPECT_NE(
        r.json.find(R"("RispostaCorretta": 2, "Descrizione": "Uno?", "Risposte": ["x", "y", )"), std::string::npos);
}

TEST(Importa, FileIllegibiliOSbagliati)
{
    TempDir dir;
    // Content that cannot be an XLSX workbook, an XML cut off after its opening tags, and an empty
    // CSV.
    dir.Scrivi("finto.xlsx", "non sono uno zip");
    dir.Scrivi("rotto.xml", "<quiz><question type=\"multichoice\"><questiontext>");
    dir.Scrivi("vuoto.csv", "");
    struct Caso {
        std::string file;
        std::string errore;
    } casi[] = {
        { dir.File("manca.csv"), dir.File("manca.csv") + ": impossibile leggere il file" },
        { dir.File("finto.xlsx"), dir.File("finto.xlsx") + ": il file non è una cartella di lavoro XLSX" },
        { dir.File("rotto.xml"), dir.File("rotto.xml") + ": XML non valido alla riga 1" },
        { dir.File("vuoto.csv"), dir.File("vuoto.csv") + ": intestazione non riconosciuta" },
    };
    for (const auto& c : casi) {
        // The second argument is the source; the helper writes to banca.dat each time.
        const auto r = Importa(dir, c.file);
        EXPECT_FALSE(r.esito.scritto) << c.file;
        ASSERT_FALSE(r.esito.errori.empty()) << c.file;
        // Only the start is compared, as the message may go on with more detail.
        EXPECT_EQ(r.esito.errori[0].substr(0, c.errore.size()), c.errore);
    }
    // None of the four imports left a bank behind.
    EXPECT_FALSE(std::filesystem::exists(dir.File("banca.dat")));
    // A bank that cannot be written is said so.
    dir.Scrivi("s.csv", "Domanda;A;B;Esatta\r\nUno?;a;b;A\r\n");
    // The bank's folder does not exist: the source is fine and the error concerns the destination
    // only.
    const auto r = importa::ImportaBanca(dir.File("s.csv"), dir.File("manca/banca.dat"), {});
    EXPECT_FALSE(r.scritto);
    EXPECT_EQ(Elenco(r.errori),
        dir.File("manca/banca.dat") + ": impossibile creare il file nella cartella (la cartella non esiste)\n");
}

TEST(ImportaCsv, SeparatoriVirgoletteERighe)
{
    // Each case: CSV text, the cells expected row by row, and the row number each keeps.
    struct Caso {
        std::string testo;
        std::vector<std::vector<std::string>> celle;
        std::vector<int> numeri;
    } casi[] = {
        { "a,b;c\n", { { "a,b", "c" } }, { 1 } }, // ";" used more than ","
        { "a\tb,c\tc\r\n", { { "a", "b,c", "c" } }, { 1 } }, // TAB
        { "\"x;y\";\"a\"\"b\"\r\n\"1\n2\";z", { { "x;y", "a\"b" }, { "1\n2", "z" } }, { 1, 2 } },
        { "a;b\r\n\r\nc;d\r\n", { { "a", "b" }, { "c", "d" } }, { 1, 3 } }, // a blank row keeps its number
        { "a;b\"c;\"d\"e\n", { { "a", "b\"c", "de" } }, { 1 } }, // stray quotes kept as written
        { "a;b\rc;d", { { "a", "b" }, { "c", "d" } }, { 1, 2 } }, // CR alone, no final line end
        { "\xEF\xBB\xBF"
          "caff\xC3\xA8;b\n",
            { { "caff\xC3\xA8", "b" } }, { 1 } },
        { "caff\xE8;b\n", { { "caff\xC3\xA8", "b" } }, { 1 } }, // Windows-1252
    };
    for (const auto& c : casi) {
        // LeggiCsv works on text in memory and returns rows with their cells and line numbers.
        const auto t = importa::LeggiCsv(c.testo);
        // All these cases are valid; stray quotes and a missing final line end are accepted, not
        // reported.
        EXPECT_TRUE(t.errori.empty()) << c.testo;
        ASSERT_EQ(t.righe.size(), c.celle.size()) << c.testo;
        for (size_t k = 0; k < t.righe.size(); ++k) {
            EXPECT_EQ(t.righe[k].celle, c.celle[k]) << c.testo;
            EXPECT_EQ(t.righe[k].numero, c.numeri[k]) << c.testo;
        }
    }
    // A quote opened on row 2 is never closed, so the rest of the text stays inside it.
    const auto aperta = importa::LeggiCsv("a;b\r\nc;\"d\r\ne;f\r\n");
    ASSERT_EQ(aperta.errori.size(), 1u);
    // The error names row 2, where the quote opened.
    EXPECT_EQ(aperta.errori[0].riga, 2);
    // Only row 1 is kept; the unclosed row is not returned.
    EXPECT_EQ(aperta.righe.size(), 1u);
}

TEST(ImportaCsv, NomiDelleColonne)
{
    using importa::Colonna;
    // Names match whatever their letter case, surrounding spaces, a trailing colon or the accent
    // on "Difficoltà". An empty name is Nessuna, and an answer letter past E is Ignota.
    const std::pair<std::string, Colonna> casi[] = {
        { "Domanda", Colonna::Domanda },
        { " QUESITO ", Colonna::Domanda },
        { "question", Colonna::Domanda },
        { "a", Colonna::A },
        { "Risposta B", Colonna::B },
        { "answer  e", Colonna::E },
        { "Risposta Corretta", Colonna::Esatta },
        { "ANSWER", Colonna::Esatta },
        { "esatta:", Colonna::Esatta },
        { "Difficoltà", Colonna::Difficolta },
        { "DIFFICOLTÀ", Colonna::Difficolta },
        { "difficolta", Colonna::Difficolta },
        { "N.", Colonna::Numero },
        { "codice", Colonna::Numero },
        { "Materia", Colonna::Argomento },
        { "", Colonna::Nessuna },
        { "risposta f", Colonna::Ignota },
        { "note", Colonna::Spiegazione },
        { "Riferimento normativo", Colonna::Spiegazione },
        { "MOTIVAZIONE", Colonna::Spiegazione },
        { "Feedback", Colonna::Spiegazione },
        { "explanation", Colonna::Spiegazione },
        { "Soluzione", Colonna::Esatta }, // alone it is the key; see ImportaSpiegazioni
    };
    for (const auto& [nome, colonna] : casi)
        EXPECT_EQ(importa::ColonnaDaNome(nome), colonna) << nome;
}

// The reason behind each answer, from every format that has one: GIFT's general
// feedback or else the right answer's, Moodle's likewise, a table's column. An
// empty one is none; mark-up becomes the bank's, as for the questions.
TEST(ImportaSpiegazioni, DaOgniFormato)
{
    struct Caso {
        const char* file;
        std::vector<std::string> spiegazioni; // as shown, question by question
    } const casi[] = {
        { "spiegazioni.gift",
            { "Art. 77, terzo comma: i decreti perdono efficacia se non sono convertiti entro sessanta giorni.",
                "Art. 87 Cost.", "",
                "Un linguaggio di <<marcatura>> & non di programmazione.\r\nVedi il W3C." } },
        { "spiegazioni.xml",
            { "Art. 77 Cost.: i decreti perdono efficacia se non convertiti entro <<sessanta>> giorni.\r\nVedi anche la "
              "legge n. 400/1988.",
                "Art. 87 Cost. & art. 74", "" } },
        { "spiegazioni.csv",
            { "Art. 77 Cost.:\r\nsessanta giorni.", "", "Art. 100 Cost. ; \"organo di consulenza\" e di tutela" } },
        { "spiegazioni.xlsx", { "Art. 87 Cost.", "Art. 77 Cost.\r\nsessanta giorni & non di più", "" } },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.file);
        TempDir dir;
        // Each format has its fixture, with questions in the order of spiegazioni.
        const auto r = Importa(dir, kDati + "/" + caso.file);
        ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
        cDocumento d;
        // Loads the written bank as the application does, to read the explanation as stored.
        d.LoadFromText(dir.File("banca.dat"));
        std::vector<std::string> lette;
        for (const auto& q : *d.Quesiti())
            lette.push_back(Utf8DaCp1252(q->VisualSpiegazione()));
        EXPECT_EQ(lette, caso.spiegazioni);
    }
}

// "Soluzione" is the explanation only where another column holds the key, in
// the import and in its preview alike; the first explanation column counts.
TEST(ImportaSpiegazioni, ColonnaSoluzione)
{
    // Each case: header, one data row, the expected 1-based key and explanation.
    struct Caso {
        const char* intestazione;
        const char* riga;
        int corretta;
        const char* spiegazione;
    } const casi[] = {
        { "Domanda;A;B;Soluzione", "Chi?;x;y;B", 2, "" },
        { "Domanda;A;B;Soluzione;Riferimento normativo", "Chi?;x;y;B;Art. 1", 2, "Art. 1" },
        { "Domanda;A;B;Soluzione;Risposta esatta", "Chi?;x;y;Perché sì;B", 2, "Perché sì" },
        { "Domanda;A;B;Chiave;Soluzione;Note", "Chi?;x;y;A;Art. 2;nota", 1, "Art. 2" },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.intestazione);
        TempDir dir;
        // Rows end in "\n" alone here; the header is recognized all the same.
        dir.Scrivi("l.csv", std::string(caso.intestazione) + "\n" + caso.riga + "\n");
        const auto r = Importa(dir, dir.File("l.csv"));
        ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
        cDocumento d;
        d.LoadFromText(dir.File("banca.dat"));
        ASSERT_EQ(d.Quesiti()->Count(), 1);
        // Worked for case 3: "Risposta esatta" holds "B", so the key is 2 and "Soluzione" gives
        // "Perché sì". In case 4 "Chiave" holds "A", and the first explanation column,
        // "Soluzione", wins over "Note".
        EXPECT_EQ(d.Quesiti()->Item(1)->RispostaCorretta, caso.corretta);
        EXPECT_EQ(Utf8DaCp1252(d.Quesiti()->Item(1)->VisualSpiegazione()), caso.spiegazione);
        // The preview given only the file path reads it itself.
        const auto anteprima = importa::PreparaAnteprima(dir.File("l.csv"), {});
        // The preview shows one "spiegazione" column exactly when the import found an explanation.
        EXPECT_EQ(
            std::count(anteprima.colonne.begin(), anteprima.colonne.end(), "spiegazione"), *caso.spiegazione ? 1 : 0)
            << Elenco(anteprima.colonne) << anteprima.errore;
    }

    // A character the bank cannot hold costs the explanation, not the question.
    {
        TempDir dir;
        // The explanation holds a character outside Windows-1252.
        dir.Scrivi("e.csv", "Domanda;A;B;Esatta;Commento\nChi?;x;y;A;Bravo \xF0\x9F\x91\x8D\n");
        const auto r = Importa(dir, dir.File("e.csv"));
        ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
        // The question is kept; only its explanation is lost.
        EXPECT_EQ(r.esito.quesiti, 1);
        EXPECT_EQ(r.json.find("Spiegazione"), std::string::npos) << r.json;
        // The warning names the row and the character, with its code point.
        EXPECT_EQ(Elenco(r.esito.avvisi),
            dir.File("e.csv")
                + ":2: spiegazione non importata: il carattere U+1F44D '\xF0\x9F\x91\x8D' non esiste in Windows-1252\n");
    }

    // Named by hand, as for a table without a header.
    TempDir dir;
    // No header: the first line is a question, and the key is given as a number.
    dir.Scrivi("s.csv", "Chi?;x;y;2;Art. 3\n");
    importa::Opzioni opzioni;
    // "explanation" names the fifth column by hand.
    opzioni.colonne = { "question", "a", "b", "correct", "explanation" };
    const auto r = Importa(dir, dir.File("s.csv"), opzioni);
    ASSERT_TRUE(r.esito.scritto) << Elenco(r.esito.errori);
    // The explanation is the last field of the question in the JSON.
    EXPECT_NE(r.json.find(R"("Spiegazione": "Art. 3"})"), std::string::npos) << r.json;
}

TEST(ImportaTesto, HtmlRidottoAlMarkupDellaBanca)
{
    // Each case: HTML in, the bank's markup out. Paragraphs become <br>, whitespace collapses, <u>
    // is kept, and <b> and images are dropped. &lt;, &gt;, &amp; and &alpha; stay escaped while
    // other known entities become UTF-8. Bare "<" and "&" are escaped, unknown or out-of-range
    // entities are escaped whole, scripts and comments are removed, and empty paragraphs vanish.
    const std::pair<std::string, std::string> casi[] = {
        { "<p>Uno</p><p>Due</p>", "Uno<br>Due" },
        { "<p>  a \n b </p>", "a b" },
        { "riga<br/>riga<BR>riga", "riga<br>riga<br>riga" },
        { "<b>grassetto</b> e <U>sottolineato</U>", "grassetto e <u>sottolineato</u>" },
        { "&lt;tag&gt; &amp; &alpha; &egrave; &nbsp;x &#233; &#x20AC; &sect;",
            "&lt;tag&gt; &amp; &alpha; \xC3\xA8  x \xC3\xA9 \xE2\x82\xAC \xC2\xA7" },
        { "3 < 4 & 5", "3 &lt; 4 &amp; 5" },
        { "&ignota; &#99999999;", "&amp;ignota; &amp;#99999999;" },
        { "<script>x<y</script>testo<!-- nota -->", "testo" },
        { "<p><br></p><p>x</p><br>", "x" },
        { "<img src=\"a.png\">", "" },
    };
    for (const auto& [html, atteso] : casi)
        EXPECT_EQ(importa::RiduciHtml(html), atteso) << html;
}

TEST(ImportaComando, CodiciDiUscita)
{
    TempDir dir;
    const std::string errate = kDati + "/import_errate.csv";
    // Each case: command arguments, expected exit code, and whether the bank path (the second
    // argument) exists afterwards.
    struct Caso {
        std::vector<std::string> argomenti;
        int codice;
        bool scritta;
    } casi[] = {
        { { errate, dir.File("b.dat") }, 1, false },
        { { errate, dir.File("b.dat"), "--skip-bad" }, 0, true },
        { { kDati + "/import_bom.csv", dir.File("c.dat"), "--format", "csv", "--answers", "3" }, 0, true },
        { { kDati + "/import_bom.csv", dir.File("d.dat"), "--format", "pdf" }, 1, false },
        { { kDati + "/import_bom.csv", dir.File("d.dat"), "--answers", "9" }, 1, false },
        { { kDati + "/import_bom.csv" }, 1, false },
        { { kDati + "/import_bom.csv", dir.File("d.dat"), "--colonne" }, 1, false },
    };
    for (const auto& c : casi) {
        std::ostringstream uscita, errori;
        // errori is printed on failure to show why the code differed.
        EXPECT_EQ(banca::Import(c.argomenti, uscita, errori), c.codice) << errori.str();
        // With no bank path, exists("") is false, which matches scritta being false.
        EXPECT_EQ(std::filesystem::exists(c.argomenti.size() > 1 ? c.argomenti[1] : ""), c.scritta);
        if (c.codice == 0) {
            // A successful run reports its summary on the standard output.
            EXPECT_NE(uscita.str().find("quesit"), std::string::npos);
        }
    }
    std::ostringstream uscita, errori;
    // A fresh bank name, so the check is not affected by b.dat written above.
    EXPECT_EQ(banca::Import({ errate, dir.File("e.dat") }, uscita, errori), 1);
    EXPECT_NE(errori.str().find(errate + ":3: manca la domanda\n"), std::string::npos);
    // The failure ends with the hint about --skip-bad, since some rows were good.
    EXPECT_NE(errori.str().find("nessuna banca scritta (--skip-bad"), std::string::npos);
}

// However long the list of bad rows, the reason the bank could not be written
// is among the lines shown.
TEST(ImportaComando, IlMotivoDellaScritturaFallitaNonFinisceTraLeAltre)
{
    TempDir dir;
    // One good row and 60 bad ones, so --skip-bad can drop them and try to write.
    std::string csv = "Domanda;A;B;Esatta\r\nBuona?;a;b;A\r\n";
    for (int k = 0; k < 60; ++k)
        csv += "Errata?;a;b;F\r\n";
    dir.Scrivi("s.csv", csv);
    // A directory stands where the bank file would go.
    std::filesystem::create_directories(dir.File("cartella.dat"));
    const struct {
        std::string banca, motivo;
    } casi[] = {
        { dir.File("cartella.dat"), "impossibile sostituire il file (al posto del file c'è una cartella)" },
        { dir.File("manca/b.dat"), "impossibile creare il file nella cartella (la cartella non esiste)" },
    };
    for (const auto& c : casi) {
        std::ostringstream uscita, errori;
        // The bad rows are dropped, but the write itself fails, so the exit code is 1.
        EXPECT_EQ(banca::Import({ dir.File("s.csv"), c.banca, "--skip-bad" }, uscita, errori), 1);
        EXPECT_NE(errori.str().find(c.banca + ": " + c.motivo + "\n"), std::string::npos) << errori.str();
        // Worked: 60 bad rows plus the failure reason are 61 messages; 50 are shown and 61 - 50 =
        // 11 counted, and the reason is among those shown.
        EXPECT_NE(errori.str().find("... e altre 11 segnalazioni\n"), std::string::npos) << errori.str();
        EXPECT_TRUE(errori.str().ends_with("nessuna banca scritta\n")) << errori.str();
    }
}

// A file whose rows are all bad says so first, before the list of its rows is
// cut, and suggests no --skip-bad, which would leave nothing to import.
TEST(ImportaComando, NessunQuesitoDaImportarePrimaDelleRigheErrate)
{
    TempDir dir;
    // Header only, then 60 bad rows: nothing is left to import.
    std::string csv = "Domanda;A;B;Esatta\r\n";
    for (int k = 0; k < 60; ++k)
        csv += "Errata?;a;b;F\r\n";
    dir.Scrivi("s.csv", csv);
    // Same expectations with and without --skip-bad.
    for (const std::vector<std::string>& argomenti : { std::vector<std::string> { dir.File("s.csv"), dir.File("b.dat") },
             std::vector<std::string> { dir.File("s.csv"), dir.File("b.dat"), "--skip-bad" } }) {
        std::ostringstream uscita, errori;
        EXPECT_EQ(banca::Import(argomenti, uscita, errori), 1);
        // The "no question" line opens the output, before the rows.
        EXPECT_TRUE(errori.str().starts_with(dir.File("s.csv") + ": nessun quesito da importare\n")) << errori.str();
        // Worked: the 60 bad rows plus that first line are 61, of which 50 are shown and 11
        // counted.
        EXPECT_NE(errori.str().find("... e altre 11 segnalazioni\n"), std::string::npos) << errori.str();
        EXPECT_FALSE(std::filesystem::exists(dir.File("b.dat")));
        // The last line has no hint about --skip-bad.
        EXPECT_TRUE(errori.str().ends_with("\nnessuna banca scritta\n")) << errori.str();
    }
}

TEST(ImportaComando, FileOltreIlLimiteDelSistema)
{
    // A limit on the size of files (ulimit -f) is a full disk that also sends
    // a signal: the tool says so and exits, the bank that was there stays, and
    // no half-written file is left beside it.
    TempDir dir;
    std::string sorgente = "Domanda;A;B;Esatta\r\n";
    // 300 rows, so the bank to be written outgrows the 4096-byte limit set in the child.
    for (int i = 0; i < 300; ++i)
        sorgente += "Quesito numero " + std::to_string(i) + "?;prima risposta;seconda risposta;A\r\n";
    dir.Scrivi("s.csv", sorgente);
    // The existing bank, to check it survives the failed write.
    dir.Scrivi("b.dat", "banca di prima");
    int tubo[2];
    // The child's error output goes through this pipe back to the test.
    ASSERT_EQ(pipe(tubo), 0);
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    // In the child: error output into the pipe, standard output discarded, the file-size limit
    // set, then the tool is run on the source and bank.
    if (figlio == 0) {
        close(tubo[0]);
        dup2(tubo[1], STDERR_FILENO);
        const int nulla = open("/dev/null", O_WRONLY);
        dup2(nulla, STDOUT_FILENO);
        // Soft and hard limit both 4096 bytes, so the child cannot raise it.
        rlimit limite { 4096, 4096 };
        setrlimit(RLIMIT_FSIZE, &limite);
        const std::string programma = std::string(TESSALIO_BIN_DIR) + "/tessalio-banca";
        execl(programma.c_str(), programma.c_str(), "import", dir.File("s.csv").c_str(), dir.File("b.dat").c_str(),
            static_cast<char*>(nullptr));
        // Reached only if execl fails; 127 then shows up as the exit status.
        _exit(127);
    }
    // The parent closes its write end, so reading the pipe can end once the child has exited.
    close(tubo[1]);
    int stato = 0;
    // Returns what the child wrote to the pipe and fills stato for the checks below.
    const std::string errori = UscitaDelFiglio(tubo[0], figlio, stato);
    // The tool must exit by itself, not die of the file-size signal; on failure the signal number
    // is printed.
    ASSERT_TRUE(WIFEXITED(stato)) << "segnale " << (WIFSIGNALED(stato) ? WTERMSIG(stato) : 0);
    EXPECT_EQ(WEXITSTATUS(stato), 1);
    // The message names the bank path and the size limit as the reason.
    EXPECT_NE(errori.find(dir.File("b.dat") + ": scrittura del file non riuscita (il file supera la dimensione consentita)"),
        std::string::npos)
        << errori;
    // The bank of before is still whole.
    EXPECT_EQ(dir.Leggi("b.dat"), "banca di prima");
    // No entry with the .tmp extension remains in the folder.
    for (const auto& voce : std::filesystem::directory_iterator(dir.Percorso()))
        EXPECT_NE(voce.path().extension(), ".tmp") << voce.path();
}

} // namespace
