/*
 * Drives the statistics window through Qt Test: each test builds a fresh environment with a
 * three-topic bank of six questions and a stored record for each, opens the window and waits for
 * its list to load, then checks rows, sorting, the two reset buttons and the keyboard. The helpers
 * read a whole tree column as strings, click a header section at its centre and compare records
 * field by field. Answers for confirmation boxes are queued on the environment's message box
 * before a button is clicked, and the boxes shown are read back afterwards to check their text and
 * buttons.
 */
#include "FinestreProva.h"

#include "stats/frmStatistiche.h"

#include <QComboBox>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using piattaforma::Icona;
using piattaforma::Pulsanti;
using piattaforma::Risposta;
using prova::Controllo;

namespace {

// Column indexes of the tree, in the order the tests read them.
enum Colonna { kCodice, kArgomento, kTesto, kVis, kOK, kErr, kE };

// The skipped count is fixed at 7, so a full reset shows up as a change while every other
// operation must leave it at 7.
cRecordSpec Record(int32_t vis, int32_t ok, int32_t err, int32_t esito)
{
    cRecordSpec r;
    r.nVisualizzate = vis;
    r.nTralasciate = 7; // nothing shows or resets it but "Azzera statistiche"
    r.nEsatte = ok;
    r.nSbagliate = err;
    r.bnUltimoEsito = esito;
    return r;
}

// Only these five fields are compared; comparing with a default cRecordSpec is how the tests check
// a full reset.
bool Uguali(const cRecordSpec& a, const cRecordSpec& b)
{
    return a.nVisualizzate == b.nVisualizzate && a.nTralasciate == b.nTralasciate && a.nEsatte == b.nEsatte
        && a.nSbagliate == b.nSbagliate && a.bnUltimoEsito == b.bnUltimoEsito;
}

// Reads the texts top to bottom in the current display order, so after a sort the list shows the
// sorted order.
QStringList Colonna(QTreeWidget* lista, int colonna)
{
    QStringList valori;
    for (int i = 0; i < lista->topLevelItemCount(); ++i)
        valori << lista->topLevelItem(i)->text(colonna);
    return valori;
}

// Clicks the middle of the section in viewport coordinates; sectionViewportPosition allows for
// scrolling and moved sections.
void ClicIntestazione(QTreeWidget* lista, int colonna)
{
    QHeaderView* intestazione = lista->header();
    const QPoint punto(intestazione->sectionViewportPosition(colonna) + intestazione->sectionSize(colonna) / 2,
        intestazione->height() / 2);
    QTest::mouseClick(intestazione->viewport(), Qt::LeftButton, {}, punto);
}

} // namespace

class TestFrmStatistiche : public QObject {
    Q_OBJECT

    std::unique_ptr<prova::Ambiente> amb;
    // Codes 1..6 of the bank below, with their records as prepared.
    std::map<int32_t, cRecordSpec> preparati;

    // The title starts as "Statistiche" and changes only once the list is filled; if that takes
    // over 5 seconds, qFatal stops the whole run instead of failing one test.
    frmStatistiche* Apri()
    {
        auto* w = new frmStatistiche;
        w->show();
        if (!QTest::qWaitFor([&] { return w->windowTitle() != "Statistiche"; }, 5000))
            qFatal("the statistics list never loaded");
        return w;
    }
    QTreeWidget* Lista(frmStatistiche* w) { return Controllo<QTreeWidget>(w, "lvDomande"); }

private slots:
    // Records are keyed by position in the bank, not by question code: position 3 is code 57, so
    // the row for 57 shows record 3's counters 3, 1, 2.
    void init()
    {
        amb = std::make_unique<prova::Ambiente>();
        TestCorrente.FileBanca = prova::kBanca;
        // The second entry, code 56, carries an extra value and is the row the tests expect to be
        // missing; codes 100 and 101 belong to topic 2 and code 7 to topic 3.
        amb->ScriviBanca({ "Diritto costituzionale", "Contabilità di Stato", "Informatica" },
            { { 55, 1 }, { 56, 1, 9 }, { 57, 1 }, { 100, 2 }, { 101, 2 }, { 7, 3 } });
        preparati = { { 1, Record(10, 10, 0, 1) }, { 2, Record(4, 0, 4, 2) }, { 3, Record(3, 1, 2, 2) },
            { 4, Record(5, 0, 5, 2) }, { 5, Record(1, 0, 1, 1) }, { 6, Record(12, 0, 12, 0) } };
        for (const auto& [codice, record] : preparati)
            amb->ScriviRecord(codice, record);
    }
    // Dropping the environment after each test means every test starts from the bank and records
    // written in init.
    void cleanup() { amb.reset(); }

