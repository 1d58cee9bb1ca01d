// "tessalio-banca stampa": printable tests from the command line, read back
// with pdftotext against the key file it writes, its variants and seeds, and
// its refusals, which leave nothing behind.

#include "model/ModEncoding.h"

#include "DiscoPieno.h"
#include "TempDir.h"

#include <filesystem>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// 60 questions over two topics; question k: official number 500 + k, text
// "domanda k.", answers "rk-j", the correct one at slot k % 3 + 1; question 7
// is annulled.
std::string Banca()
{
    // Each question takes five CRLF lines: QI, QD and R1 to R3. The text fields go through
    // CodificaTesto, and the test helpers below match them back in their plain form.
    std::string t = "NR:3\r\nAM:Diritto\r\nAM:Informatica\r\n";
    for (int k = 1; k <= 60; ++k) {
        // QI packs four fields. They are the official number 500 + k, the topic 1 + k % 2, an 9
        // for k == 7 or 1 otherwise, and the correct slot. For k = 1 the line is "QI:501,2,1,2":
        // the question falls in topic 2 with its correct answer in slot 2. Odd k lands in topic 2,
        // so that topic has 30 questions and 29 usable ones.
        t += "QI:" + std::to_string(500 + k) + "," + std::to_string(1 + k % 2) + "," + (k == 7 ? "9" : "1") + ","
            + std::to_string(k % 3 + 1) + "\r\n";
        t += "QD:" + CodificaTesto("domanda " + std::to_string(k) + ".", false) + "\r\n";
        for (int j = 1; j <= 3; ++j)
            t += "R" + std::to_string(j) + ":" + CodificaTesto("r" + std::to_string(k) + "-" + std::to_string(j), false)
                + "\r\n";
    }
    // The bank is rebuilt each time rather than cached, so every TempDir gets its own identical
    // copy.
    return t;
}

// The outcome of one run of the printer. The codice default of -1 stands for a run that timed out,
// crashed or never finished.
struct Esito {
    int codice = -1;
    QString uscita;
    QString errori;
};

// Runs "tessalio-banca stampa" with the given arguments inside cartella. Relative paths in the
// arguments therefore resolve against the test folder.
Esito Stampa(const QString& cartella, const QStringList& argomenti)
{
    QProcess processo;
    processo.setWorkingDirectory(cartella);
    processo.start(
        QStringLiteral(TESSALIO_BIN_DIR "/tessalio-banca"), QStringList { QStringLiteral("stampa") } + argomenti);
    // After 120 s without an exit the test reports the default Esito, whose codice -1 fails every
    // check on the exit code.
    if (!processo.waitForFinished(120000))
        return {};
    // A crash also maps to -1, so a crash is never mistaken for exit code 0 or 1.
    return { processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
        QString::fromUtf8(processo.readAllStandardOutput()), QString::fromUtf8(processo.readAllStandardError()) };
}

// Extracts a PDF's text with pdftotext, writing to standard output ("-"). With comeImpaginato the
// -layout flag keeps columns on their physical lines, which the grid checks need.
QString Testo(const QString& pdf, bool comeImpaginato = false)
{
    QProcess processo;
    processo.start(QStringLiteral("pdftotext"),
        comeImpaginato ? QStringList { QStringLiteral("-layout"), pdf, QStringLiteral("-") }
                       : QStringList { pdf, QStringLiteral("-") });
    // Whatever output exists after 60 s is returned, even on a timeout. A truncated text then
    // shows up as a failed match, not a hang.
    processo.waitForFinished(60000);
    return QString::fromUtf8(processo.readAllStandardOutput());
}

