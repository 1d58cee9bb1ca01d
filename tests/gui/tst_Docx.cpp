// The .docx files of our own word processor, read back by an independent
// reader (python-docx, through tests/docx/verifica_docx.py), and the way they
// reach the disk and the user.

#include "generator/CLastrafo.h"
#include "generator/wordprocessor/QtDocxScrittore.h"
#include "generator/wordprocessor/QtDocxWord.h"
#include "model/Casuale.h"
#include "model/ModEncoding.h"
#include "model/Testo1252.h"
#include "platform/QtDocumentOpener.h"
#include "platform/QtTesto.h"

#include "FakePiattaforma.h"
#include "TempDir.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

// Question 1 carries characters of the code page that Unicode puts elsewhere,
// markup characters and a control code that XML cannot hold.
const std::string kTestoSpeciale = "Perch\xE9 l'\x80 \xE8 \x93"
                                   "citato\x94 &lt;b&gt; & co?\x01";
// The printed text is the trainer's: curly quotes go plain, as on screen.
const QString kTestoSpecialeAtteso = QStringLiteral("Perché l'€ è \"citato\" <b> & co?");

// A bank of `numero` questions with `risposte` answers: question k has the
// official number 100 + k, answers "qk rj", the correct one at slot k % risposte + 1.
std::string Banca(int numero, int risposte)
{
    // Each question line carries the official number 100 + k, then 1, then k % 4, then the correct
    // slot; for k = 4 and 3 answers that gives "QI:104,1,0,2".
    std::string t = "NR:" + std::to_string(risposte) + "\r\nAM:Diritto\r\n";
    // The loop runs at least once, so even a bank for zero questions holds question 1 with its
    // special text; the session built from it then lists none.
    for (int k = 1; k <= std::max(numero, 1); ++k) {
        t += "QI:" + std::to_string(100 + k) + ",1," + std::to_string(k % 4) + "," + std::to_string(k % risposte + 1)
            + "\r\n";
        // Only question 1 gets the special text, so only the question whose code is 1 tests the
        // encoding of code-page characters, markup and the control code.
        t += "QD:" + CodificaTesto(k == 1 ? kTestoSpeciale : "domanda " + std::to_string(k), false) + "\r\n";
        for (int j = 1; j <= risposte; ++j)
            t += "R" + std::to_string(j) + ":"
                + CodificaTesto("q" + std::to_string(k) + " r" + std::to_string(j), false) + "\r\n";
    }
    return t;
}

// Builds the style entry the checker compares. Any attribute left out stays JSON null, and it is
// passed on as null. Sizes and spacings are given as numbers, alignments as names such as "LEFT".
QJsonObject Stile(const char* font, double dimensione, QJsonValue grassetto, QJsonValue corsivo,
    QJsonValue allineamento, QJsonValue rientro = {}, QJsonValue primaRiga = {}, QJsonValue prima = {},
    QJsonValue dopo = {})
{
    return { { "font", font }, { "dimensione", dimensione }, { "grassetto", grassetto }, { "corsivo", corsivo },
        { "allineamento", allineamento }, { "rientro_sinistro", rientro }, { "prima_riga", primaRiga },
        { "spazio_prima", prima }, { "spazio_dopo", dopo } };
}

// The expected body paragraph: its text, its style name and whether it is kept with the next
// paragraph.
QJsonObject Paragrafo(const QString& testo, const char* stile, bool conSuccessivo = false)
{
    return { { "p", testo }, { "stile", stile }, { "con_successivo", conSuccessivo } };
}

// Positions are 1-based: 1 gives "A" and 3 gives "C". The answer letters, the table headers and
// the grid all use it.
QString Lettera(int posizione)
{
    return QString(QChar('A' + posizione - 1));
}

} // namespace

// Drives the generator end to end into temporary folders. It checks the .docx through the external
// Python checker and tests how files are named, opened and placed. python_ is chosen once in
// initTestCase and used by every call to Verifica.
class tst_Docx : public QObject {
    Q_OBJECT

