// The PDF files of our own word processor, read back by an independent reader
// (poppler's pdftotext, pdfinfo and pdffonts): texts in order under their
// letters, the grid equal to the key, the table's header on every page with
// no row cut in two, the page, the properties and the embedded fonts.

#include "generator/CLastrafo.h"
#include "generator/wordprocessor/QtDocxWord.h"
#include "model/Casuale.h"
#include "model/ModEncoding.h"

#include "FakePiattaforma.h"
#include "TempDir.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

namespace {

const std::string kTestoSpeciale = "Perch\xE9 l'\x80 \xE8 \x93"
                                   "citato\x94 pi\xF9 cos\xEC?";
// Printed as the trainer shows it: curly quotes go plain.
const QString kTestoSpecialeAtteso = QStringLiteral("Perché l'€ è \"citato\" più così?");

// Question k: "inizio k", a body of `parole` words, "fine k"; answers "qk rj";
// the correct one at slot k % risposte + 1; official number 100 + k.
std::string Banca(int numero, int risposte, int parole)
{
    std::string t = "NR:" + std::to_string(risposte) + "\r\nAM:Diritto\r\n";
    for (int k = 1; k <= std::max(numero, 1); ++k) {
        t += "QI:" + std::to_string(100 + k) + ",1,2," + std::to_string(k % risposte + 1) + "\r\n";
        std::string testo = "inizio" + std::to_string(k);
        for (int w = 0; w < parole; ++w)
            testo += " parola";
        testo += " fine" + std::to_string(k);
        t += "QD:" + CodificaTesto(k == 1 ? kTestoSpeciale + " " + testo : testo, false) + "\r\n";
        for (int j = 1; j <= risposte; ++j)
            t += "R" + std::to_string(j) + ":" + CodificaTesto("q" + std::to_string(k) + "r" + std::to_string(j), false)
                + "\r\n";
    }
    return t;
}

QString Esegui(const QString& programma, const QStringList& argomenti)
{
    QProcess processo;
    processo.start(programma, argomenti);
    if (!processo.waitForFinished(60000) || processo.exitCode() != 0)
        return QStringLiteral("<%1 non riuscito: %2>")
            .arg(programma, QString::fromUtf8(processo.readAllStandardError()));
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// The text of each page, in reading order, or line by line as laid out.
QStringList Pagine(const QString& pdf, bool comeImpaginato = false)
{
    QStringList argomenti { pdf, QStringLiteral("-") };
    if (comeImpaginato)
        argomenti.prepend(QStringLiteral("-layout"));
    QStringList pagine = Esegui(QStringLiteral("pdftotext"), argomenti).split(QChar('\f'));
    if (!pagine.isEmpty() && pagine.last().trimmed().isEmpty())
        pagine.removeLast();
    return pagine;
}

// The (number, letter) pairs of the answer grid on the last page.
QList<QPair<int, QString>> Griglia(const QString& pagina)
{
    QList<QPair<int, QString>> coppie;
    static const QRegularExpression coppia(QStringLiteral("(\\d+)\\s+([A-E@])\\b"));
    for (auto m = coppia.globalMatch(pagina); m.hasNext();) {
        const auto c = m.next();
        coppie.append({ c.captured(1).toInt(), c.captured(2) });
    }
    return coppie;
}

} // namespace

class tst_Pdf : public QObject {
    Q_OBJECT

private slots:
    void documento_data()
    {
        QTest::addColumn<int>("formato");
        QTest::addColumn<int>("risposte");
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("parole");
        QTest::newRow("righe, 3 risposte") << 1 << 3 << 25 << 4;
        QTest::newRow("colonne, 3 risposte") << 2 << 3 << 25 << 4;
        QTest::newRow("righe, 5 risposte, più pagine") << 1 << 5 << 90 << 40;
        QTest::newRow("colonne, 4 risposte, più pagine") << 2 << 4 << 120 << 60;
        QTest::newRow("righe, nessun quesito") << 1 << 3 << 0 << 1;
        QTest::newRow("colonne, nessun quesito") << 2 << 3 << 0 << 1;
    }