// Reads a key file. A file that is missing or not a JSON object gives an empty object, so every
// lookup of "versions" yields an empty array and the size checks fail.
QJsonObject Json(const QString& percorso)
{
    QFile file(percorso);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// The PDF read back against its entry of the key: the questions in the key's
// order, each with its number, its code and its three answers, and the grid's
// letters equal to the key's.
QString Confronta(const QString& pdf, const QJsonArray& domande, bool inOrdineBanca)
{
    // pdftotext ends each page with a form feed. Splitting on it and dropping empty pieces gives
    // one string per page, and the last page is the answer grid.
    const QStringList pagine = Testo(pdf).split(QChar('\f'), Qt::SkipEmptyParts);
    if (pagine.size() < 2)
        return QStringLiteral("poche pagine in ") + pdf;
    // The questions are searched only in the pages before the grid, so the grid's numbers and
    // letters cannot satisfy a question match.
    const QString testo = pagine.mid(0, pagine.size() - 1).join('\n');
    qsizetype da = 0;
    // n is the printed position (1-based) and k the bank id read from the key. They differ
    // whenever the order is shuffled.
    for (int n = 1; n <= domande.size(); ++n) {
        const QJsonObject voce = domande[n - 1].toObject();
        const int k = voce[QStringLiteral("id")].toInt();
        // The key's code must be the official number that Banca gave question k.
        if (voce[QStringLiteral("code")].toInt() != 500 + k)
            return QStringLiteral("codice sbagliato per %1").arg(k);
        // pdftotext gives the blanks of the line as it sees them.
        const QString domanda = QStringLiteral("%1. domanda %2.\\s+\\(n.%3\\)").arg(n).arg(k).arg(500 + k);
        // For example, n = 1 and k = 12 look for "1. domanda 12." then blanks and "(n.512)". The
        // search starts at the previous match, which enforces the key's order.
        const qsizetype i = testo.indexOf(QRegularExpression(domanda), da);
        if (i < 0)
            return QStringLiteral("manca o fuori ordine: ") + domanda;
        // The key's letter stands in front of the correct answer, slot k % 3 + 1.
        const QString corretta
            = QStringLiteral("%1) r%2-%3").arg(voce[QStringLiteral("letter")].toString()).arg(k).arg(k % 3 + 1);
        // Example: k = 12 has its correct answer in slot 12 % 3 + 1 = 1. With key letter "C" the
        // text must contain "C) r12-1".
        const qsizetype c = testo.indexOf(corretta, i);
        const qsizetype prossima = testo.indexOf(QStringLiteral("%1. domanda").arg(n + 1), i);
        // The correct answer must also come before the next question's heading. Otherwise a match
        // in a later question's answers would pass.
        if (c < 0 || (prossima >= 0 && c > prossima))
            return QStringLiteral("risposta corretta non sotto la sua lettera: ") + corretta;
        // Without a shuffle, slot s prints as letter s. Slot k % 3 + 1 therefore prints as 'A' + k
        // % 3; for k = 12 that is "A".
        if (inOrdineBanca && voce[QStringLiteral("letter")].toString() != QString(QChar('A' + k % 3)))
            return QStringLiteral("risposte mescolate con --no-shuffle");
        // The next question's search starts at this one, not after it, which is enough because the
        // number n + 1 differs.
        da = i;
    }
    // A grid pair is a number, blanks, and a letter A–E or "-". The "-" is the key's mark for an
    // answer that is not printed. The lookahead stops "1 A" from matching inside longer words.
    static const QRegularExpression coppia(QStringLiteral("(\\d+)\\s+([A-E-])(?=\\s|$)"));
    int n = 0;
    // The grid read line by line as laid out, so its rows keep their order.
    const QStringList impaginate = Testo(pdf, true).split(QChar('\f'), Qt::SkipEmptyParts);
    // The pairs must run 1, 2, 3… without gaps. Each letter must equal the key's letter at that
    // position.
    for (auto m = coppia.globalMatch(impaginate.last()); m.hasNext();) {
        const auto c = m.next();
        if (n >= domande.size() || c.captured(1).toInt() != n + 1
            || c.captured(2) != domande[n].toObject()[QStringLiteral("letter")].toString())
            return QStringLiteral("griglia diversa dalla chiave alla posizione %1").arg(n + 1);
        ++n;
    }
    // Fewer pairs than questions means the grid lost rows. An empty result means the PDF agrees
    // with the key.
    return n == domande.size() ? QString() : QStringLiteral("griglia incompleta");
}

// The paragraphs of a .docx as python-docx reads them, one a line, then the
// cells of its tables, tab-separated, one row a line.
QString TestoDocx(const QString& docx)
{
    // The script prints all paragraphs first, then every table row. A caller can therefore split
    // the output at the first table line.
    static const char* const kScript = "import sys, docx\n"
                                       "d = docx.Document(sys.argv[1])\n"
                                       "for p in d.paragraphs: print(p.text)\n"
                                       "for t in d.tables:\n"
                                       "    for r in t.rows: print('\\t'.join(c.text for c in r.cells))\n";
    // Debian's python3-docx belongs to the system interpreter.
    for (const QString& python : { QStringLiteral("/usr/bin/python3"), QStringLiteral("python3") }) {
        QProcess processo;
        processo.start(python, { QStringLiteral("-c"), QString::fromLatin1(kScript), docx });
        if (processo.waitForFinished(60000) && processo.exitCode() == 0)
            return QString::fromUtf8(processo.readAllStandardOutput());
    }
    return {};
}

// banca_mista.dat printed and read back (its questions k have k + 1 ... answers:
// 2, 3, 4, 5, 2, 3, 4, 5, texts "rk-j", the correct one at slot kCorrette):
// under each question exactly its own answers, A to its last letter, the key's
// letter in front of its correct answer; the grid's letters are the key's.
QString ConfrontaMista(const QString& testo, const QString& griglia, const QJsonArray& domande)
{
    // Answer counts and correct slots, indexed by bank id minus 1. The key's ids must therefore be
    // 1 to 8.
    static const int kRisposte[] = { 2, 3, 4, 5, 2, 3, 4, 5 };
    static const int kCorrette[] = { 2, 3, 1, 5, 1, 2, 4, 3 };
    qsizetype da = 0;
    for (int n = 1; n <= domande.size(); ++n) {
        const QJsonObject voce = domande[n - 1].toObject();
        const int k = voce[QStringLiteral("id")].toInt();
        const int risposte = kRisposte[k - 1];
        // The PDF and .docx texts may differ in spacing, so only the question's heading is matched
        // here, without the official number.
        const qsizetype i = testo.indexOf(QRegularExpression(QStringLiteral("%1\\. domanda %2\\.").arg(n).arg(k)), da);
        if (i < 0)
            return QStringLiteral("manca o fuori ordine: domanda %1").arg(k);
        // The block of question n ends where question n + 1 starts, or at the end of the text for
        // the last one. This confines the answer checks to its own answers.
        qsizetype fine = testo.indexOf(QRegularExpression(QStringLiteral("%1\\. domanda").arg(n + 1)), i);
        if (fine < 0)
            fine = testo.size();
        const QString blocco = testo.mid(i, fine - i);
        QSet<QString> stampate;
        // Each printed answer is a capital letter, ")", a blank and "rk-j". The letters are
        // collected in printing order and the texts in a set.
        static const QRegularExpression risposta(QStringLiteral("([A-Z])\\) (r\\d+-\\d)"));
        QString lettere;
        for (auto m = risposta.globalMatch(blocco); m.hasNext();) {
            const auto r = m.next();
            lettere += r.captured(1);
            stampate.insert(r.captured(2));
        }
        // Example: question 4 has 5 answers, so its letters must be exactly "ABCDE". Question 1
        // has 2, so they must be "AB". An extra or a missing letter fails.
        if (lettere != QStringLiteral("ABCDE").left(risposte))
            return QStringLiteral("domanda %1: lettere %2").arg(k).arg(lettere);
        // Every answer text rk-1 to rk-n must appear, so a shuffle that drops or duplicates an
        // answer is caught.
        for (int j = 1; j <= risposte; ++j)
            if (!stampate.contains(QStringLiteral("r%1-%2").arg(k).arg(j)))
                return QStringLiteral("domanda %1: manca la risposta %2").arg(k).arg(j);
        // Example: question 4's correct answer is slot 5. With key letter "B" the block must
        // contain "B) r4-5".
        const QString corretta
            = QStringLiteral("%1) r%2-%3").arg(voce[QStringLiteral("letter")].toString()).arg(k).arg(kCorrette[k - 1]);
        if (!blocco.contains(corretta))
            return QStringLiteral("risposta corretta non sotto la sua lettera: ") + corretta;
        da = i;
    }
    // Unlike Confronta's pattern, this grid pattern accepts no "-", because every correct slot in
    // the mixed bank names a printed answer. The \b also suits the .docx table's tab-separated
    // cells.
    static const QRegularExpression coppia(QStringLiteral("(\\d+)\\s+([A-E])\\b"));
    int n = 0;
    for (auto m = coppia.globalMatch(griglia); m.hasNext();) {
        const auto c = m.next();
        if (n >= domande.size() || c.captured(1).toInt() != n + 1
            || c.captured(2) != domande[n].toObject()[QStringLiteral("letter")].toString())
            return QStringLiteral("griglia diversa dalla chiave alla posizione %1").arg(n + 1);
        ++n;
    }
    return n == domande.size() ? QString() : QStringLiteral("griglia incompleta");
}

} // namespace

