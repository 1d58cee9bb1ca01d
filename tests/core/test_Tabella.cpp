#include "Import.h"
#include "import/Anteprima.h"
#include "import/ImportaBanca.h"
#include "import/Tabella.h"

#include "TempDir.h"
#include "model/FileTesto.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

const std::string kDati = TESSALIO_TEST_DATA;

importa::Tabella Tabella(const std::vector<std::vector<std::string>>& righe)
{
    importa::Tabella t;
    int numero = 0;
    for (const auto& celle : righe)
        t.righe.push_back({ ++numero, celle });
    return t;
}

std::string Righe(const std::vector<importa::Segnalazione>& segnalazioni)
{
    std::string s;
    for (const auto& v : segnalazioni)
        s += std::to_string(v.riga) + ": " + v.motivo + "\n";
    return s;
}

TEST(Tabella, NomiDelleColonne)
{
    using importa::Colonna;
    const std::pair<std::string, Colonna> casi[] = {
        { "rispostaA", Colonna::A },
        { "risposta_b", Colonna::B },
        { "Risposta 3", Colonna::C },
        { "Opzione D", Colonna::D },
        { "Alternativa E", Colonna::E },
        { "Choice 1", Colonna::A },
        { "Option B", Colonna::B },
        { "Answer Alternative 2", Colonna::B },
        { "RISPOSTA A:", Colonna::A },
        { "Risposta.A", Colonna::A },
        { "Soluzione", Colonna::Esatta },
        { "CHIAVE", Colonna::Esatta },
        { "Key", Colonna::Esatta },
        { "Correct Answer", Colonna::Esatta },
        { "correct_answer", Colonna::Esatta },
        { "Difficolta\xCC\x80", Colonna::Difficolta }, // the accent as a combining mark
        { "N°", Colonna::Numero },
        { "Tipo", Colonna::Tipo },
        { "Question Type", Colonna::Tipo },
        { "type", Colonna::Tipo },
        { "Testo della domanda", Colonna::Domanda },
        { "Categoria", Colonna::Argomento },
        { "DOMANDE", Colonna::Domanda },
        { "Question - max 95 characters", Colonna::Domanda },
        { "Answer 4 - max 60 characters", Colonna::D },
        { "Correct answer(s) - choose at least one", Colonna::Esatta },
        { "Chiave di risposta", Colonna::Esatta },
        { "RISPOSTA SBAGLIATA", Colonna::Errata },
        { "Errata1", Colonna::Errata },
        { "Distrattore 04", Colonna::Errata },
        { "Time limit (sec) \u2013 5, 10, 20", Colonna::Ignota },
        { "Errata 123", Colonna::Ignota },
        { "Risposta F", Colonna::Ignota },
        { "Risposta 6", Colonna::Ignota },
        { "1", Colonna::Ignota },
        { "-", Colonna::Nessuna },
    };
    for (const auto& [nome, colonna] : casi)
        EXPECT_EQ(importa::ColonnaDaNome(nome), colonna) << nome;
}

// A correct answer is read as a position whenever it is one, else as the text
// of exactly one answer; anything else stays as written for the writer to report.
TEST(Tabella, RispostaEsatta)
{
    const std::pair<std::string, std::string> casi[] = {
        { "B", "2" },
        { "b", "2" },
        { "2", "2" },
        { "2)", "2" },
        { "B)", "2" },
        { "(b)", "2" },
        { "c.", "3" },
        { "2.0", "2" },
        { "Milano", "2" },
        { "  milano ", "2" },
        { "Roma  capitale", "1" },
        { "10", "3" }, // no position among three answers, but an answer's text
        { "Napoli", "Napoli" },
        { "D", "D" },
        { "", "" },
    };
    for (const auto& [esatta, attesa] : casi) {
        const auto lettura = importa::QuesitiDaTabella(
            Tabella({ { "Domanda", "A", "B", "C", "Esatta" }, { "Dove?", "Roma capitale", "Milano", "10", esatta } }),
            {});
        ASSERT_EQ(lettura.quesiti.size(), 1u);
        EXPECT_EQ(lettura.quesiti[0].corretta, attesa) << esatta;
    }
    // A key differing from an answer only in blanks around punctuation names it.
    const auto punti = importa::QuesitiDaTabella(
        Tabella({ { "Domanda", "A", "B", "Esatta" }, { "Quale?", "n. 17", "n. 18 , comma 2", "n.18, comma 2" } }), {});
    ASSERT_EQ(punti.quesiti.size(), 1u);
    EXPECT_EQ(punti.quesiti[0].corretta, "2");
    // Two answers with the same text name none of them, and the row says why.
    const auto doppia = importa::QuesitiDaTabella(
        Tabella({ { "Domanda", "A", "B", "C", "Esatta" }, { "Quale?", "uno", "due", "uno", "uno" } }), {});
    EXPECT_TRUE(doppia.quesiti.empty());
    EXPECT_EQ(Righe(doppia.errori), "2: la risposta esatta \"uno\" è il testo di più risposte uguali (A e C)\n");
}

