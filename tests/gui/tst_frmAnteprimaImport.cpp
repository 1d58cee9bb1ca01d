// The import window's preview: the format, separator and encoding it found,
// what each column holds, the first questions as they will go into the bank
// and the counts, each changing as the user changes the format or a column.

#include "FinestreProva.h"

#include "trainer/frmAnteprimaImport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QtTest>

#include <memory>

using importa::Formato;
using prova::Controllo;

namespace {

// Shared fixture. The tests below expect four preview rows from it: three to import and file row 4
// without its correct answer.
const std::string kUnaErrata = std::string(TESSALIO_TEST_DATA) + "/anteprima_una_errata.csv";

QString Testo(QLabel* etichetta)
{
    return etichetta->text();
}

// Finds the column by header text, so tests do not depend on column order. A missing cell item
// reads as an empty string, and an unknown header aborts the run.
QString Cella(QTableWidget* tabella, int riga, const QString& colonna)
{
    for (int k = 0; k < tabella->columnCount(); ++k)
        if (tabella->horizontalHeaderItem(k)->text() == colonna)
            return tabella->item(riga, k) ? tabella->item(riga, k)->text() : QString();
    qFatal("column %s not found", qPrintable(colonna));
}

// The combos are named cboColonna1, cboColonna2 and so on, counted from 1; callers pass k + 1 for
// index k.
QComboBox* Colonna(frmAnteprimaImport& w, int k)
{
    return Controllo<QComboBox>(&w, qPrintable(QStringLiteral("cboColonna%1").arg(k)));
}

void Scegli(QComboBox* scelta, const QString& nome)
{
    // Looks up the role key stored as item data (such as "domanda" or "-"), not the displayed
    // text. A failed QVERIFY2 here returns only from this helper.
    const int k = scelta->findData(nome);
    QVERIFY2(k >= 0, qPrintable(nome));
    scelta->setCurrentIndex(k);
}

} // namespace

class TestFrmAnteprimaImport : public QObject {
    Q_OBJECT

    std::unique_ptr<prova::Ambiente> amb;

private slots:
    // A fresh environment per test, dropped in cleanup.
    void init() { amb = std::make_unique<prova::Ambiente>(); }
    void cleanup() { amb.reset(); }

    // A "Soluzione" column beside the key's column holds the explanation.
    void colonnaSpiegazione()
    {
        frmAnteprimaImport w(TESSALIO_TEST_DATA "/spiegazioni.csv");
        w.show();
        QCOMPARE(Colonna(w, 6)->currentText(), QString("Risposta esatta"));
        // Column 7, beside the key's column 6, is mapped to the explanation role.
        QCOMPARE(Colonna(w, 7)->currentData().toString(), QString("spiegazione"));
        QCOMPARE(Colonna(w, 7)->currentText(), QString("Spiegazione"));
    }

    void mostraFormatoColonneQuesitiEConteggi()
    {
        frmAnteprimaImport w(kUnaErrata);
        w.show();
        auto* formato = Controllo<QComboBox>(&w, "cboFormato");
        // The format is detected automatically, and its entry's text ends with "riconosciuto".
        QCOMPARE(formato->currentData().toInt(), int(Formato::Csv));
        QVERIFY(formato->currentText().endsWith("riconosciuto"));
        QCOMPARE(Testo(Controllo<QLabel>(&w, "lblDettagli")),
            QString("Separatore: punto e virgola (;)      Codifica: UTF-8"));

        // Each column named by its header, with what it will be read as.
        auto* colonne = Controllo<QTableWidget>(&w, "tblColonne");
        QCOMPARE(colonne->columnCount(), 6);
        QCOMPARE(colonne->horizontalHeaderItem(1)->text(), QString("Domanda"));
        // Role keys of the six file columns, in order, as stored in the combos' data.
        const QStringList attese { "numero", "domanda", "a", "b", "c", "esatta" };
        for (int k = 0; k < 6; ++k)
            QCOMPARE(Colonna(w, k + 1)->currentData().toString(), attese[k]);
        QCOMPARE(Colonna(w, 6)->currentText(), QString("Risposta esatta"));
        QCOMPARE(colonne->item(1, 1)->text(), QString("Qual è la capitale d'Italia, oggi?"));

        // The questions as they will be imported, the bad one with its reason.
        auto* quesiti = Controllo<QTableWidget>(&w, "tblAnteprima");
        QCOMPARE(quesiti->rowCount(), 4);
        QCOMPARE(Cella(quesiti, 1, "Domanda"), QString("Quanto fa 2+2?"));
        QCOMPARE(Cella(quesiti, 1, "B"), QString("4"));
        QCOMPARE(Cella(quesiti, 1, "Esatta"), QString("B"));
        QCOMPARE(Cella(quesiti, 1, "Argomento"), QString("Generale"));
        QCOMPARE(Cella(quesiti, 0, "Esito"), QString("da importare"));
        // Preview row r is file row r + 2, after the header: row 2 is file row 4.
        QCOMPARE(Cella(quesiti, 2, "Riga"), QString("4"));
        QCOMPARE(Cella(quesiti, 2, "Esito"), QString("manca la risposta esatta"));
        // The bad row is set apart by a different background.
        QVERIFY(quesiti->item(2, 0)->background() != quesiti->item(1, 0)->background());

        QCOMPARE(Testo(Controllo<QLabel>(&w, "lblConteggi")), QString("3 quesiti da importare, 1 riga errata."));
        auto* motivi = Controllo<QListWidget>(&w, "lstMotivi");
        QCOMPARE(motivi->count(), 1);
        QCOMPARE(motivi->item(0)->text(), QString("Riga 4: Manca la risposta esatta"));

        // With a bad row, importing means leaving it out, on purpose.
        auto* solo = Controllo<QCheckBox>(&w, "chkSoloCorrette");
        auto* importa = Controllo<QPushButton>(&w, "cmdImporta");
        QVERIFY(solo->isVisible());
        QVERIFY(!solo->isChecked());
        // Import stays disabled until the user chooses to leave out bad rows; checking the box
        // enables it and sets scartaErrate.
        QVERIFY(!importa->isEnabled());
        solo->click();
        QVERIFY(importa->isEnabled());
        QVERIFY(w.Opzioni().scartaErrate);
        QVERIFY(w.Opzioni().colonne.empty()); // columns as found: the import reads the header itself
        QCOMPARE(prova::PulsantiSordiAllInvio(&w), QStringList());
    }