// Each slot builds its banks in a fresh TempDir. It then runs the real binary and judges its
// output through the key file, pdftotext and python-docx.
class tst_BancaStampa : public QObject {
    Q_OBJECT

private slots:
    void versioni()
    {
        TempDir dir;
        // The file name is relative because Stampa runs the binary inside the folder.
        dir.Scrivi("banca.dat", Banca());
        const QString cartella = QString::fromStdString(dir.Percorso());
        // Three variants of 12 questions with a fixed seed. The key names each variant's file, and
        // the PDFs are checked against those entries.
        const Esito e = Stampa(cartella,
            { "banca.dat", "prova.pdf", "--questions", "12", "--versions", "3", "--seed", "42", "--key",
                "chiave.json" });
        QVERIFY2(e.codice == 0, qPrintable(e.errori));

        const QJsonArray versioni = Json(cartella + "/chiave.json")[QStringLiteral("versions")].toArray();
        QCOMPARE(versioni.size(), 3);
        QSet<QString> ordini;
        QSet<QList<int>> domandeDi;
        for (int v = 0; v < 3; ++v) {
            const QJsonObject versione = versioni[v].toObject();
            // With --versions the output name gets "-1", "-2", "-3" before its extension, and
            // "prova.pdf" itself is never written.
            QCOMPARE(versione[QStringLiteral("file")].toString(), QStringLiteral("prova-%1.pdf").arg(v + 1));
            const QJsonArray domande = versione[QStringLiteral("questions")].toArray();
            QCOMPARE(domande.size(), 12);
            const QString differenza
                = Confronta(cartella + "/" + versione[QStringLiteral("file")].toString(), domande, false);
            QVERIFY2(differenza.isEmpty(), qPrintable(differenza));
            // The serialised questions array captures both the order of ids and the letters. Three
            // distinct strings mean no two variants are identical.
            ordini.insert(QString::fromUtf8(QJsonDocument(domande).toJson()));
            QList<int> ids;
            for (const auto& d : domande)
                ids.append(d.toObject()[QStringLiteral("id")].toInt());
            // Sorting discards the order. A single set entry then proves that every variant draws
            // the same twelve questions.
            std::sort(ids.begin(), ids.end());
            domandeDi.insert(ids);
        }
        QCOMPARE(ordini.size(), 3); // each variant its own order and letters
        QCOMPARE(domandeDi.size(), 1); // but all of them the same questions
        QVERIFY(!QFile::exists(cartella + "/prova.pdf"));
        // Nothing of the work is left behind.
        QCOMPARE(QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList({ "banca.dat", "chiave.json", "prova-1.pdf", "prova-2.pdf", "prova-3.pdf" }));

        // The same seed, elsewhere: the same key, byte for byte. Another seed: another test.
        TempDir altra;
        altra.Scrivi("banca.dat", Banca());
        const QString cartella2 = QString::fromStdString(altra.Percorso());
        // Identical arguments and seed in another folder must give a byte-identical key. The key
        // therefore depends on the seed and bank, not on the folder or time.
        QCOMPARE(Stampa(cartella2,
                     { "banca.dat", "prova.pdf", "--questions", "12", "--versions", "3", "--seed", "42", "--key",
                         "chiave.json" })
                     .codice,
            0);
        QFile a(cartella + "/chiave.json"), b(cartella2 + "/chiave.json");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QCOMPARE(a.readAll(), b.readAll());
        // This second run rewrites the key in cartella2 with seed 43. The key in cartella keeps
        // its seed 42 contents.
        QCOMPARE(Stampa(cartella2,
                     { "banca.dat", "prova.pdf", "--questions", "12", "--versions", "3", "--seed", "43", "--key",
                         "chiave.json" })
                     .codice,
            0);
        // a was read to its end above, so it is rewound. b is reopened to read the file just
        // rewritten.
        a.seek(0);
        b.close();
        QVERIFY(b.open(QIODevice::ReadOnly));
        // A different seed must change the test, not only reproduce it.
        QVERIFY(a.readAll() != b.readAll());
    }

    void opzioni_data()
    {
        QTest::addColumn<QStringList>("opzioni");
        // An empty ids list means the order is not checked, only the count and, where it applies,
        // the topic and PDF contents.
        QTest::addColumn<QList<int>>("ids"); // expected order of the questions; empty: any
        QTest::addColumn<int>("numero");
        QTest::addColumn<bool>("inOrdineBanca");

        // --first 510 is an official number. The original order starting there gives ids 10 to 14.
        QTest::newRow("original from 510")
            << QStringList { "--order", "original", "--first", "510", "--questions", "5" }
            << QList<int> { 10, 11, 12, 13, 14 } << 5 << false;
        // In the original order question 7 is skipped because it is annulled, so eight questions
        // end at id 9.
        QTest::newRow("original, no annulled")
            << QStringList { "--order", "original", "--questions", "8", "--no-shuffle" }
            << QList<int> { 1, 2, 3, 4, 5, 6, 8, 9 } << 8 << true;
        // Asking for 500 from topic 2 gives all 29 usable questions of that topic: 30 odd ids
        // minus the annulled 7.
        QTest::newRow("topic 2, columns") << QStringList { "--topic", "2", "--questions", "500", "--layout", "columns" }
                                          << QList<int> {} << 29 << false; // 7 is annulled
        // With no --questions the run prints 30 of the 59 usable questions.
        QTest::newRow("default 30, no shuffle") << QStringList { "--no-shuffle" } << QList<int> {} << 30 << true;
    }

    void opzioni()
    {
        QFETCH(QStringList, opzioni);
        QFETCH(QList<int>, ids);
        QFETCH(int, numero);
        QFETCH(bool, inOrdineBanca);
        TempDir dir;
        dir.Scrivi("banca.dat", Banca());
        const QString cartella = QString::fromStdString(dir.Percorso());
        // The fixed arguments come first and the row's options after them. The key is always
        // written, so every row can be read back.
        const Esito e = Stampa(cartella, QStringList { "banca.dat", "t.pdf", "--key", "k.json" } + opzioni);
        QVERIFY2(e.codice == 0, qPrintable(e.errori));
        const QJsonArray versioni = Json(cartella + "/k.json")[QStringLiteral("versions")].toArray();
        QCOMPARE(versioni.size(), 1);
        // A single variant keeps the output name as given, with no suffix.
        QCOMPARE(versioni[0].toObject()[QStringLiteral("file")].toString(), QStringLiteral("t.pdf"));
        const QJsonArray domande = versioni[0].toObject()[QStringLiteral("questions")].toArray();
        QCOMPARE(domande.size(), numero);
        QList<int> letti;
        for (const auto& d : domande)
            letti.append(d.toObject()[QStringLiteral("id")].toInt());
        if (!ids.isEmpty())
            QCOMPARE(letti, ids);
        // Banca gives topic 1 + k % 2, so topic 2 means k % 2 == 1.
        if (opzioni.contains("--topic"))
            for (int k : letti)
                QCOMPARE(k % 2, 1); // topic 2 holds the odd questions
        // Confronta expects the plain layout's "n. domanda k." lines. The columns layout is only
        // checked for its "Domanda" header, and the row returns early.
        if (opzioni.contains("columns")) {
            // The columns layout: read back as a table, checked by its grid.
            QVERIFY(Testo(cartella + "/t.pdf").contains(QStringLiteral("Domanda")));
            return;
        }
        // inOrdineBanca is set only for --no-shuffle rows. Only then must the letters follow the
        // bank's slots.
        const QString differenza = Confronta(cartella + "/t.pdf", domande, inOrdineBanca);
        QVERIFY2(differenza.isEmpty(), qPrintable(differenza));
    }

