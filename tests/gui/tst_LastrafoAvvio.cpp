// The generator's start-up: how the command line names the session file, and
// which sessions end the program at once, without a message.

#include "WizardFixture.h"

#include <QApplication>
#include <QTest>
#include <filesystem>

using wizard::Banco;

// Qt Test fixture for how the generator starts. Each slot with a _data twin runs once per row that
// the twin adds. Every test builds its own Banco, so a row's files and settings do not carry over
// to the next row.
class tst_LastrafoAvvio : public QObject {
    Q_OBJECT

private slots:
    void rigaDiComando_data();
    void rigaDiComando();
    void caricamento_data();
    void caricamento();
    void rigaVuota();
};

namespace {

// Questions loaded whose answers are no longer in bank order (the bank puts
// the correct answer first in every question).
int Mescolati(const cQuesiti& quesiti)
{
    // Counts the questions whose correct answer is no longer in position 1. With 30 questions and
    // shuffling on, the count is above zero.
    int mescolati = 0;
    for (const auto& quesito : quesiti)
        mescolati += quesito->RispostaCorretta != 1 ? 1 : 0;
    return mescolati;
}

// Returns the codes as strings so the result can be compared directly with the QStringList column
// of caricamento_data.
QStringList Codici(const cQuesiti& quesiti)
{
    QStringList codici;
    for (const auto& quesito : quesiti)
        codici << QString::number(quesito->Codice);
    return codici;
}

} // namespace

void tst_LastrafoAvvio::rigaDiComando_data()
{
    // "{dir}" stands for the program folder.
    QTest::addColumn<QStringList>("argomenti");
    QTest::addColumn<bool>("mescola");
    QTest::addColumn<QString>("file"); // FileSessione as read

    // Folder and file name both contain blanks. Several rows expect this exact string in
    // FileSessione, whether it arrived as one argument or as several.
    const QString conSpazio = "{dir}/cartella con spazio/sessione 1.tmp";
    QTest::newRow("* and the path in one argument")
        << QStringList { "*{dir}/sessione.tmp" } << true << "{dir}/sessione.tmp";
    QTest::newRow("the same path without *") << QStringList { "{dir}/sessione.tmp" } << false << "{dir}/sessione.tmp";
    QTest::newRow("* and the path as two arguments") << QStringList { "*", conSpazio } << true << conSpazio;
    // Blanks after "*" and the trailing blank are dropped, but the blank inside the path is kept.
    // The result equals conSpazio.
    QTest::newRow("*, two blanks, inner blank, trailing blank")
        << QStringList { "*  {dir}/cartella con spazio/sessione 1.tmp " } << true << conSpazio;
    // Four arguments with no "*": they are joined with single blanks back into conSpazio, and
    // shuffling stays off.
    QTest::newRow("path split at its blanks")
        << QStringList { "{dir}/cartella", "con", "spazio/sessione", "1.tmp" } << false << conSpazio;
    // A bare name reaches FileSessione as it was given, not made absolute, yet it is still found
    // in the program folder.
    QTest::newRow("bare name: the program folder") << QStringList { "sessione.tmp" } << false << "sessione.tmp";
    QTest::newRow("* and a bare name") << QStringList { "*", "sessione.tmp" } << true << "sessione.tmp";
}

void tst_LastrafoAvvio::rigaDiComando()
{
    QFETCH(QStringList, argomenti);
    QFETCH(bool, mescola);
    QFETCH(QString, file);

    Banco banco;
    // Bank of 30 questions, plus two sessions listing all 30 codes. The folder must exist before
    // the second session can be written inside it.
    banco.ScriviBanca(30);
    banco.ScriviSessione(wizard::Codici(30));
    std::filesystem::create_directory(banco.cartella.File("cartella con spazio"));
    banco.ScriviSessione(wizard::Codici(30), "cartella con spazio/sessione 1.tmp");

    const QString dir = QString::fromStdString(banco.cartella.Percorso());
    std::vector<std::string> riga;
    for (const QString& argomento : argomenti)
        riga.push_back(QString(argomento).replace("{dir}", dir).toStdString());

    // RigaDiComando turns the argument vector into the single command-line string that Avvia
    // takes.
    QVERIFY(banco.Avvia(ModGlobalLF::RigaDiComando(riga)));
    QVERIFY2(banco.AttendiLettura(), "the session was not read");
    // replace() changes file in place, so the expected value is the row's path with {dir} filled
    // in.
    QCOMPARE(QString::fromStdString(ModGlobalLF::FileSessione), file.replace("{dir}", dir));
    QCOMPARE(ModGlobalLF::MescolaRisposte, mescola);
    const cQuesiti& quesiti = ModGlobalLF::Generatore->Quesiti();
    QCOMPARE(quesiti.Count(), 30);
    // 30 questions all keeping their order after a shuffle is beyond chance.
    QCOMPARE(Mescolati(quesiti) > 0, mescola);
    // After a successful reading the wizard has moved to step 2, the welcome step.
    QCOMPARE(banco.Passo(), 2);
}