// Headers of real files: the right answer's text in a column of its own with
// the wrong ones after it (it becomes answer A), numbered distractors, plural
// and upper-case names, a quiz game's template with descriptions after a dash,
// the right letters in "Answer N" columns beside the answers "A".."D". A row
// naming two right answers is another kind, left out with a warning.
TEST(Tabella, IntestazioniDiFileReali)
{
    struct Atteso {
        std::vector<std::string> risposte;
        std::string corretta;
    };
    struct Caso {
        std::string file;
        std::vector<Atteso> quesiti;
        std::string avvisi;
    } casi[] = {
        { "import_corretta_errate.csv", { { { "Roma", "Milano", "Napoli" }, "A" }, { { "Po", "Tevere", "" }, "A" } },
            "" },
        { "import_distrattori.csv",
            { { { "200", "315", "400", "100", "630" }, "A" }, { { "1948", "1946", "1947", "1950", "1949" }, "A" } },
            "" },
        { "import_giusta_sbagliata.csv",
            { { { "Il Presidente della Repubblica", "Il Senato", "La Camera" }, "A" },
                { { "n.18", "n. 17", "n. 19" }, "A" } },
            "" },
        { "import_quiz_gioco.csv", { { { "Lione", "Parigi", "Nizza", "" }, "2" } },
            "3: quesito con più risposte esatte (A e C): saltato\n" },
        { "import_lettere_answer.csv",
            { { { "Lisbona", "Barcellona", "Madrid", "Siviglia" }, "3" }, { { "3", "4", "5", "6" }, "2" } },
            "3: quesito con più risposte esatte (A e C): saltato\n" },
    };
    for (const auto& c : casi) {
        std::string byte;
        ASSERT_TRUE(LeggiFile(kDati + "/" + c.file, byte)) << c.file;
        const auto lettura = importa::QuesitiDaCsv(byte, {});
        EXPECT_EQ(Righe(lettura.errori), "") << c.file;
        EXPECT_EQ(Righe(lettura.avvisi), c.avvisi) << c.file;
        EXPECT_FALSE(lettura.correttaSempreA) << c.file;
        ASSERT_EQ(lettura.quesiti.size(), c.quesiti.size()) << c.file;
        for (size_t k = 0; k < c.quesiti.size(); ++k) {
            EXPECT_EQ(lettura.quesiti[k].risposte, c.quesiti[k].risposte) << c.file << " " << k;
            EXPECT_EQ(lettura.quesiti[k].corretta, c.quesiti[k].corretta) << c.file << " " << k;
        }
        TempDir dir;
        const auto esito = importa::ImportaBanca(kDati + "/" + c.file, dir.File("b.dat"), {});
        EXPECT_TRUE(esito.scritto) << c.file << ": " << (esito.errori.empty() ? "" : esito.errori.front());
        EXPECT_EQ(esito.quesiti, static_cast<int>(c.quesiti.size())) << c.file;
    }
}