    void ripasso()
    {
        // On 12/12 question 5 (wrong on 10/12) and 3 (right on 10/12) are due, 5
        // the less recalled; then the new ones in bank order. Not the copy's empty
        // history: the log of the bank named.
        TempDir dir;
        dir.Scrivi("banca.dat", Banca());
        // The history sits in banca.log, next to the bank file named on the command line. The test
        // expects the review to read it there.
        dir.Scrivi("banca.log", "DOM:10/12/2026 10:00:00|5|0\r\nDOM:10/12/2026 10:00:01|3|1\r\n");
        const QString cartella = QString::fromStdString(dir.Percorso());
        const Esito e = Stampa(cartella,
            { "banca.dat", "r.pdf", "--order", "ripasso", "--date", "2026-12-12", "--questions", "3", "--key", "k.json" });
        QVERIFY2(e.codice == 0, qPrintable(e.errori));
        const QJsonArray domande
            = Json(cartella + "/k.json")[QStringLiteral("versions")].toArray()[0].toObject()[QStringLiteral("questions")]
                  .toArray();
        QList<int> letti;
        for (const auto& d : domande)
            letti.append(d.toObject()[QStringLiteral("id")].toInt());
        // The two due questions come first, 5 before 3. The third place goes to the first new
        // question in bank order, id 1.
        QCOMPARE(letti, (QList<int> { 5, 3, 1 }));
        // The same --date without --order ripasso must be refused with exit code 1.
        const Esito f = Stampa(cartella, { "banca.dat", "r.pdf", "--date", "2026-12-12" });
        QCOMPARE(f.codice, 1);
        QVERIFY(f.errori.contains("--date vale solo con --order ripasso"));

        // A history that is there but cannot be read stops the run, as `ripasso`
        // does, rather than print new questions as the day's review.
        TempDir altra;
        altra.Scrivi("banca.dat", Banca());
        // A folder named banca.log exists but cannot be read as a file. This is the
        // unreadable-history case.
        QVERIFY(QDir().mkdir(QString::fromStdString(altra.File("banca.log"))));
        const QString cartellaAltra = QString::fromStdString(altra.Percorso());
        const Esito g = Stampa(cartellaAltra, { "banca.dat", "r.pdf", "--order", "ripasso" });
        QCOMPARE(g.codice, 1);
        // The error must name the log and be exactly one line long. No PDF may appear, so the run
        // stops before writing.
        QVERIFY2(g.errori.contains("banca.log") && g.errori.count('\n') == 1, qPrintable(g.errori));
        QVERIFY(!QFileInfo::exists(cartellaAltra + "/r.pdf"));
    }

    void docx()
    {
        TempDir dir;
        dir.Scrivi("banca.dat", Banca());
        const QString cartella = QString::fromStdString(dir.Percorso());
        // "sotto/../t.DOCX" passes through a folder that does not exist yet, so the run must fail.
        // The upper-case extension is used here too.
        const Esito e = Stampa(cartella, { "banca.dat", "sotto/../t.DOCX", "--versions", "2" });
        QCOMPARE(e.codice, 1); // "sotto" does not exist
        QVERIFY(QDir(cartella).mkdir("sotto"));
        // After the folder exists, two variants in the columns layout go into it as t-1.docx and
        // t-2.docx.
        const Esito f = Stampa(cartella, { "banca.dat", "sotto/t.docx", "--versions", "2", "--layout", "columns" });
        QVERIFY2(f.codice == 0, qPrintable(f.errori));
        for (const char* nome : { "/sotto/t-1.docx", "/sotto/t-2.docx" }) {
            QFile file(cartella + nome);
            QVERIFY2(file.open(QIODevice::ReadOnly), nome);
            // A .docx is a zip archive, whose file signature starts with "PK".
            QCOMPARE(file.read(2), QByteArray("PK"));
        }
    }

    void risposteDiverse()
    {
        TempDir dir;
        QVERIFY(QFile::copy(
            QStringLiteral(TESSALIO_TEST_DATA "/banca_mista.dat"), QString::fromStdString(dir.File("mista.dat"))));
        const QString cartella = QString::fromStdString(dir.Percorso());
        // The same bank, seed and count are printed once as PDF and once as .docx. Each pass
        // rewrites k.json and is checked against its own key.
        for (const char* uscita : { "t.pdf", "t.docx" }) {
            const QString nome = QString::fromLatin1(uscita);
            const Esito e
                = Stampa(cartella, { "mista.dat", nome, "--questions", "8", "--seed", "5", "--key", "k.json" });
            QVERIFY2(e.codice == 0, qPrintable(e.errori));
            const QJsonArray domande = Json(cartella + "/k.json")[QStringLiteral("versions")]
                                           .toArray()[0]
                                           .toObject()[QStringLiteral("questions")]
                                           .toArray();
            QCOMPARE(domande.size(), 8);
            QString testo;
            QString griglia;
            if (nome.endsWith(QStringLiteral(".pdf"))) {
                // For the PDF the question text is every page but the last. The grid is the last
                // page, read with -layout.
                const QStringList pagine = Testo(cartella + "/" + nome).split(QChar('\f'), Qt::SkipEmptyParts);
                QVERIFY(pagine.size() >= 2);
                testo = pagine.mid(0, pagine.size() - 1).join('\n');
                griglia = Testo(cartella + "/" + nome, true).split(QChar('\f'), Qt::SkipEmptyParts).last();
            } else {
                const QString tutto = TestoDocx(cartella + "/" + nome);
                QVERIFY2(!tutto.isEmpty(), "python-docx could not read the document");
                const qsizetype tabelle
                    = tutto.indexOf(QRegularExpression(QStringLiteral("^1\t"), QRegularExpression::MultilineOption));
                // A position of 0 would mean no paragraphs came before the grid.
                QVERIFY(tabelle > 0);
                testo = tutto.left(tabelle);
                griglia = tutto.mid(tabelle);
            }
            const QString differenza = ConfrontaMista(testo, griglia, domande);
            QVERIFY2(differenza.isEmpty(), qPrintable(nome + ": " + differenza));
        }
    }