void tst_LastrafoAvvio::caricamento_data()
{
    QTest::addColumn<QString>("argomento"); // "{dir}" is the program folder
    QTest::addColumn<QByteArray>("sessione"); // written to {dir}/sessione.tmp; empty: none
    QTest::addColumn<QStringList>("codici"); // loaded, in order; "end": the program ends

    const QStringList fine { "end" };
    // Builds session bytes that point to banca.dat, unlike the "bank missing" row, which names
    // manca.dat.
    const auto sessione
        = [](const char* codici) { return QByteArray::fromStdString(wizard::Sessione("banca.dat", codici)); };
    // "abc" and the empty element are skipped. 17 and 5 load in session order, not bank order.
    QTest::newRow("codes in session order, odd elements skipped")
        << "{dir}/sessione.tmp" << sessione("17;abc;;5;") << QStringList { "17", "5" };
    QTest::newRow("no codes") << "{dir}/sessione.tmp" << sessione("") << QStringList {};
    // A file without the session layout loads no questions, but the program does not end.
    QTest::newRow("not a session file") << "{dir}/sessione.tmp" << QByteArray("qualcosa\r\n\r\n\r\n1;2;\r\n")
                                        << QStringList {};
    QTest::newRow("a code twice") << "{dir}/sessione.tmp" << sessione("3;3;") << fine;
    // The bank in caricamento has 20 questions, so code 99 cannot be found.
    QTest::newRow("a code not in the bank") << "{dir}/sessione.tmp" << sessione("3;99;") << fine;
    QTest::newRow("bank missing") << "{dir}/sessione.tmp"
                                  << QByteArray::fromStdString(wizard::Sessione("manca.dat", "1;")) << fine;
    // No file is written for this row, because its session column is empty.
    QTest::newRow("session missing") << "{dir}/manca.tmp" << QByteArray() << fine;
    QTest::newRow("a folder") << "{dir}" << QByteArray() << fine;
    // "*" with no path after it: shuffling is asked for but no file is named.
    QTest::newRow("* alone") << "*" << QByteArray() << fine;
}

void tst_LastrafoAvvio::caricamento()
{
    QFETCH(QString, argomento);
    QFETCH(QByteArray, sessione);
    QFETCH(QStringList, codici);

    Banco banco;
    banco.ScriviBanca(20);
    // An empty QByteArray means no session file is written at all.
    if (!sessione.isEmpty())
        banco.cartella.Scrivi("sessione.tmp", sessione.toStdString());
    const QString dir = QString::fromStdString(banco.cartella.Percorso());
    QVERIFY(banco.Avvia(argomento.replace("{dir}", dir).toStdString()));

    // Returns false when the program ends before the reading completes.
    const bool letto = banco.AttendiLettura();
    if (codici == QStringList { "end" }) {
        QVERIFY2(!letto, "the program should have ended");
        // The program ended exactly once, and silently: no message box was shown.
        QCOMPARE(banco.terminato, 1);
        QVERIFY(banco.piattaforma.messageBox.mostrati.empty());
        // Nothing runs after the end: the wizard never moves on.
        QTest::qWait(50);
        // Still on step 1, the reading step, even after queued events have had 50 ms to run.
        QCOMPARE(banco.Passo(), 1);
        return;
    }
    QVERIFY2(letto, "the program ended");
    QCOMPARE(Codici(ModGlobalLF::Generatore->Quesiti()), codici);
}

void tst_LastrafoAvvio::rigaVuota()
{
    Banco banco;
    // An empty line and a line of blanks both make Avvia fail, and no frmMain top-level window is
    // created for either.
    for (const char* riga : { "", "   " }) {
        QVERIFY(!banco.Avvia(riga));
        for (QWidget* finestra : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<lastrafo::frmMain*>(finestra));
    }
    // An empty argument vector yields an empty command line.
    QCOMPARE(ModGlobalLF::RigaDiComando({}), std::string());
    QVERIFY(banco.piattaforma.messageBox.mostrati.empty());
}

QTEST_MAIN(tst_LastrafoAvvio)
#include "tst_LastrafoAvvio.moc"