// With --columns, a first row repeating the header's words is no question; a
// first row of data whose answers happen to be column names stays one. A row
// with one answer alone is an open question: left out with a warning.
TEST(Tabella, PrimaRigaConNomiEQuesitiAperti)
{
    const std::vector<std::string> colonne = { "question", "a", "b", "c" };
    const auto intestazione = importa::QuesitiDaTabella(
        Tabella({ { "DOMANDE", "RISPOSTA GIUSTA", "RISPOSTA SBAGLIATA", "RISPOSTA SBAGLIATA" },
            { "Uno?", "x", "y", "z" } }),
        colonne);
    ASSERT_EQ(intestazione.quesiti.size(), 1u);
    EXPECT_EQ(intestazione.quesiti[0].domanda, "Uno?");
    const auto nomi = importa::QuesitiDaTabella(
        Tabella({ { "", "Risposta giusta", "Risposta sbagliata", "" }, { "Uno?", "x", "y", "z" } }), colonne);
    EXPECT_EQ(nomi.quesiti.size(), 1u);
    const auto dati = importa::QuesitiDaTabella(
        Tabella({ { "La frase è...?", "Corretta", "Errata", "" }, { "Uno?", "x", "y", "z" } }), colonne);
    EXPECT_EQ(dati.quesiti.size(), 2u);

    const auto aperta
        = importa::QuesitiDaTabella(Tabella({ { "Domanda", "A", "B", "Esatta" }, { "Aperta?", "Sì", "", "A" },
                                        { "Senza risposte?", "", "", "" }, { "Chiusa?", "a", "b", "B" } }),
            {});
    EXPECT_EQ(Righe(aperta.avvisi), "2: quesito a risposta aperta (una sola risposta): saltato\n");
    ASSERT_EQ(aperta.quesiti.size(), 2u); // the question without answers stays a bad row for the writer
    EXPECT_EQ(aperta.quesiti[1].domanda, "Chiusa?");
}

TEST(Tabella, ColonnaDelTipo)
{
    const auto lettura = importa::QuesitiDaTabella(
        Tabella({ { "Tipo", "Domanda", "A", "B", "Esatta" }, { "Scelta multipla", "Uno?", "a", "b", "A" },
            { "", "Due?", "a", "b", "A" }, { "Vero/Falso", "Tre?", "Vero", "Falso", "A" },
            { "MULTIPLE_CHOICE", "Quattro?", "a", "b", "B" }, { "Risposta aperta", "Cinque?", "", "", "" } }),
        {});
    ASSERT_EQ(lettura.quesiti.size(), 3u);
    EXPECT_EQ(lettura.quesiti[2].domanda, "Quattro?");
    EXPECT_EQ(Righe(lettura.avvisi),
        "4: quesito di tipo \"Vero/Falso\": saltato\n6: quesito di tipo \"Risposta aperta\": saltato\n");
}

// Rows without a number follow the largest number given; a list with no number
// at all keeps the running number the writer gives.
TEST(Tabella, NumeriMancanti)
{
    struct Caso {
        std::vector<std::string> numeri;
        std::vector<std::string> attesi;
    } casi[] = {
        { { "1", "", "2", "" }, { "1", "3", "2", "4" } }, { { "", "7", "", "3.0" }, { "8", "7", "9", "3.0" } },
        { { "", "" }, { "", "" } }, { { "2147483647", "", "1", "" }, { "2147483647", "2", "1", "3" } },
        { { "sei", "" }, { "sei", "" } }, // a number that is none is the writer's to report
    };
    for (const auto& c : casi) {
        std::vector<std::vector<std::string>> righe = { { "N.", "Domanda", "A", "B" } };
        for (const auto& n : c.numeri)
            righe.push_back({ n, "D?", "a", "b" });
        const auto lettura = importa::QuesitiDaTabella(Tabella(righe), {});
        std::vector<std::string> numeri;
        for (const auto& q : lettura.quesiti)
            numeri.push_back(q.numero);
        EXPECT_EQ(numeri, c.attesi) << c.numeri[0] << "," << c.numeri[1];
    }
}

// The separator is the one under which a header is known, else under which the
// first rows agree on their number of cells; --separator forces it.
TEST(Tabella, Separatore)
{
    struct Caso {
        std::string csv;
        char separatore;
    } casi[] = {
        // Many commas in the texts, ";" between the cells.
        { "Domanda;A;B;Esatta\r\nUno, due, tre, quattro, cinque?;a, b, c;d, e;A\r\n", ';' },
        { "Question,A,B,Correct\nWhat; really?,a;b,c,A\n", ',' },
        { "Elenco del concorso\nDomanda\tA\tB\tEsatta\nUno, due; tre?\ta\tb\tA\n", '\t' },
        // No header: the rows agree on four cells under ",", not under ";".
        { "Uno; due?,a,b,A\nTre?,a,b,B\nQuattro; cinque; sei?,a,b,C\n", ',' },
        { "\"Uno; due\",a,b,A\n\"Tre; quattro\",a,b,B\n", ',' },
    };
    for (const auto& c : casi)
        EXPECT_EQ(importa::LeggiCsv(c.csv).separatore, c.separatore) << c.csv;
    const auto forzato = importa::LeggiCsv("a;b,c\n", ',');
    EXPECT_EQ(forzato.separatore, ',');
    ASSERT_EQ(forzato.righe.size(), 1u);
    EXPECT_EQ(forzato.righe[0].celle, (std::vector<std::string> { "a;b", "c" }));
}