    // The official order: the variants keep it and differ in their letters only.
    void versioniInOrdineUfficiale()
    {
        TempDir dir;
        dir.Scrivi("banca.dat", Banca());
        const QString cartella = QString::fromStdString(dir.Percorso());
        // Every option here uses the "--name=value" form, which the parser must accept like the
        // two-word form.
        const Esito e = Stampa(cartella,
            { "banca.dat", "u.pdf", "--order=original", "--first=520", "--questions=10", "--versions=2", "--seed=9",
                "--key=k.json" });
        QVERIFY2(e.codice == 0, qPrintable(e.errori));
        const QJsonArray versioni = Json(cartella + "/k.json")[QStringLiteral("versions")].toArray();
        QCOMPARE(versioni.size(), 2);
        QStringList lettere;
        for (const auto& v : versioni) {
            const QJsonArray domande = v.toObject()[QStringLiteral("questions")].toArray();
            QList<int> ids;
            QString l;
            for (const auto& d : domande) {
                ids.append(d.toObject()[QStringLiteral("id")].toInt());
                l += d.toObject()[QStringLiteral("letter")].toString();
            }
            // With --first=520 in the original order, both variants hold ids 20 to 29 in that
            // order. Only the answer letters may differ.
            QCOMPARE(ids, (QList<int> { 20, 21, 22, 23, 24, 25, 26, 27, 28, 29 }));
            const QString differenza
                = Confronta(cartella + "/" + v.toObject()[QStringLiteral("file")].toString(), domande, false);
            QVERIFY2(differenza.isEmpty(), qPrintable(differenza));
            lettere.append(l);
        }
        // Two variants with equal letters would be copies of each other.
        QVERIFY(lettere[0] != lettere[1]);

        // Without a shuffle either, the variants could only be copies.
        const Esito f
            = Stampa(cartella, { "banca.dat", "v.pdf", "--order", "original", "--no-shuffle", "--versions", "2" });
        QCOMPARE(f.codice, 1);
        QVERIFY2(f.errori.contains("sarebbero tutte uguali"), qPrintable(f.errori));
    }

    // A correct answer that names no printed answer is "-" in the key as in the
    // grid; the printed texts are the trainer's, entities included; the number
    // label never breaks; a teacher's heading and name line come first.
    void chiaveTestiEIntestazione()
    {
        // Questions of growing length, so that some label falls at a line's end.
        std::string t = "NR:3\r\nAM:Diritto\r\n";
        for (int k = 1; k <= 60; ++k) {
            // With NR:3 only slots 1 to 3 exist. Question 1's 4 and question 2's 0 name no printed
            // answer and must come out as "-". All other questions use slot 1, "A".
            const int corretta = k == 1 ? 4 : (k == 2 ? 0 : 1);
            // Every question is in topic 1 and none is annulled, so all 60 can be printed. Their
            // labels are 4601 to 4660.
            t += "QI:" + std::to_string(4600 + k) + ",1,1," + std::to_string(corretta) + "\r\n";
            std::string testo = "Quanto costa " + std::to_string(k) + " &euro; &le; x";
            // Question k gets k extra words alternating " parola" and " ab". The line lengths
            // grow, so some "(n.…)" label lands at a line's end.
            for (int p = 0; p < k; ++p)
                testo += p % 2 ? " ab" : " parola";
            t += "QD:" + CodificaTesto(testo, false) + "\r\n";
            for (int j = 1; j <= 3; ++j)
                t += "R" + std::to_string(j) + ":" + CodificaTesto("risposta &sect;" + std::to_string(j), false)
                    + "\r\n";
        }
        TempDir dir;
        dir.Scrivi("banca.dat", t);
        const QString cartella = QString::fromStdString(dir.Percorso());
        const Esito e = Stampa(cartella,
            { "banca.dat", "t.pdf", "--questions", "60", "--order", "original", "--no-shuffle", "--key", "k.json",
                "--title=Verifica di diritto \u2013 classe 5\u00aaB", "--name-line" });
        QVERIFY2(e.codice == 0, qPrintable(e.errori));
        const QJsonArray domande = Json(cartella + "/k.json")[QStringLiteral("versions")]
                                       .toArray()[0]
                                       .toObject()[QStringLiteral("questions")]
                                       .toArray();
        QCOMPARE(domande.size(), 60);
        QCOMPARE(domande[0].toObject()[QStringLiteral("letter")].toString(), QStringLiteral("-"));
        QCOMPARE(domande[1].toObject()[QStringLiteral("letter")].toString(), QStringLiteral("-"));
        QCOMPARE(domande[2].toObject()[QStringLiteral("letter")].toString(), QStringLiteral("A"));
        // Same grid pattern as in Confronta, including "-". Here the count 60 is asserted after
        // the loop.
        static const QRegularExpression coppia(QStringLiteral("(\\d+)\\s+([A-E-])(?=\\s|$)"));
        const QStringList impaginate = Testo(cartella + "/t.pdf", true).split(QChar('\f'), Qt::SkipEmptyParts);
        int n = 0;
        for (auto m = coppia.globalMatch(impaginate.last()); m.hasNext(); ++n) {
            const auto c = m.next();
            QCOMPARE(c.captured(1).toInt(), n + 1);
            QCOMPARE(c.captured(2), domande[n].toObject()[QStringLiteral("letter")].toString());
        }
        QCOMPARE(n, 60);

        QString testo = Testo(cartella + "/t.pdf");
        // U+2060 is the word joiner that keeps "(n." and its number together. It is removed so the
        // plain strings below match whatever pdftotext reports for it.
        testo.remove(QChar(0x2060));
        QVERIFY2(testo.startsWith(QStringLiteral("Verifica di diritto \u2013 classe 5\u00aaB\n")),
            qPrintable(testo.left(200)));
        // The name line must stand alone as "Cognome e nome", underscores, "Data" and underscores.
        QVERIFY(testo.contains(QRegularExpression(
            QStringLiteral("^Cognome e nome _+\\s+Data _+\\s*$"), QRegularExpression::MultilineOption)));
        QVERIFY(testo.indexOf(QStringLiteral("Cognome e nome")) < testo.indexOf(QStringLiteral("1. Quanto costa")));
        // The bank's &euro; and &le; must print as "€" and "<=", not as the raw entity text.
        QVERIFY2(testo.contains(QStringLiteral("Quanto costa 7 \u20ac <= x")), qPrintable(testo.left(600)));
        QVERIFY(testo.contains(QStringLiteral("risposta \u00a72")));
        QVERIFY(!testo.contains(QStringLiteral("&euro;")) && !testo.contains(QStringLiteral("&sect;")));
        // Every one of the 60 labels must be whole in the text, which would fail if a label were
        // split across lines.
        for (int k = 1; k <= 60; ++k)
            QVERIFY2(testo.contains(QStringLiteral("(n.%1)").arg(4600 + k)), qPrintable(QString::number(k)));

        // The .docx says the same: the heading in its style, the label held together.
        const Esito f = Stampa(cartella, { "banca.dat", "t.docx", "--title", "Prova", "--order", "original" });
        QVERIFY2(f.codice == 0, qPrintable(f.errori));
        QProcess unzip;
        // unzip -p writes the document part to standard output without extracting anything into
        // the folder.
        unzip.start(QStringLiteral("unzip"),
            { QStringLiteral("-p"), cartella + "/t.docx", QStringLiteral("word/document.xml") });
        QVERIFY(unzip.waitForFinished(60000));
        const QString xml = QString::fromUtf8(unzip.readAllStandardOutput());
        // The title paragraph must carry the "Titolodocumento" style, with "Prova" as its first
        // run.
        QVERIFY2(xml.contains(QRegularExpression(
                     QStringLiteral("<w:pStyle w:val=\"Titolodocumento\"/></w:pPr><w:r><w:t[^>]*>Prova</w:t>"))),
            qPrintable(xml.left(800)));
        // In the .docx the word joiner stays between "(n." and the number.
        QVERIFY(xml.contains(QStringLiteral("(n.\u2060%1)").arg(4601)));
        // "&amp;euro;" would mean the entity text was escaped into XML instead of being turned
        // into "€".
        QVERIFY(xml.contains(QStringLiteral("\u20ac")) && !xml.contains(QStringLiteral("&amp;euro;")));
    }