    void righe()
    {
        frmStatistiche* w = Apri();
        QCOMPARE(w->windowTitle(), QString("Statistiche di tutti gli argomenti"));
        auto* argomenti = Controllo<QComboBox>(w, "cbArgomenti");
        QCOMPARE(argomenti->count(), 4);
        QCOMPARE(argomenti->currentText(), QString("TUTTI GLI ARGOMENTI"));

        QTreeWidget* lista = Lista(w);
        // Bank order, the annulled question left out.
        QCOMPARE(Colonna(lista, kCodice), QStringList({ "    55", "    57", "   100", "   101", "     7" }));
        // Index 1 is code 57 because 56 is skipped; its record has result 2, which the list shows
        // as "X".
        const QTreeWidgetItem* riga = lista->topLevelItem(1);
        QCOMPARE(riga->text(kArgomento), QString("Diritto costituzionale"));
        QCOMPARE(riga->text(kTesto).trimmed(), QString("Domanda 57")); // the codec pads with blanks
        // Counters are right-aligned to six characters.
        QCOMPARE(riga->text(kVis), QString("     3"));
        QCOMPARE(riga->text(kOK), QString("     1"));
        QCOMPARE(riga->text(kErr), QString("     2"));
        QCOMPARE(riga->text(kE), QString("X"));
        QCOMPARE(lista->topLevelItem(3)->text(kArgomento), QString("Contabilità di Stato"));
        QCOMPARE(lista->topLevelItem(3)->text(kE), QString()); // 1 is not a mark
        // The list was loaded under the progress runner, busy pointer and all.
        QCOMPARE(amb->piattaforma.pointer.storia, (std::vector<int> { 11, 0 }));
    }

    void testoSuUnaRiga()
    {
        // The bank's line break, whatever its letter case, or one as it is: a blank, never mark-up.
        amb->ScriviBanca({ "Diritto" },
            { { 1, 1, 1, "Prima riga<br>seconda" }, { 2, 1, 1, "Uno<BR>due<Br>tre" }, { 3, 1, 1, "Uno\r\ndue\nfine" },
                { 4, 1, 1, "Resta <b>com'è</b> &euro;" } });
        // This bank replaces the one written in init before the window opens.
        QTreeWidget* lista = Lista(Apri());
        QCOMPARE(lista->topLevelItemCount(), 4);
        const QStringList attesi = { "Prima riga seconda", "Uno due tre", "Uno due fine", "Resta <b>com'è</b> &euro;" };
        for (int i = 0; i < 4; ++i)
            QCOMPARE(lista->topLevelItem(i)->text(kTesto).trimmed(), attesi[i]);
    }