    // Two sheets whose rows share their numbers: each question judged by itself,
    // each reason naming its sheet.
    void righeDiFogliDiversi()
    {
        frmAnteprimaImport w(std::string(TESSALIO_TEST_DATA) + "/import_fogli.xlsx");
        w.show();
        auto* quesiti = Controllo<QTableWidget>(&w, "tblAnteprima");
        QCOMPARE(quesiti->rowCount(), 4);
        const QStringList esiti { "da importare", "la risposta esatta \"D\" non indica nessuna delle 2 risposte",
            "manca la risposta esatta", "da importare" };
        for (int r = 0; r < 4; ++r)
            QCOMPARE(Cella(quesiti, r, "Esito"), esiti[r]);
        QCOMPARE(Cella(quesiti, 2, "Riga"), QString("2"));
        // The row number alone is ambiguous across sheets, so the cell's tooltip names its sheet.
        QCOMPARE(quesiti->item(2, 0)->toolTip(), QString("Foglio \"Storia\""));
        QCOMPARE(Testo(Controllo<QLabel>(&w, "lblConteggi")), QString("2 quesiti da importare, 2 righe errate."));
        auto* motivi = Controllo<QListWidget>(&w, "lstMotivi");
        QStringList righe;
        for (int k = 0; k < motivi->count(); ++k)
            righe << motivi->item(k)->text();
        QCOMPARE(righe,
            QStringList({ "Foglio \"Istruzioni\" tralasciato: nessuna intestazione riconosciuta",
                "Foglio \"Diritto\", riga 3: La risposta esatta \"D\" non indica nessuna delle 2 risposte",
                "Foglio \"Storia\", riga 2: Manca la risposta esatta" }));
    }

    void cambiareFormatoOColonnaCambiaLAnteprima()
    {
        frmAnteprimaImport w(kUnaErrata);
        w.show();
        auto* formato = Controllo<QComboBox>(&w, "cboFormato");
        auto* quesiti = Controllo<QTableWidget>(&w, "tblAnteprima");
        auto* conteggi = Controllo<QLabel>(&w, "lblConteggi");
        auto* importa = Controllo<QPushButton>(&w, "cmdImporta");

        // Read as Aiken, the file holds nothing: no columns, nothing to import.
        formato->setCurrentIndex(formato->findData(int(Formato::Aiken)));
        QVERIFY(!Controllo<QTableWidget>(&w, "tblColonne")->isVisible());
        QCOMPARE(quesiti->rowCount(), 0);
        QVERIFY(conteggi->text().startsWith("Nessun quesito da importare"));
        QVERIFY(!Controllo<QLabel>(&w, "lblDettagli")->text().contains("Separatore"));
        QVERIFY(!importa->isEnabled());
        QCOMPARE(w.Opzioni().formato, Formato::Aiken);

        formato->setCurrentIndex(formato->findData(int(Formato::Csv)));
        QCOMPARE(quesiti->rowCount(), 4);

        // Without a correct-answer column the answer in column A is the right one.
        Scegli(Colonna(w, 6), "-");
        QTRY_COMPARE(
            conteggi->text(), QString("4 quesiti da importare. Senza colonna della risposta esatta: è sempre la A."));
        QCOMPARE(Cella(quesiti, 2, "Esatta"), QString("A"));
        QVERIFY(!Controllo<QCheckBox>(&w, "chkSoloCorrette")->isVisible());
        QVERIFY(importa->isEnabled());
        QCOMPARE(w.Opzioni().colonne, (std::vector<std::string> { "numero", "domanda", "a", "b", "c", "-" }));
        QVERIFY(!w.Opzioni().scartaErrate);

        // A role taken by another column leaves the one that had it.
        Scegli(Colonna(w, 1), "argomento");
        QTRY_COMPARE(Cella(quesiti, 0, "Argomento"), QString("1"));
        Scegli(Colonna(w, 3), "domanda");
        QTRY_COMPARE(Cella(quesiti, 0, "Domanda"), QString("Roma"));
        QCOMPARE(Colonna(w, 2)->currentData().toString(), QString("-"));
        QCOMPARE(w.Opzioni().colonne, (std::vector<std::string> { "argomento", "-", "domanda", "b", "c", "-" }));

        // Too few answers left: the user is told what is missing, and cannot import.
        Scegli(Colonna(w, 4), "-");
        QTRY_COMPARE(conteggi->text(), QString("Indicare quale colonna contiene la domanda e almeno due risposte."));
        QVERIFY(!importa->isEnabled());
        // Columns 4 and 5 become a and b; the first row's A then comes from column 4.
        Scegli(Colonna(w, 4), "a");
        Scegli(Colonna(w, 5), "b");
        QTRY_VERIFY(importa->isEnabled());
        QCOMPARE(Cella(quesiti, 0, "A"), QString("Milano"));
    }