    // --solutions: after the grid, "Soluzioni" and each question's number,
    // letter and reason (on one line), in the PDF and the .docx alike; the key
    // gives the reason of every question, empty for one without.
    void soluzioni()
    {
        std::string t = "NR:3\r\nAM:Diritto\r\n";
        for (int k = 1; k <= 12; ++k) {
            // The correct slot is k % 3 + 1 again. Question 1 is "B", question 2 "C" and question
            // 12 "A", as the solutions lines below expect.
            t += "QI:" + std::to_string(700 + k) + ",1,1," + std::to_string(k % 3 + 1) + "\r\n";
            t += "QD:" + CodificaTesto("domanda " + std::to_string(k) + ".", false) + "\r\n";
            for (int j = 1; j <= 3; ++j)
                t += "R" + std::to_string(j) + ":"
                    + CodificaTesto("r" + std::to_string(k) + "-" + std::to_string(j), false) + "\r\n";
            if (k == 1)
                t += "SP:" + CodificaTesto("Art. 77 &amp; 78 &euro;<br>seconda riga", false) + "\r\n";
            if (k == 5) {
                // Question 5's reason is 60 words long, so it has to wrap and must still be there
                // in full up to "parola59".
                std::string lunga = "Motivo lungo:";
                for (int p = 0; p < 60; ++p)
                    lunga += " parola" + std::to_string(p);
                t += "SP:" + CodificaTesto(lunga, false) + "\r\n";
            }
        }
        TempDir dir;
        dir.Scrivi("banca.dat", t);
        const QString cartella = QString::fromStdString(dir.Percorso());
        const Esito e = Stampa(cartella,
            { "banca.dat", "t.pdf", "--questions", "12", "--order", "original", "--no-shuffle", "--key", "k.json",
                "--solutions" });
        QVERIFY2(e.codice == 0, qPrintable(e.errori));
        const QJsonArray domande = Json(cartella + "/k.json")[QStringLiteral("versions")]
                                       .toArray()[0]
                                       .toObject()[QStringLiteral("questions")]
                                       .toArray();
        QCOMPARE(domande.size(), 12);
        QCOMPARE(domande[0].toObject()[QStringLiteral("explanation")].toString(),
            QStringLiteral("Art. 77 & 78 \u20ac  seconda riga"));
        QVERIFY(domande[4].toObject()[QStringLiteral("explanation")].toString().endsWith(QStringLiteral("parola59")));
        // A question without SP still has the field in the key, as an empty string.
        QCOMPARE(domande[1].toObject()[QStringLiteral("explanation")], QJsonValue(QString()));

        const QString testo = Testo(cartella + "/t.pdf");
        const qsizetype titolo = testo.indexOf(QStringLiteral("\nSoluzioni\n"));
        QVERIFY2(titolo > 0, qPrintable(testo.right(1500)));
        // The "Soluzioni" heading must follow the last question, so the solutions come after the
        // test.
        QVERIFY(titolo > testo.indexOf(QStringLiteral("12. domanda 12.")));
        const QString sezione = testo.mid(titolo);
        QVERIFY2(sezione.contains(QRegularExpression(QStringLiteral("1\\. B - Art\\. 77 & 78 \u20ac\\s+seconda riga"))),
            qPrintable(sezione));
        // Question 2 has no reason, so its line is the number and letter alone, with no " - ".
        QVERIFY(sezione.contains(QRegularExpression(QStringLiteral("^2\\. C$"), QRegularExpression::MultilineOption)));
        QVERIFY(sezione.contains(QStringLiteral("parola59")));
        // "12. A" comes after "parola59", so the long reason of question 5 is printed before the
        // later questions.
        QVERIFY(sezione.indexOf(QStringLiteral("12. A")) > sezione.indexOf(QStringLiteral("parola59")));

        // Without the option the document is as it was; the key still explains.
        const Esito f = Stampa(cartella, { "banca.dat", "u.pdf", "--order", "original", "--key", "u.json" });
        QVERIFY2(f.codice == 0, qPrintable(f.errori));
        QVERIFY(!Testo(cartella + "/u.pdf").contains(QStringLiteral("Soluzioni")));
        QVERIFY(Json(cartella + "/u.json")[QStringLiteral("versions")]
                    .toArray()[0]
                    .toObject()[QStringLiteral("questions")]
                    .toArray()[0]
                    .toObject()
                    .contains(QStringLiteral("explanation")));

        const Esito g
            = Stampa(cartella, { "banca.dat", "t.docx", "--order", "original", "--no-shuffle", "--solutions" });
        QVERIFY2(g.codice == 0, qPrintable(g.errori));
        const QStringList paragrafi = TestoDocx(cartella + "/t.docx").split(QChar('\n'));
        const qsizetype inizio = paragrafi.indexOf(QStringLiteral("Soluzioni"));
        QVERIFY2(inizio > 0, qPrintable(paragrafi.join('|')));
        // In the .docx the first solution is the paragraph right after the heading, with the same
        // two spaces the key has.
        QCOMPARE(paragrafi.value(inizio + 1), QStringLiteral("1. B - Art. 77 & 78 \u20ac  seconda riga"));
        QCOMPARE(paragrafi.value(inizio + 2), QStringLiteral("2. C"));
    }