// --separator through the bank tool: its three values, the "=" form, a wrong
// value or none refused before anything is read (the wrong ones as a wrong
// command line, the others as rows split where the user said).
TEST(Tabella, OpzioneSeparatore)
{
    TempDir dir;
    dir.Scrivi("virgole.csv", "Uno, due?;a, b;c;A\r\n");
    struct Caso {
        std::vector<std::string> opzioni;
        int uscita;
        std::string errore;
    } casi[] = {
        { { "--separator", ";" }, 0, "" },
        { { "--separator=;" }, 0, "" },
        { { "--separator", "," }, 1, "virgole.csv:1: " },
        { { "--separator", "tab" }, 1, "virgole.csv:1: " },
        { { "--separator", "|" }, 1, "--separator vuole ';', ',' oppure tab" },
        { { "--separator" }, 1, "manca il valore di --separator" },
    };
    for (const auto& c : casi) {
        std::vector<std::string> parole
            = { dir.File("virgole.csv"), dir.File("b.dat"), "--columns", "question,a,b,correct" };
        parole.insert(parole.end(), c.opzioni.begin(), c.opzioni.end());
        std::ostringstream uscita, errori;
        EXPECT_EQ(banca::Import(parole, uscita, errori), c.uscita) << c.opzioni.back() << errori.str();
        EXPECT_NE(errori.str().find(c.errore), std::string::npos) << c.opzioni.back() << errori.str();
    }
}

// Files that today's readers get wrong, through the whole import.
TEST(Tabella, ImportaFogliReali)
{
    TempDir dir;
    struct Caso {
        std::string nome;
        std::string csv;
        importa::Opzioni opzioni;
        std::string domanda; // of the last question
        std::vector<std::string> risposte;
        std::string corretta;
    } casi[] = {
        // Headers of other programs, the correct answer as text.
        { "altri_nomi.csv",
            "ID;Question Text;Option A;Option B;Option C;Correct Answer\r\n"
            "1;Capitale?;Roma;Milano;Napoli;Roma\r\n2;Fiume?;Po;Tevere;Arno;C)\r\n",
            {}, "Fiume?", { "Po", "Tevere", "Arno" }, "3" },
        // --columns passes over a header row it recognises: the question's name
        // is known, the other names are not.
        { "colonne.csv", "Cod;Testo;Prima;Seconda;Giusta\r\n1;Uno?;a;b;B\r\n",
            { .colonne = { "id", "question", "a", "b", "correct" } }, "Uno?", { "a", "b" }, "2" },
        // Commas in the texts of a ";" file; --separator forces it too.
        { "virgole.csv", "Uno, due, tre?;a, b;c, d;A\r\nQuattro, cinque?;e, f;g;B\r\n",
            { .colonne = { "question", "a", "b", "correct" }, .separatore = ';' }, "Quattro, cinque?", { "e, f", "g" },
            "2" },
    };
    for (const auto& c : casi) {
        dir.Scrivi(c.nome, c.csv);
        const auto esito = importa::ImportaBanca(dir.File(c.nome), dir.File("b.dat"), c.opzioni);
        EXPECT_TRUE(esito.scritto) << c.nome << ": " << (esito.errori.empty() ? "" : esito.errori.front());
        const auto lettura = importa::QuesitiDaCsv(c.csv, c.opzioni.colonne, c.opzioni.separatore);
        ASSERT_FALSE(lettura.quesiti.empty()) << c.nome;
        EXPECT_EQ(lettura.quesiti.back().domanda, c.domanda) << c.nome;
        EXPECT_EQ(lettura.quesiti.back().risposte, c.risposte) << c.nome;
        EXPECT_EQ(lettura.quesiti.back().corretta, c.corretta) << c.nome;
    }
}