    // The separator and the encoding of text files, and a table whose header
    // the reader does not know, mapped by hand.
    void separatoreCodificaEIntestazioneIgnota_data()
    {
        // Each row gives the file bytes, the expected details line and the number of preview rows.
        QTest::addColumn<QByteArray>("contenuto");
        QTest::addColumn<QString>("dettagli");
        QTest::addColumn<int>("quesiti");
        QTest::newRow("virgola, Windows-1252") << QByteArray("Domanda,A,B,Esatta\r\nPerch\xe9?,s\xec,no,A\r\n")
                                               << "Separatore: virgola (,)      Codifica: Windows-1252" << 1;
        QTest::newRow("tabulazione, BOM") << QByteArray("\xEF\xBB\xBFquesito\ta\tb\tc\tcorretta\r\nX?\t1\t2\t3\tC\r\n")
                                          << "Separatore: tabulazione      Codifica: UTF-8 con BOM" << 1;
        // No header, and columns that cannot be guessed: the answers come before the question.
        QTest::newRow("intestazione ignota") << QByteArray("s\xc3\xac;no;Uno?\r\na;b;Due?\r\n")
                                             << "Separatore: punto e virgola (;)      Codifica: UTF-8" << 0;
    }
    void separatoreCodificaEIntestazioneIgnota()
    {
        QFETCH(QByteArray, contenuto);
        QFETCH(QString, dettagli);
        QFETCH(int, quesiti);
        amb->cartella.Scrivi("prova.csv", contenuto.toStdString());
        frmAnteprimaImport w(amb->cartella.File("prova.csv"));
        w.show();
        QCOMPARE(Controllo<QLabel>(&w, "lblDettagli")->text(), dettagli);
        auto* tabella = Controllo<QTableWidget>(&w, "tblAnteprima");
        QCOMPARE(tabella->rowCount(), quesiti);
        // When rows are found, their question cell is filled and import is enabled; the mapping
        // steps below are only for the unknown header.
        if (quesiti > 0) {
            QCOMPARE(tabella->item(0, 3)->text().isEmpty(), false);
            QVERIFY(Controllo<QPushButton>(&w, "cmdImporta")->isEnabled());
            return;
        }
        QCOMPARE(Controllo<QLabel>(&w, "lblConteggi")->text(),
            QString("Intestazione non riconosciuta: indicare qui sopra che cosa contiene ogni colonna."));
        auto* colonne = Controllo<QTableWidget>(&w, "tblColonne");
        // With no header, the columns are named by position and each starts as not imported.
        QCOMPARE(colonne->horizontalHeaderItem(1)->text(), QString("Colonna 2"));
        QCOMPARE(colonne->item(1, 0)->text(), QString("sì"));
        QCOMPARE(Colonna(w, 1)->currentText(), QString("(non importare)"));
        // Mapping the question and two answers by hand yields both rows and an options list
        // covering just the three columns.
        Scegli(Colonna(w, 3), "domanda");
        Scegli(Colonna(w, 1), "a");
        Scegli(Colonna(w, 2), "b");
        QTRY_COMPARE(tabella->rowCount(), 2);
        QCOMPARE(tabella->item(0, 3)->text(), QString("Uno?"));
        QCOMPARE(Controllo<QLabel>(&w, "lblConteggi")->text(),
            QString("2 quesiti da importare. Senza colonna della risposta esatta: è sempre la A."));
        QCOMPARE(w.Opzioni().colonne, (std::vector<std::string> { "a", "b", "domanda" }));
    }

    void fileIlleggibile()
    {
        // Built without show: the read error is already in the counts label and import is
        // disabled.
        frmAnteprimaImport w(amb->cartella.File("non-esiste.csv"));
        QCOMPARE(
            Controllo<QLabel>(&w, "lblConteggi")->text(), QString("Impossibile leggere il file (il file non esiste)."));
        QVERIFY(!Controllo<QPushButton>(&w, "cmdImporta")->isEnabled());
    }
};

QTEST_MAIN(TestFrmAnteprimaImport)
#include "tst_frmAnteprimaImport.moc"