    QString python_;

    // Writes the expected JSON next to the document and runs the checker with the document and
    // that JSON. An empty result means success. Otherwise it returns a message, or the checker's
    // stdout followed by stderr, so that QVERIFY2 prints why it failed.
    QString Verifica(const QString& docx, const QJsonObject& atteso, const QString& cartella)
    {
        const QString json = QDir(cartella).filePath(QStringLiteral("atteso.json"));
        QFile file(json);
        if (!file.open(QIODevice::WriteOnly))
            return QStringLiteral("impossibile scrivere ") + json;
        file.write(QJsonDocument(atteso).toJson());
        file.close();
        QProcess processo;
        // The script is found one folder above the test data folder.
        processo.start(python_,
            { QDir(QStringLiteral(TESSALIO_TEST_DATA)).filePath(QStringLiteral("../docx/verifica_docx.py")), docx,
                json });
        // A checker that is still running after two minutes counts as a failure, not as a hang.
        if (!processo.waitForFinished(120000))
            return QStringLiteral("il controllo non è terminato");
        if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0)
            return QString::fromUtf8(processo.readAllStandardOutput() + processo.readAllStandardError());
        return {};
    }

private slots:
    void initTestCase()
    {
        // Debian's python3-docx belongs to the system interpreter, which need
        // not be the first python3 on the path.
        for (const QString& candidato : { QStringLiteral("/usr/bin/python3"), QStringLiteral("python3") }) {
            QProcess prova;
            prova.start(candidato, { QStringLiteral("-c"), QStringLiteral("import docx") });
            // A candidate that cannot be started or cannot import docx fails this test, so the
            // next one is tried; the first that passes wins.
            if (prova.waitForFinished(60000) && prova.exitStatus() == QProcess::NormalExit && prova.exitCode() == 0) {
                python_ = candidato;
                break;
            }
        }
        // Without an interpreter no other test can run, so the whole case stops here.
        QVERIFY2(!python_.isEmpty(), "python3 with python-docx is missing (tools/setup.sh installs python3-docx)");
    }

    // Format 1 is the rows layout and 2 the columns layout. The rows with zero questions check a
    // document with no question text and no grid.
    void documento_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<int>("risposte");
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("codici");
        QTest::newRow("righe, 3 risposte") << 1 << 3 << 25 << true;
        QTest::newRow("colonne, 3 risposte") << 2 << 3 << 25 << false;
        QTest::newRow("righe, 4 risposte") << 1 << 4 << 12 << false;
        QTest::newRow("colonne, 5 risposte") << 2 << 5 << 12 << true;
        QTest::newRow("righe, nessun quesito") << 1 << 3 << 0 << true;
        QTest::newRow("colonne, nessun quesito") << 2 << 3 << 0 << true;
    }

    void documento()
    {
        QFETCH(int, formato);
        QFETCH(int, risposte);
        QFETCH(int, numero);
        QFETCH(bool, codici);
        TempDir dir;
        fake::FakePiattaforma piattaforma;
        // The seed is fixed only while the session loads and is cleared right after. The expected
        // answers and letters are then read back from the generator, never computed from the seed.
        casuale::FissaSeme(3);

        // The session names the questions backwards: the document numbers
        // them by their place in the session.
        dir.Scrivi("prova.dat", Banca(numero, risposte));
        std::string elenco;
        // For 3 questions the list is "3;2;1;"; for 0 it is empty.
        for (int k = numero; k >= 1; --k)
            elenco += std::to_string(k) + ";";
        dir.Scrivi("s.test", "tessalio ORV1 SaveFile\r\nx|0|prova.dat|0|0|False|True|0|0|0\r\n0\r\n" + elenco + "\r\n");

        // The factory puts the writer's output in the temporary folder instead of the user's
        // documents folder.
        CLastrafo generatore([&] { return CreaWordDocxIn(dir.Percorso()); });
        QVERIFY(generatore.CaricaQuesitiDaSessione(dir.File("s.test"), true).ok());
        casuale::FissaSeme(std::nullopt);
        generatore.Formato = formato;
        generatore.MostraCodici = codici;
        QCOMPARE(generatore.Build(), EsitoCostruzione::Ok);

        const QString percorso = DaUtf8(generatore.PercorsoDocumento());
        // Build must hand exactly this one path to the opener, once.
        QCOMPARE(piattaforma.opener.aperti, std::vector<std::string> { generatore.PercorsoDocumento() });
        QCOMPARE(QFileInfo(percorso).absolutePath(), QFileInfo(DaUtf8(dir.Percorso())).absoluteFilePath());
        // The file name carries the date as year-month-day and the time as hour.minute, with a dot
        // in place of a colon.
        QVERIFY2(QRegularExpression(QStringLiteral(R"(^Test Tessalio \d{4}-\d\d-\d\d \d\d\.\d\d\.docx$)"))
                     .match(QFileInfo(percorso).fileName())
                     .hasMatch(),
            qPrintable(percorso));

        QJsonObject atteso;
        atteso["layout"] = formato == 1 ? "righe" : "colonne";
        // These three styles belong to both layouts; each layout adds its own question and answer
        // styles below.
        QJsonObject stili {
            { "Titolo documento", Stile("Arial", 16, false, {}, {}, {}, {}, 0, 14) },
            { "Griglia domanda", Stile("Arial", 8, false, {}, "LEFT") },
            { "Griglia risposta", Stile("Arial", 8, false, true, "LEFT") },
        };
        if (formato == 1) {
            stili["Domanda"] = Stile("Arial", 8, true, {}, "JUSTIFY", 0, {}, 6, 1);
            // Answers get a hanging indent: a left indent of 24 with the first line moved 11.5
            // back, so the letter hangs out.
            stili["Risposta"] = Stile("Arial", 8, false, {}, "LEFT", 24, -11.5, 0, 1);
            // The rows layout must not define the table styles of the columns layout.
            atteso["stili_assenti"] = QJsonArray { "HeaderTab", "NumeroDom" };
        } else {
            stili["HeaderTab"] = Stile("Arial", 10, true, {}, "CENTER");
            stili["NumeroDom"] = Stile("Arial", 8, false, {}, "LEFT");
            stili["Domanda"] = Stile("Arial", 8, false, {}, "LEFT");
            stili["Risposta"] = Stile("Arial", 8, false, true, "LEFT");
        }
        atteso["stili"] = stili;

        QJsonArray corpo;
        QJsonArray corrette;
        QJsonArray righeDomande;
        // With 3 answers the header row reads N., Domanda, A, B, C, and the column styles follow
        // the same order.
        QJsonArray intestazione { "N.", "Domanda" };
        QJsonArray stiliColonne { "NumeroDom", "Domanda" };
        for (int j = 1; j <= risposte; ++j) {
            intestazione.append(Lettera(j));
            stiliColonne.append("Risposta");
        }
        righeDomande.append(intestazione);
        for (int n = 1; n <= numero; ++n) {
            const auto& q = *generatore.Quesiti().Item(n);
            // Item is 1-based and follows the session order, so with 25 questions item 1 has code
            // 25 and item 25 has code 1.
            QCOMPARE(q.Codice, numero - n + 1);
            QString testo = q.Codice == 1 ? kTestoSpecialeAtteso : QStringLiteral("domanda %1").arg(q.Codice);
            if (codici)
                testo += QStringLiteral("  (n.\u2060%1)").arg(100 + q.Codice); // the word joiner holds it together
            // The correct answer is stated as text for the question's code, as Banca wrote it. For
            // code 4 with 3 answers it is "q4 r2", wherever the shuffle put it.
            corrette.append(QJsonObject {
                { "n", n }, { "testo", QStringLiteral("q%1 r%2").arg(q.Codice).arg(q.Codice % risposte + 1) } });
            if (formato == 1) {
                // A question keeps with its answers, each but the last with the next.
                corpo.append(Paragrafo(QStringLiteral("%1. ").arg(n) + testo, "Domanda", true));
                for (int j = 1; j <= risposte; ++j)
                    corpo.append(
                        Paragrafo(Lettera(j) + ") " + DaCp1252(q.VisualRisposta(j)), "Risposta", j < risposte));
            } else {
                // Answer cells use the displayed order, the same order the rows layout prints
                // under the letters.
                QJsonArray riga { QString::number(n), testo };
                for (int j = 1; j <= risposte; ++j)
                    riga.append(DaCp1252(q.VisualRisposta(j)));
                righeDomande.append(riga);
            }
        }
        // The question table comes only in the columns layout. It has the header row, cell margins
        // and rows that may not split across pages, and it is not fixed in width.
        if (formato == 2)
            corpo.append(QJsonObject { { "tabella",
                QJsonObject { { "celle", righeDomande }, { "stile_intestazione", "HeaderTab" },
                    { "stili_colonne", stiliColonne },
                    { "margini", QJsonObject { { "top", 57 }, { "bottom", 57 }, { "left", 68 }, { "right", 68 } } },
                    { "fissa", false }, { "indivisibili", true } } } });
        // The page break and the grid title appear in both layouts, even when there are no
        // questions.
        corpo.append(QJsonObject { { "interruzione", true } });
        corpo.append(Paragrafo(QStringLiteral("Griglia delle risposte"), "Titolo documento", true));

        if (numero > 0) {
            // Rows of ten pairs; the last row's missing cells are empty.
            QJsonArray griglia, riga, stiliGriglia, allineamenti, larghezze;
            // Each question adds a number and a letter. A row closes at 20 cells or at the last
            // question. With 25 questions the rows hold 20, 20 and 10 cells, and the last is
            // padded with empty cells to 20. With 4 questions there is a single row of 8.
            for (int n = 1; n <= numero; ++n) {
                riga.append(QString::number(n));
                riga.append(Lettera(generatore.Quesiti().Item(n)->RispostaCorretta));
                if (riga.size() == 20 || n == numero) {
                    while (riga.size() < std::min(numero, 10) * 2)
                        riga.append(QString());
                    griglia.append(riga);
                    riga = {};
                }
            }
            // Even columns hold numbers (right-aligned, width 640) and odd columns letters
            // (left-aligned, width 400). The column count is that of the widest row.
            for (int c = 0; c < std::min(numero, 10) * 2; ++c) {
                stiliGriglia.append(c % 2 ? "Griglia risposta" : "Griglia domanda");
                allineamenti.append(c % 2 ? "LEFT" : "RIGHT");
                larghezze.append(c % 2 ? 400 : 640);
            }
            corpo.append(QJsonObject { { "tabella",
                QJsonObject { { "celle", griglia }, { "stili_colonne", stiliGriglia },
                    { "allineamenti_colonne", allineamenti }, { "larghezze", larghezze },
                    { "margini", QJsonObject { { "top", 85 }, { "bottom", 85 }, { "left", 68 }, { "right", 68 } } },
                    { "fissa", true }, { "indivisibili", false } } } });
            corpo.append(Paragrafo({}, "Normal")); // the body never ends in a table
        }
        atteso["corpo"] = corpo;
        atteso["corrette"] = corrette;
        // Page sizes and margins are in twentieths of a point; 11906 by 16838 is an A4 page.
        atteso["pagina"] = QJsonObject { { "larghezza", 11906 }, { "altezza", 16838 }, { "alto", 680 },
            { "basso", 680 }, { "sinistro", 567 }, { "destro", 567 }, { "intestazione", 709 }, { "piede", 709 },
            { "rilegatura", 0 } };
        // The author and comments depend on whether an editor site is set; an empty site selects
        // the plain wording.
        const QString sito = QString::fromStdString(CLastrafo::SitoEditore());
        atteso["proprieta"] = QJsonObject { { "subject", "Quiz a risposta multipla" },
            { "author", sito.isEmpty() ? QStringLiteral("Lastrafo.ORV") : sito },
            { "comments",
                sito.isEmpty() ? QStringLiteral("Documento creato con Lastrafo.ORV")
                               : "Documento creato con Lastrafo, scaricabile dal sito " + sito
                        + ", il portale gratuito per la preparazione ai concorsi pubblici" } };
        atteso["impostazioni"] = QJsonArray { "hideSpellingErrors", "hideGrammaticalErrors" };
        // The footer's page number and page count are expected as fields, written in braces.
        atteso["piede"] = QStringLiteral("Pagina {PAGE} di {NUMPAGES}");

        const QString esito = Verifica(percorso, atteso, DaUtf8(dir.Percorso()));
        QVERIFY2(esito.isEmpty(), qPrintable(esito));
    }

    // Base.docx and Base (2).docx exist, and Base (3).docx is a link whose target is missing. The
    // new file must get Base (4).docx, leave the other two files unchanged and never create the
    // link's target.
    void nessunFileSovrascritto()
    {
        TempDir dir;
        const QDir cartella(DaUtf8(dir.Percorso()));
        dir.Scrivi("Base.docx", "uno");
        dir.Scrivi("Base (2).docx", "due");
        // A link left where the next name would go must not be followed.
        QVERIFY(QFile::link(cartella.filePath("altrove.docx"), cartella.filePath("Base (3).docx")));

        QString percorso;
        QVERIFY(ScriviFileNuovo(cartella.path(), QStringLiteral("Base"), "nuovo", percorso).ok());
        QCOMPARE(QFileInfo(percorso).fileName(), QStringLiteral("Base (4).docx"));
        QCOMPARE(dir.Leggi("Base (4).docx"), std::string("nuovo"));
        QCOMPARE(dir.Leggi("Base.docx"), std::string("uno"));
        QCOMPARE(dir.Leggi("Base (2).docx"), std::string("due"));
        QVERIFY(!QFileInfo::exists(cartella.filePath("altrove.docx")));

        // A folder that does not exist must give a failure with a description, not an empty
        // result.
        const Esito mancante = ScriviFileNuovo(cartella.filePath("manca"), QStringLiteral("Base"), "x", percorso);
        QVERIFY(!mancante.ok());
        QVERIFY(!mancante.Descrizione().empty());
    }

    void nessunaApplicazionePerAprirlo()
    {
        TempDir dir;
        fake::FakePiattaforma piattaforma;
        // The fake opener reports that nothing could open the file.
        piattaforma.opener.esito = false;
        CLastrafo generatore([&] { return CreaWordDocxIn(dir.Percorso()); });
        generatore.Formato = 1;
        // Build reports the missing application even though the document was written.
        QCOMPARE(generatore.Build(), EsitoCostruzione::WordProcessorNonDisponibile);
        QVERIFY(!generatore.DescrizioneErrore().empty());
        // The document stays on disk, where the end step can name it.
        QVERIFY(QFileInfo(DaUtf8(generatore.PercorsoDocumento())).isFile());
        QCOMPARE(piattaforma.opener.aperti, std::vector<std::string> { generatore.PercorsoDocumento() });
    }

    void cartellaDocumentiCreataSeManca()
    {
        TempDir dir;
        fake::FakePiattaforma piattaforma;
        // HOME and XDG_CONFIG_HOME are saved, then HOME points at an empty folder with no
        // Documents in it. The config variable is removed so only HOME can decide where documents
        // go.
        const QByteArray casa = qgetenv("HOME");
        const QByteArray configurazione = qgetenv("XDG_CONFIG_HOME");
        const QString nuovaCasa = QDir(DaUtf8(dir.Percorso())).filePath(QStringLiteral("casa"));
        QVERIFY(QDir().mkpath(nuovaCasa));
        qputenv("HOME", nuovaCasa.toLocal8Bit());
        qunsetenv("XDG_CONFIG_HOME");

        // The plain factory writes to the default documents folder, not to a folder given by the
        // test.
        CLastrafo generatore(CreaWordDocx);
        generatore.Formato = 2;
        const auto esito = generatore.Build();

        // The environment is restored before any check, so a failing comparison cannot leave HOME
        // changed for the following tests.
        qputenv("HOME", casa);
        // A variable that was unset before stays unset.
        if (!configurazione.isNull())
            qputenv("XDG_CONFIG_HOME", configurazione);
        QCOMPARE(esito, EsitoCostruzione::Ok);
        QCOMPARE(QFileInfo(DaUtf8(generatore.PercorsoDocumento())).absolutePath(),
            QDir(nuovaCasa).filePath(QStringLiteral("Documents")));
    }

    void apertoDallApplicazionePredefinita()
    {
        TempDir dir;
        const QDir cartella(DaUtf8(dir.Percorso()));
        // Stand-ins for the desktop's tools: xdg-mime answers what the test
        // puts in "risposta", xdg-open writes down its arguments, one a line.
        QVERIFY(cartella.mkpath(QStringLiteral("bin")));
        const std::string base = dir.Percorso();
        // The fake xdg-mime prints the contents of "risposta", or nothing while that file is
        // missing, which stands for no default application.
        dir.Scrivi("bin/xdg-mime",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + base + "/mime'\ncat '" + base
                + "/risposta' 2>/dev/null\nexit 0\n");
        // The fake xdg-open writes to a temporary file and renames it, so "argomenti" only appears
        // once it is complete.
        dir.Scrivi("bin/xdg-open",
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + base + "/argomenti.tmp'\nmv '" + base + "/argomenti.tmp' '" + base
                + "/argomenti'\n");
        for (const char* nome : { "bin/xdg-mime", "bin/xdg-open" })
            QVERIFY(QFile::setPermissions(
                cartella.filePath(QString::fromUtf8(nome)), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // A name that a shell would run a command from.
        const std::string documento = "Test $(touch preso) 'a'.docx";
        dir.Scrivi(documento, "x");
        const QByteArray percorsoEseguibili = qgetenv("PATH");
        // The fake tools come first on PATH, ahead of the real ones.
        qputenv("PATH", cartella.filePath(QStringLiteral("bin")).toLocal8Bit() + ":" + percorsoEseguibili);

        QtDocumentOpener opener;
        // No "risposta" file exists yet, so no default application is found and opening must fail.
        const bool senzaApplicazione = opener.Apri(dir.File(documento));
        const std::string mime = dir.Leggi("mime");
        dir.Scrivi("risposta", "libreoffice-writer.desktop\n");
        // Even with an application set, a missing file must not be opened.
        const bool manca = opener.Apri(dir.File("manca.docx"));
        const bool aperto = opener.Apri(dir.File(documento));
        // Opening can return before xdg-open has finished, so the test polls until its arguments
        // appear.
        QTRY_VERIFY(QFileInfo::exists(cartella.filePath(QStringLiteral("argomenti"))));
        // PATH is restored before the checks, as HOME is above.
        qputenv("PATH", percorsoEseguibili);

        QVERIFY(!senzaApplicazione);
        QCOMPARE(mime,
            std::string("query\ndefault\napplication/vnd.openxmlformats-officedocument.wordprocessingml.document\n"));
        QVERIFY(!manca);
        QVERIFY(aperto);
        // The name must arrive as one argument, unchanged. The missing "preso" file shows that the
        // command inside the name never ran.
        QCOMPARE(dir.Leggi("argomenti"), dir.File(documento) + "\n");
        QVERIFY(!QFileInfo::exists(cartella.filePath(QStringLiteral("preso"))));
    }
};

// Runs the tests without a GUI application. The moc include is needed because the QObject class is
// declared in this .cpp file.
QTEST_GUILESS_MAIN(tst_Docx)
#include "tst_Docx.moc"