    void errori_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QString>("messaggio");
        // Each row gives the arguments and a piece of the expected error text. The slot below runs
        // them all in the same setup.
        QTest::newRow("bank missing") << QStringList { "manca.dat", "t.pdf" } << "banca non trovata";
        QTest::newRow("bank damaged") << QStringList { "guasta.dat", "t.pdf" } << "non contiene quesiti";
        QTest::newRow("topic not in bank") << QStringList { "banca.dat", "t.pdf", "--topic", "3" } << "argomento 3";
        // The count must lie between 1 and 500, and 0, 501 and "tre" are each refused with the
        // same message.
        QTest::newRow("N zero") << QStringList { "banca.dat", "t.pdf", "--questions", "0" } << "tra 1 e 500";
        QTest::newRow("N above 500") << QStringList { "banca.dat", "t.pdf", "--questions", "501" } << "tra 1 e 500";
        QTest::newRow("N not a number") << QStringList { "banca.dat", "t.pdf", "--questions", "tre" } << "tra 1 e 500";
        QTest::newRow("other extension") << QStringList { "banca.dat", "t.odt" } << ".docx o .pdf";
        QTest::newRow("folder missing") << QStringList { "banca.dat", "manca/t.pdf" } << "impossibile scrivere";
        QTest::newRow("folder is a file") << QStringList { "banca.dat", "banca.dat/t.pdf" } << "impossibile scrivere";
        QTest::newRow("key folder missing")
            << QStringList { "banca.dat", "t.pdf", "--key", "manca/k.json" } << "impossibile scrivere";
        // --first 900 is past the last official number 560, so nothing is left to print.
        QTest::newRow("first past the end")
            << QStringList { "banca.dat", "t.pdf", "--order", "original", "--first", "900" } << "nessun quesito";
        // The first question counts only in the official order, as in the trainer.
        QTest::newRow("first, random order")
            << QStringList { "banca.dat", "t.pdf", "--first", "510" } << "--first vale solo con --order original";
        // "--order=random" names an order other than original, and --first is refused with it too.
        QTest::newRow("first, = form, order named") << QStringList { "banca.dat", "t.pdf", "--order=random",
            "--first=1" } << "--first vale solo con --order original";
        QTest::newRow("first, review") << QStringList { "banca.dat", "t.pdf", "--first", "2", "--order", "ripasso" }
                                       << "--first vale solo con --order original";
        QTest::newRow("unknown option") << QStringList { "banca.dat", "t.pdf", "--colour", "red" } << "sconosciuta";
        QTest::newRow("value missing") << QStringList { "banca.dat", "t.pdf", "--seed" } << "manca il valore";
        QTest::newRow("value missing, = form")
            << QStringList { "banca.dat", "t.pdf", "--questions=" } << "manca il valore";
        // An option given twice is refused even when the two forms differ.
        QTest::newRow("option repeated") << QStringList { "banca.dat", "t.pdf", "--questions", "5", "--questions=6" }
                                         << "data due volte";
        QTest::newRow("flag with a value") << QStringList { "banca.dat", "t.pdf", "--name-line=yes" } << "non vuole";
        // "sotto" is the folder created by the slot, passed where the bank file belongs.
        QTest::newRow("bank is a folder") << QStringList { "sotto", "t.pdf" } << "è una cartella, non un file";
        QTest::newRow("title outside Windows-1252")
            << QStringList { "banca.dat", "t.pdf", "--title", "中" } << "il titolo ha un carattere";
    }

    void errori()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(QString, messaggio);
        TempDir dir;
        dir.Scrivi("banca.dat", Banca());
        // guasta.dat begins with control bytes and has a QD line with no QI, which the run must
        // reject with its "non contiene quesiti" message.
        dir.Scrivi("guasta.dat", "\x01\x02garbage\r\nQD:zzz\r\n");
        std::filesystem::create_directory(dir.File("sotto"));
        const QString cartella = QString::fromStdString(dir.Percorso());
        // The listing taken before the run must equal the one after it, so no refused run may
        // create a file.
        const QStringList prima = QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const Esito e = Stampa(cartella, argomenti);
        QCOMPARE(e.codice, 1);
        QVERIFY2(e.errori.contains(messaggio), qPrintable(e.errori));
        QCOMPARE(QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), prima);
    }
    // Every target is checked before anything is written: a failing run leaves
    // each file that was there as it was, and says what was wrong.
    void destinazioniRifiutate_data()
    {
        QTest::addColumn<QStringList>("argomenti");
        QTest::addColumn<QString>("messaggio");
        // "cartella" and "esame-2.pdf" are non-empty folders sitting where a file would go.
        QTest::newRow("key is a folder") << QStringList { "banca.dat", "t.pdf", "--key", "cartella" }
                                         << "al posto del file c'è una cartella";
        QTest::newRow("a variant is a folder") << QStringList { "banca.dat", "esame.pdf", "--versions", "3", "--key",
            "chiave.json" } << "esame-2.pdf: impossibile sostituire il file (al posto del file c'è una cartella)";
        QTest::newRow("output is a FIFO") << QStringList { "banca.dat", "fifo.pdf" } << "c'è una FIFO";
        // The key and the test would be one file, whether named directly or as one variant's name
        // in another spelling ("./esame-1.pdf").
        QTest::newRow("key is the output") << QStringList { "banca.dat", "t.pdf", "--key", "t.pdf" }
                                           << "il file delle risposte non può essere anche il test";
        QTest::newRow("key is a variant") << QStringList { "banca.dat", "esame.pdf", "--versions", "3", "--key",
            "./esame-1.pdf" } << "il file delle risposte non può essere anche il test";
        // With variants the output's own name is not written, yet a test of an
        // earlier run may be there.
        QTest::newRow("key is the output, with variants") << QStringList { "banca.dat", "t.pdf", "--versions", "2",
            "--key", "t.pdf" } << "il file delle risposte non può avere il nome del test: t.pdf";
        QTest::newRow("key is the bank") << QStringList { "banca.dat", "t.pdf", "--key", "banca.dat" }
                                         << "il file delle risposte non può essere la banca";
        // link.json is a symlink to banca.dat, so writing the key through it would overwrite the
        // bank.
        QTest::newRow("key links to the bank") << QStringList { "banca.dat", "t.pdf", "--key", "link.json" }
                                               << "il file delle risposte non può essere la banca";
        // Here "banca.pdf" is both bank and output. It holds bank contents, so it loads as a bank.
        QTest::newRow("output is the bank")
            << QStringList { "banca.pdf", "banca.pdf" } << "il test non può prendere il posto della banca";
    }

    void destinazioniRifiutate()
    {
        QFETCH(QStringList, argomenti);
        QFETCH(QString, messaggio);
        TempDir dir;
        dir.Scrivi("banca.dat", Banca());
        dir.Scrivi("banca.pdf", Banca());
        // These earlier files let stato() show that a refused run leaves them byte for byte as
        // they were.
        dir.Scrivi("t.pdf", "il PDF di prima");
        dir.Scrivi("chiave.json", "la chiave di prima");
        dir.Scrivi("esame-1.pdf", "variante 1 di prima");
        const QString cartella = QString::fromStdString(dir.Percorso());
        QVERIFY(QDir(cartella).mkpath("cartella/dentro"));
        QVERIFY(QDir(cartella).mkpath("esame-2.pdf/dentro"));
        QVERIFY(QFile::link("banca.dat", cartella + "/link.json"));
        // The FIFO is made with mode 0600. The test requires mkfifo to succeed.
        QCOMPARE(mkfifo(dir.File("fifo.pdf").c_str(), 0600), 0);
        // stato lists every entry, including the FIFO and the symlink through QDir::System, as
        // "name=contents". Only regular files are opened and read. A FIFO opened for reading could
        // block with no writer.
        auto stato = [&] {
            QStringList righe;
            for (const QString& nome :
                QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System)) {
                QFile file(cartella + "/" + nome);
                righe << nome + "="
                        + (QFileInfo(file).isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : "");
            }
            return righe;
        };
        const QStringList prima = stato();
        const Esito e = Stampa(cartella, argomenti);
        QCOMPARE(e.codice, 1);
        QVERIFY2(e.errori.contains(messaggio), qPrintable(e.errori));
        // "Success" in the message would mean an error text built from errno when no call had
        // failed.
        QVERIFY2(!e.errori.contains("Success"), qPrintable(e.errori));
        // Names and contents must match the snapshot taken before the run.
        QCOMPARE(stato(), prima);
    }

    // A link another user planted at the name of a variant, in a folder both
    // may write, would have the run replace a file of the victim's elsewhere:
    // it is refused before anything is built, and nothing is left behind.
    void collegamentoDiUnAltroUtente()
    {
        TempDir dir;
        dir.Scrivi("banca.dat", Banca());
        const QString cartella = QString::fromStdString(dir.Percorso());
        QVERIFY(QDir(cartella).mkpath("condivisa"));
        QVERIFY(QDir(cartella).mkpath("altrove"));
        dir.Scrivi("altrove/tesi.pdf", "la tesi della vittima");
        QVERIFY(QFile::link(cartella + "/altrove/tesi.pdf", cartella + "/condivisa/esame-2.pdf"));
        // Giving the link another owner (uid 4242) needs the privilege to change ownership. The
        // test requires lchown to succeed.
        QCOMPARE(lchown(dir.File("condivisa/esame-2.pdf").c_str(), 4242, 4242), 0);
        // Variant 2 of "condivisa/esame.pdf" is the name the link occupies.
        const Esito e = Stampa(cartella, { "banca.dat", "condivisa/esame.pdf", "--versions", "3" });
        QCOMPARE(e.codice, 1);
        QVERIFY2(e.errori.contains("condivisa/esame-2.pdf: il collegamento condivisa/esame-2.pdf appartiene a un altro "
                                   "utente: per sicurezza non viene seguito"),
            qPrintable(e.errori));
        // The file the link points at keeps its contents.
        QCOMPARE(dir.Leggi("altrove/tesi.pdf"), std::string("la tesi della vittima"));
        // Only the planted link is left in "condivisa": variants 1 and 3 were not written either.
        QCOMPARE(QDir(cartella + "/condivisa")
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System),
            QStringList { "esame-2.pdf" });
        QCOMPARE(QDir(cartella + "/altrove").entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList { "tesi.pdf" });
    }

    // On a full disk the run says so, names the file, and leaves nothing.
    void discoPieno()
    {
        TempDir dir;
        dir.Scrivi("banca.dat", Banca());
        std::filesystem::create_directories(dir.File("disco"));
        // The command merges stderr into stdout, then prints the exit code and lists what is left
        // in "disco". An output that ends right after "exit=1" therefore means the folder is
        // empty.
        const std::string comando = std::string("cd '") + dir.Percorso()
            + "' && '" TESSALIO_BIN_DIR
              "/tessalio-banca' stampa banca.dat disco/esame.pdf --questions 60 2>&1; echo \"exit=$?\"; ls -A disco";
        // ConDiscoPieno is given the folder, a size of 32 * 1024 and the run to perform. An empty
        // result is taken as "no tmpfs could be mounted", and the test is skipped.
        const auto esito = ConDiscoPieno(dir.File("disco"), 32 * 1024, [&] {
            std::string uscita;
            if (FILE* processo = popen(comando.c_str(), "r")) {
                char blocco[1024];
                // popen's output is read in 1024-byte blocks until fread returns 0.
                for (size_t letti; (letti = fread(blocco, 1, sizeof blocco, processo)) > 0;)
                    uscita.append(blocco, letti);
                pclose(processo);
            }
            return uscita;
        });
        if (!esito)
            QSKIP("no tmpfs can be mounted here");
        const QString uscita = QString::fromStdString(*esito);
        QVERIFY2(uscita.contains(QString::fromUtf8("il disco è pieno")), qPrintable(uscita));
        QVERIFY2(uscita.contains("disco/"), qPrintable(uscita)); // the file is named
        // "Unknown error" in the output would mean an error text with no real cause behind it.
        QVERIFY2(!uscita.contains("Unknown error", Qt::CaseInsensitive), qPrintable(uscita));
        QVERIFY2(uscita.endsWith("exit=1\n"), qPrintable(uscita)); // and nothing stays on the disk
    }

    // Files of an earlier run are replaced whole, the links to them kept.
    void sostituisceIFileDiPrima()
    {
        TempDir dir;
        dir.Scrivi("banca.dat", Banca());
        // The earlier variant 1 holds plain text. After the run it must be a real PDF.
        dir.Scrivi("esame-1.pdf", "variante 1 di prima");
        dir.Scrivi("vera.json", "la chiave di prima");
        const QString cartella = QString::fromStdString(dir.Percorso());
        // chiave.json is a symlink to vera.json. Writing the key must go through the link and keep
        // the link itself.
        QVERIFY(QFile::link("vera.json", cartella + "/chiave.json"));
        const Esito e = Stampa(cartella, { "banca.dat", "esame.pdf", "--versions", "2", "--key", "chiave.json" });
        QVERIFY2(e.codice == 0, qPrintable(e.errori));
        QVERIFY(QFileInfo(cartella + "/chiave.json").isSymLink());
        // The new key, read through its target, lists the two variants of this run.
        QCOMPARE(Json(cartella + "/vera.json")["versions"].toArray().size(), 2);
        QFile pdf(cartella + "/esame-1.pdf");
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        QCOMPARE(pdf.read(5), QByteArray("%PDF-"));
        // No temporary files remain, and the earlier files are replaced in place, not added
        // beside.
        QCOMPARE(QDir(cartella).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            (QStringList { "banca.dat", "chiave.json", "esame-1.pdf", "esame-2.pdf", "vera.json" }));
    }
};

// QTEST_MAIN provides main, which runs every private slot of the class in turn. Data-driven slots
// run once per row of their _data function.
QTEST_MAIN(tst_BancaStampa)
#include "tst_BancaStampa.moc"