// Reading row by row gives what reading the whole table gives.
TEST(Tabella, CsvRigaPerRigaComeTabellaIntera)
{
    const std::string casi[] = {
        "Titolo\r\n\r\nN.;Domanda;A;B;Esatta\r\n1;\"Uno\r\ndue\";a;b;A\r\n;Tre?;a;b;B\r\n\r\n;;;;\r\n",
        "Domanda;A;B\r\nUno?;\"a;b\r\n", // quotes never closed
        "a;b\r\nc;d\r\n", // no header
        "Domanda,A,B,Esatta\nCaff\xE8?,s\xEC,no,A\n", // Windows-1252
    };
    for (const auto& csv : casi)
        for (const auto& colonne :
            { std::vector<std::string> {}, std::vector<std::string> { "n", "question", "a", "b", "correct" } }) {
            const auto intera = importa::QuesitiDaTabella(importa::LeggiCsv(csv), colonne);
            const auto righe = importa::QuesitiDaCsv(csv, colonne);
            EXPECT_EQ(Righe(righe.errori), Righe(intera.errori)) << csv;
            ASSERT_EQ(righe.quesiti.size(), intera.quesiti.size()) << csv;
            for (size_t k = 0; k < righe.quesiti.size(); ++k) {
                EXPECT_EQ(righe.quesiti[k].riga, intera.quesiti[k].riga);
                EXPECT_EQ(righe.quesiti[k].domanda, intera.quesiti[k].domanda);
                EXPECT_EQ(righe.quesiti[k].risposte, intera.quesiti[k].risposte);
                EXPECT_EQ(righe.quesiti[k].numero, intera.quesiti[k].numero);
            }
        }
}

// A table without any header: the columns are guessed from the content (rising
// numbers, a key A-E in every row, the longest texts, the answers after them, a
// few topics repeated), shown in the preview and used with a note; --columns
// still decides; a table the guess cannot read stays refused.
TEST(Tabella, ColonneDedotteDalContenuto)
{
    const std::string f = kDati + "/import_senza_nomi.csv";
    std::string byte;
    ASSERT_TRUE(LeggiFile(f, byte));
    const auto lettura = importa::QuesitiDaCsv(byte, {});
    EXPECT_EQ(Righe(lettura.errori), "");
    EXPECT_EQ(Righe(lettura.note),
        "0: nessuna intestazione: colonne dedotte dal contenuto, --columns numero,domanda,a,b,c,esatta,argomento "
        "(--columns le indica diversamente)\n");
    ASSERT_EQ(lettura.quesiti.size(), 6u);
    EXPECT_EQ(lettura.quesiti[0].numero, "1");
    EXPECT_EQ(lettura.quesiti[0].risposte, (std::vector<std::string> { "Milano", "Roma", "Napoli" }));
    EXPECT_EQ(lettura.quesiti[0].corretta, "2");
    EXPECT_EQ(lettura.quesiti[5].argomento, "Storia");

    const auto anteprima = importa::PreparaAnteprima(f, {});
    EXPECT_EQ(
        anteprima.colonne, (std::vector<std::string> { "numero", "domanda", "a", "b", "c", "esatta", "argomento" }));
    EXPECT_EQ(anteprima.corrette, 6);

    TempDir dir;
    const auto esito = importa::ImportaBanca(f, dir.File("b.dat"), {});
    ASSERT_TRUE(esito.scritto) << (esito.errori.empty() ? "" : esito.errori.front());
    EXPECT_EQ(esito.riepilogo, "6 quesiti, 2 argomenti, 3 risposte per quesito");
    ASSERT_EQ(esito.avvisi.size(), 1u);

    const auto date = importa::QuesitiDaCsv(byte, { "-", "question", "a", "b", "-", "correct" });
    EXPECT_TRUE(date.note.empty());
    ASSERT_EQ(date.quesiti.size(), 6u);
    EXPECT_EQ(date.quesiti[0].risposte, (std::vector<std::string> { "Milano", "Roma" }));

    for (const std::string csv : { "a;b\r\nc;d\r\n", "Solo testo\r\nAncora testo\r\n", "1;2;3\r\n" }) {
        const auto rifiutata = importa::QuesitiDaCsv(csv, {});
        EXPECT_NE(Righe(rifiutata.errori).find("intestazione non riconosciuta"), std::string::npos) << csv;
    }
}

} // namespace