    void numeroAllineato_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("testo");
        // Numbers are padded to six characters with leading blanks; longer ones are not cut, and
        // the minus sign counts toward the width.
        QTest::newRow("zero") << 0 << "     0";
        QTest::newRow("six digits") << 123456 << "123456";
        QTest::newRow("longer") << 1234567 << "1234567";
        QTest::newRow("negative") << -12 << "   -12";
    }
    void numeroAllineato()
    {
        QFETCH(int, numero);
        QFETCH(QString, testo);
        QCOMPARE(QString::fromStdString(frmStatistiche::NumeroAllineato(numero)), testo);
    }

    void ordinamento()
    {
        QTreeWidget* lista = Lista(Apri());
        // In bank order the wrong-answer column holds 0, 2, 5, 1, 12, from records 1, 3, 4, 5 and
        // 6.
        ClicIntestazione(lista, kErr); // tag "d": the most wrong first
        QCOMPARE(Colonna(lista, kErr), QStringList({ "    12", "     5", "     2", "     1", "     0" }));
        ClicIntestazione(lista, kErr); // the same column again: reversed
        QCOMPARE(Colonna(lista, kErr), QStringList({ "     0", "     1", "     2", "     5", "    12" }));
        ClicIntestazione(lista, kCodice); // tag "a": ascending on the first click
        QCOMPARE(Colonna(lista, kCodice), QStringList({ "     7", "    55", "    57", "   100", "   101" }));
        ClicIntestazione(lista, kE); // no tag: descending
        QCOMPARE(Colonna(lista, kE).first(), QString("X"));
    }

    void ordinamentoSopravviveAlRicaricamento()
    {
        frmStatistiche* w = Apri();
        QTreeWidget* lista = Lista(w);
        // One click on the views column sorts it descending: 10, 3, 5, 1, 12 become 12, 10, 5, 3,
        // 1, the order expected after the reload.
        ClicIntestazione(lista, kVis);
        amb->piattaforma.messageBox.risposte = { Risposta::Si };
        Controllo<QPushButton>(w, "cmdAzzeraRispErrate")->click(); // reloads the list
        QCOMPARE(Colonna(lista, kVis), QStringList({ "    12", "    10", "     5", "     3", "     1" }));
    }

    void azzeraTuttoSuTuttiGliArgomenti()
    {
        frmStatistiche* w = Apri();
        amb->piattaforma.messageBox.risposte = { Risposta::Si };
        Controllo<QPushButton>(w, "cmdAzzera")->click();

        // Exactly one confirmation box, asking with No as the default.
        QCOMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(1));
        const auto& m = amb->piattaforma.messageBox.mostrati[0];
        QCOMPARE(m.testo, std::string("Vuoi davvero azzerare tutte le statistiche di TUTTI GLI ARGOMENTI?"));
        QCOMPARE(m.titolo, std::string("Attenzione!"));
        QCOMPARE(m.icona, Icona::Avviso);
        QCOMPARE(m.pulsanti, Pulsanti::SiNo);
        QCOMPARE(m.predefinita, Risposta::No);
        for (int32_t codice = 1; codice <= 6; ++codice) // the annulled question too
            QVERIFY2(Uguali(amb->LeggiRecord(codice), cRecordSpec {}), qPrintable(QString::number(codice)));

        QTreeWidget* lista = Lista(w);
        // After the reset the list is reloaded with the same five rows, all counters at zero and
        // no marks.
        QCOMPARE(lista->topLevelItemCount(), 5);
        for (int c : { kVis, kOK, kErr })
            QCOMPARE(Colonna(lista, c), QStringList(5, "     0"));
        QCOMPARE(Colonna(lista, kE), QStringList(5, QString()));
    }

    void azzeraDopoIlCambioDiArgomento_data()
    {
        QTest::addColumn<bool>("tutto");
        QTest::newRow("Azzera statistiche") << true;
        QTest::newRow("Azzera risp. errate") << false;
    }
    void azzeraDopoIlCambioDiArgomento()
    {
        QFETCH(bool, tutto);
        // Index 1 preselects the first topic; the name differs in letter case, yet the title uses
        // the bank's spelling.
        TestCorrente.IndiceArgomento = 1;
        TestCorrente.NomeArgomento = "DIRITTO costituzionale"; // the set-up window's row, letter case aside
        frmStatistiche* w = Apri();
        auto* argomenti = Controllo<QComboBox>(w, "cbArgomenti");
        QCOMPARE(argomenti->currentIndex(), 1);
        QCOMPARE(w->windowTitle(), QString("Statistiche dell'argomento:  Diritto costituzionale"));

        // The checks follow at once, so changing the topic reloads the title and list before
        // setCurrentIndex returns.
        argomenti->setCurrentIndex(2);
        QCOMPARE(w->windowTitle(), QString("Statistiche dell'argomento:  Contabilità di Stato"));
        QCOMPARE(Colonna(Lista(w), kCodice), QStringList({ "   100", "   101" }));

        amb->piattaforma.messageBox.risposte = { Risposta::Si };
        Controllo<QPushButton>(w, tutto ? "cmdAzzera" : "cmdAzzeraRispErrate")->click();

        const std::string domanda = tutto ? "Vuoi davvero azzerare tutte le statistiche di "
                                          : "Vuoi davvero azzerare l'elenco delle domande a cui hai risposto in "
                                            "maniera errata di ";
        // The confirmation names the topic now selected, not the one the window opened with.
        QCOMPARE(amb->Testi(), std::vector<std::string> { domanda + "Contabilità di Stato?" });
        if (tutto) {
            // Records 4 and 5 are the two questions of Contabilità di Stato.
            QVERIFY(Uguali(amb->LeggiRecord(4), cRecordSpec {}));
            QVERIFY(Uguali(amb->LeggiRecord(5), cRecordSpec {}));
        } else {
            // The mark goes; the counters stay.
            QVERIFY(Uguali(amb->LeggiRecord(4), Record(5, 0, 5, 1)));
            QVERIFY(Uguali(amb->LeggiRecord(5), preparati[5]));
        }
        for (int32_t altro : { 1, 2, 3, 6 }) // the other topics are untouched
            QVERIFY(Uguali(amb->LeggiRecord(altro), preparati[altro]));
        // Neither row of the topic keeps an "X" after either reset.
        QCOMPARE(Colonna(Lista(w), kE), QStringList(2, QString()));
        if (!tutto)
            QCOMPARE(Colonna(Lista(w), kErr), QStringList({ "     5", "     1" }));
    }

    void rispostaNoNonCambiaNulla()
    {
        frmStatistiche* w = Apri();
        Controllo<QPushButton>(w, "cmdAzzera")->click(); // the default answer is No
        Controllo<QPushButton>(w, "cmdAzzeraRispErrate")->click();
        // Both boxes were shown although no answer was queued, and all six records are unchanged.
        QCOMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(2));
        for (const auto& [codice, record] : preparati)
            QVERIFY(Uguali(amb->LeggiRecord(codice), record));
    }

    void senzaFileDiStatistiche()
    {
        // Without a record file every question is listed with zero counters.
        QFile::remove(QString::fromStdString(amb->cartella.File("gui_banca.dat.rec")));
        frmStatistiche* w = Apri();
        QTreeWidget* lista = Lista(w);
        QCOMPARE(lista->topLevelItemCount(), 5);
        for (int c : { kVis, kOK, kErr })
            QCOMPARE(Colonna(lista, c), QStringList(5, "     0"));
        QCOMPARE(Colonna(lista, kE), QStringList(5, QString()));

        amb->piattaforma.messageBox.risposte = { Risposta::Si, Risposta::Si };
        Controllo<QPushButton>(w, "cmdAzzera")->click();
        Controllo<QPushButton>(w, "cmdAzzeraRispErrate")->click();
        QCOMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(2));
        QCOMPARE(lista->topLevelItemCount(), 5);
        // Resetting with no record file does not create one.
        QVERIFY(!QFile::exists(QString::fromStdString(amb->cartella.File("gui_banca.dat.rec"))));
    }

    void bancaConUnSoloArgomento()
    {
        amb->ScriviBanca({ "Unico" }, { { 1, 1 }, { 2, 1 } });
        TestCorrente.IndiceArgomento = 1;
        TestCorrente.NomeArgomento = "Unico";
        frmStatistiche* w = Apri();
        auto* argomenti = Controllo<QComboBox>(w, "cbArgomenti");
        // With one topic the combo holds only the all-topics entry, even though topic 1 was
        // preselected.
        QCOMPARE(argomenti->count(), 1);
        QCOMPARE(argomenti->currentText(), QString("TUTTI GLI ARGOMENTI"));
    }

    void invioPremeIlPulsanteConIlFuoco()
    {
        frmStatistiche* w = Apri();
        // PulsantiSordiAllInvio lists the buttons that ignore Enter; none may.
        QCOMPARE(prova::PulsantiSordiAllInvio(w), QStringList());
        // With the real handler, Enter on "Chiudi" closes the window.
        frmStatistiche* altra = Apri();
        auto* chiudi = Controllo<QPushButton>(altra, "cmdChiudi");
        chiudi->setFocus();
        QTest::keyClick(chiudi, Qt::Key_Return);
        QVERIFY(!altra->isVisible());
        // Closing asks for no confirmation.
        QVERIFY(amb->piattaforma.messageBox.mostrati.empty());
    }

    void escChiude()
    {
        frmStatistiche* w = Apri();
        // Esc is sent to the window itself, not to a child control.
        QTest::keyClick(w, Qt::Key_Escape);
        QVERIFY(!w->isVisible());
    }
};

// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestFrmStatistiche)
#include "tst_frmStatistiche.moc"