    void documento()
    {
        QFETCH(int, formato);
        QFETCH(int, risposte);
        QFETCH(int, numero);
        QFETCH(int, parole);
        TempDir dir;
        fake::FakePiattaforma piattaforma;
        casuale::FissaSeme(11);

        dir.Scrivi("prova.dat", Banca(numero, risposte, parole));
        std::string elenco;
        for (int k = 1; k <= numero; ++k)
            elenco += std::to_string(k) + ";";
        dir.Scrivi("sessione.tmp",
            "tessalio ORV1 SaveFile\r\n12/12/2026 21:49|0|prova.dat|0|0|False|False|0|0|1\r\n0\r\n" + elenco
                + "\r\n\r\n\r\n");
        FileSystem().ImpostaCartellaProgramma(dir.Percorso());

        CLastrafo generatore([&] { return CreaWordIn(TipoDocumento::Pdf, dir.Percorso(), false); });
        QVERIFY(generatore.CaricaQuesitiDaSessione(dir.File("sessione.tmp"), true).ok());
        QCOMPARE(generatore.Quesiti().Count(), numero);
        generatore.Formato = formato;
        generatore.MostraCodici = true;
        QCOMPARE(generatore.Build(), EsitoCostruzione::Ok);
        const QString pdf = QString::fromStdString(generatore.PercorsoDocumento());
        QVERIFY2(pdf.endsWith(".pdf"), qPrintable(pdf));
        QVERIFY(piattaforma.opener.aperti.empty());

        const QStringList pagine = Pagine(pdf);
        QVERIFY(pagine.size() >= 2);
        const QString domande = pagine.mid(0, pagine.size() - 1).join(QChar('\n'));
        const auto griglia = Griglia(Pagine(pdf, true).last());
        QCOMPARE(griglia.size(), numero);

        // Every question once, in order, with its answers under their letters
        // before the next one; rows of the table never cut across pages.
        qsizetype da = 0;
        for (int n = 1; n <= numero; ++n) {
            const cQuesito& q = *generatore.Quesiti().Item(n);
            const int k = q.Codice;
            const QString inizio = QStringLiteral("inizio%1 ").arg(k);
            const qsizetype i = domande.indexOf(inizio, da);
            QVERIFY2(i >= da, qPrintable(inizio));
            const qsizetype fine = domande.indexOf(QStringLiteral("fine%1").arg(k), i);
            QVERIFY2(fine > i, qPrintable(inizio));
            QVERIFY2(domande.indexOf(QStringLiteral("(n.%1)").arg(100 + k), fine) >= fine, qPrintable(inizio));
            if (formato == 1)
                QVERIFY2(domande.lastIndexOf(QStringLiteral("%1. ").arg(n), i) >= da, qPrintable(inizio));
            qsizetype dopo = fine;
            for (int j = 1; j <= risposte; ++j) {
                const QString letteraRisposta
                    = formato == 1 ? QStringLiteral("%1) ").arg(QChar('A' + j - 1)) : QString();
                const QString risposta = letteraRisposta + QString::fromStdString(q.VisualRisposta(j));
                const qsizetype r = domande.indexOf(risposta, i);
                QVERIFY2(r > i, qPrintable(risposta));
                if (formato == 1)
                    QVERIFY2(r > dopo, qPrintable(risposta)); // A, B, C in order
                dopo = std::max(dopo, r);
            }
            if (formato == 2) {
                for (const QString& pagina : pagine)
                    if (pagina.contains(inizio))
                        QVERIFY2(pagina.contains(QStringLiteral("fine%1").arg(k)), qPrintable(inizio));
            }
            da = fine;
        }

        // Every page says which it is of how many; the grid has its heading.
        for (int p = 0; p < pagine.size(); ++p)
            QVERIFY2(pagine[p].contains(QStringLiteral("Pagina %1 di %2").arg(p + 1).arg(pagine.size())),
                qPrintable(QString::number(p + 1)));
        QVERIFY2(pagine.last().trimmed().startsWith(QStringLiteral("Griglia delle risposte")),
            qPrintable(pagine.last().left(200)));
        // A question never leaves its answers for the next page.
        if (formato == 1)
            for (int n = 1; n <= numero; ++n) {
                const int k = generatore.Quesiti().Item(n)->Codice;
                for (const QString& pagina : pagine)
                    if (pagina.contains(QStringLiteral("inizio%1 ").arg(k)))
                        for (int j = 1; j <= risposte; ++j)
                            QVERIFY2(pagina.contains(QStringLiteral("q%1r%2").arg(k).arg(j)),
                                qPrintable(QStringLiteral("domanda %1, risposta %2").arg(k).arg(j)));
            }

        // The grid: positions 1..N with the letter in front of the correct answer.
        for (int n = 1; n <= numero; ++n) {
            QCOMPARE(griglia[n - 1].first, n);
            QCOMPARE(griglia[n - 1].second, QString(QChar('A' + generatore.Quesiti().Item(n)->RispostaCorretta - 1)));
        }

        // The header row at the top of every page of the table.
        if (formato == 2)
            for (int p = 0; p < pagine.size() - 1; ++p)
                QVERIFY2(pagine[p].trimmed().startsWith(QStringLiteral("N.")), qPrintable(QString::number(p + 1)));

        if (numero > 0)
            QVERIFY(domande.contains(kTestoSpecialeAtteso));

        // A4, the properties of the .docx, every font embedded.
        const QString info = Esegui(QStringLiteral("pdfinfo"), { pdf });
        QVERIFY2(info.contains(
                     QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))),
            qPrintable(info));
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Subject:\\s+Quiz a risposta multipla"))),
            qPrintable(info));
        // Without a publisher's address the author is the program itself.
        const std::string sito = CLastrafo::SitoEditore();
        const QString autore = QString::fromStdString(sito.empty() ? std::string("Lastrafo.ORV") : sito);
        QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Author:\\s+") + QRegularExpression::escape(autore))),
            qPrintable(info));
        const QStringList font = Esegui(QStringLiteral("pdffonts"), { pdf }).split('\n', Qt::SkipEmptyParts).mid(2);
        QVERIFY(!font.isEmpty()); // the grid's heading and the page numbers, at least
        for (const QString& riga : font) {
            QVERIFY2(riga.contains(QRegularExpression(QStringLiteral("\\byes\\s+(yes|no)\\s+(yes|no)\\s+\\d+"))),
                qPrintable(riga));
            QVERIFY2(riga.contains(QStringLiteral("Liberation")) || riga.contains(QStringLiteral("Arial"))
                    || riga.contains(QStringLiteral("Times")),
                qPrintable(riga));
        }
    }

    // A question longer than a page cannot keep its row whole: the row goes
    // on over the next pages, under the header, and loses no word.
    void rigaPiuAltaDellaPagina()
    {
        TempDir dir;
        fake::FakePiattaforma piattaforma;
        dir.Scrivi("prova.dat", Banca(2, 3, 2500));
        dir.Scrivi("sessione.tmp",
            "tessalio ORV1 SaveFile\r\n12/12/2026 21:49|0|prova.dat|0|0|False|False|0|0|1\r\n0\r\n2;1;\r\n\r\n\r\n");
        FileSystem().ImpostaCartellaProgramma(dir.Percorso());
        CLastrafo generatore([&] { return CreaWordIn(TipoDocumento::Pdf, dir.Percorso(), false); });
        QVERIFY(generatore.CaricaQuesitiDaSessione(dir.File("sessione.tmp"), false).ok());
        generatore.Formato = 2;
        QCOMPARE(generatore.Build(), EsitoCostruzione::Ok);
        const QStringList pagine = Pagine(QString::fromStdString(generatore.PercorsoDocumento()));
        QVERIFY(pagine.size() >= 4);
        const QString testo = pagine.join('\n');
        QCOMPARE(testo.count(QRegularExpression(QStringLiteral("\\bparola\\b"))), 2 * 2500);
        QVERIFY(testo.indexOf("inizio2") < testo.indexOf("fine2"));
        QVERIFY(testo.indexOf("fine2") < testo.indexOf("inizio1"));
        QVERIFY(testo.indexOf("inizio1") < testo.indexOf("fine1"));
        for (int p = 0; p < pagine.size() - 1; ++p)
            QVERIFY2(pagine[p].trimmed().startsWith(QStringLiteral("N.")), qPrintable(QString::number(p + 1)));
    }

    // Rows and bold questions: the styles' fonts reach the file.
    void stili()
    {
        TempDir dir;
        fake::FakePiattaforma piattaforma;
        dir.Scrivi("prova.dat", Banca(3, 3, 2));
        dir.Scrivi("sessione.tmp",
            "tessalio ORV1 SaveFile\r\n12/12/2026 21:49|0|prova.dat|0|0|False|False|0|0|1\r\n0\r\n1;2;3;\r\n\r\n\r\n");
        FileSystem().ImpostaCartellaProgramma(dir.Percorso());
        for (int formato : { 1, 2 }) {
            CLastrafo generatore([&] { return CreaWordIn(TipoDocumento::Pdf, dir.Percorso(), false); });
            QVERIFY(generatore.CaricaQuesitiDaSessione(dir.File("sessione.tmp"), false).ok());
            generatore.Formato = formato;
            QCOMPARE(generatore.Build(), EsitoCostruzione::Ok);
            const QString font
                = Esegui(QStringLiteral("pdffonts"), { QString::fromStdString(generatore.PercorsoDocumento()) });
            // Rows: bold questions, regular answers; columns: bold header, italic answers.
            // Both: the italic grid letters.
            QVERIFY2(font.contains(QStringLiteral("LiberationSans-Bold")), qPrintable(font));
            QVERIFY2(font.contains(QStringLiteral("LiberationSans-Italic")), qPrintable(font));
            QVERIFY2(
                font.contains(QRegularExpression(QStringLiteral("LiberationSans(-Regular)?\\s"))), qPrintable(font));
        }
    }
};

QTEST_MAIN(tst_Pdf)
#include "tst_Pdf.moc"
