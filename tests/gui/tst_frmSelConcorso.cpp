/*
 * Drives the competition chooser frmSelConcorso through the prova helpers, with a fresh Ambiente
 * for the fake settings and a blank global TestCorrente in every test. A choice made by OK, Enter,
 * double click or ScegliConcorso writes CodConcorso and Argomento to the settings and fills
 * TestCorrente's file and description. It then closes and deletes the window and opens one
 * frmStart. Esc, the Esci button and an unknown code write nothing and open no frmStart.
 */
#include "FinestreProva.h"

#include "trainer/frmSelConcorso.h"
#include "trainer/frmStart.h"

#include <QPushButton>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

using prova::Controllo;

class TestFrmSelConcorso : public QObject {
    Q_OBJECT

    std::unique_ptr<prova::Ambiente> amb;

    // Heap-allocated and held by QPointer because a choice closes and deletes the window; the
    // tests read isNull to see it gone.
    QPointer<frmSelConcorso> Apri()
    {
        auto* w = new frmSelConcorso;
        w->show();
        return w;
    }
    // The map behind the fake settings, compared whole so that any extra key written would show
    // up.
    std::map<std::string, std::string>& Impostazioni() { return amb->piattaforma.settings.valori; }

private slots:
    void init()
    {
        // A new environment and a blank TestCorrente each time, so no choice from an earlier test
        // is seen by the checks.
        amb = std::make_unique<prova::Ambiente>();
        TestCorrente = cTestCorrente {};
    }
    void cleanup() { amb.reset(); }

    void elencoEPrimaScelta()
    {
        QPointer<frmSelConcorso> w = Apri();
        QCOMPARE(w->windowTitle(), QString("Selezione del concorso"));
        auto* lista = Controllo<QTreeWidget>(w, "lvLista");
        QCOMPARE(lista->topLevelItemCount(), 3);
        QCOMPARE(lista->topLevelItem(0)->text(0), QString(" C1"));
        QCOMPARE(lista->topLevelItem(1)->text(1), QString("6 dirigenti di II fascia"));
        QCOMPARE(lista->currentItem(), lista->topLevelItem(0)); // no stored code: the first row

        Controllo<QPushButton>(w, "cmdOK")->click();

        // Exactly two keys: the chosen code, and a topic reset to 0 because no code had been
        // stored before.
        const std::map<std::string, std::string> attese = { { "CodConcorso", "C1" }, { "Argomento", "0" } };
        QCOMPARE(Impostazioni(), attese);
        QCOMPARE(TestCorrente.FileConcorso, std::string("orvc1.dat"));
        // The window is deleted later, not at the click, hence the retrying check.
        QTRY_VERIFY(w.isNull());
        QVERIFY(prova::Finestra<frmStart>("frmStart"));
    }

    void sceltaRispettoAllaVolta_data()
    {
        QTest::addColumn<QString>("salvato");
        QTest::addColumn<int>("riga");
        QTest::addColumn<QString>("argomentoAtteso");
        // Argomento is stored as 3 before opening; row 1 is DIR, so the topic survives only when
        // the row chosen has exactly the stored code.
        QTest::newRow("same competition keeps the topic") << "DIR" << 1 << "3";
        QTest::newRow("another competition resets it") << "DIR" << 2 << "0";
        QTest::newRow("stored code in other case matches nothing") << "dir" << 1 << "0";
    }
    void sceltaRispettoAllaVolta()
    {
        QFETCH(QString, salvato);
        QFETCH(int, riga);
        QFETCH(QString, argomentoAtteso);
        Impostazioni()["CodConcorso"] = salvato.toStdString();
        Impostazioni()["Argomento"] = "3";
        QPointer<frmSelConcorso> w = Apri();
        auto* lista = Controllo<QTreeWidget>(w, "lvLista");
        // The stored code pre-selects its row; letter case counts.
        QCOMPARE(lista->indexOfTopLevelItem(lista->currentItem()), salvato == "DIR" ? 1 : 0);

        lista->setCurrentItem(lista->topLevelItem(riga));
        Controllo<QPushButton>(w, "cmdOK")->click();
        QCOMPARE(QString::fromStdString(Impostazioni()["Argomento"]), argomentoAtteso);
        // The code written is the catalogue entry at the chosen row, with Concorsi indexed by row.
        QCOMPARE(Impostazioni()["CodConcorso"], Concorsi[size_t(riga)].Codice);
    }

    void descrizioneDelConcorso()
    {
        QPointer<frmSelConcorso> w = Apri();
        // A code with spaces around it still selects DIR and fills both the description and the
        // file name.
        w->ScegliConcorso(" DIR ");
        QCOMPARE(TestCorrente.DescrizioneConcorso, std::string("6 dirigenti di II fascia - Concorsi ORV 2009"));
        QCOMPARE(TestCorrente.FileConcorso, std::string("orvdir.dat"));
    }

    void codiceSconosciutoNonFaNulla()
    {
        QPointer<frmSelConcorso> w = Apri();
        w->ScegliConcorso("XYZ");
        QVERIFY(Impostazioni().empty());
        QVERIFY(TestCorrente.FileConcorso.empty());
        QVERIFY(w && w->isVisible());
        QVERIFY(!prova::Finestra<frmStart>("frmStart"));
    }

    void invioSceglieEscChiude()
    {
        QPointer<frmSelConcorso> w = Apri();
        auto* lista = Controllo<QTreeWidget>(w, "lvLista");
        lista->setFocus();
        lista->setCurrentItem(lista->topLevelItem(2));
        // Enter on the list chooses its current row, here row 2, whose code is ARC.
        QTest::keyClick(lista, Qt::Key_Return);
        QCOMPARE(Impostazioni()["CodConcorso"], std::string("ARC"));
        QTRY_VERIFY(w.isNull());
        QCOMPARE(prova::ContaFinestre("frmStart"), 1); // chosen once

        QPointer<frmSelConcorso> altra = Apri();
        // Esc on a second window closes it without choosing, so the frmStart count stays at one.
        QTest::keyClick(altra, Qt::Key_Escape);
        QTRY_VERIFY(altra.isNull());
        QCOMPARE(prova::ContaFinestre("frmStart"), 1);
    }

    void invioSulPulsanteConIlFuoco_data()
    {
        QTest::addColumn<QString>("pulsante");
        QTest::addColumn<bool>("sceglie");
        QTest::newRow("Esci leaves without writing") << "cmdAnnulla" << false;
        QTest::newRow("OK chooses") << "cmdOK" << true;
    }
    void invioSulPulsanteConIlFuoco()
    {
        QFETCH(QString, pulsante);
        QFETCH(bool, sceglie);
        QPointer<frmSelConcorso> w = Apri();
        auto* p = Controllo<QPushButton>(w, pulsante.toLatin1());
        p->setFocus();
        // Enter goes to the focused button rather than to a default one: Esci closes without
        // writing, OK chooses.
        QTest::keyClick(p, Qt::Key_Return);
        QTRY_VERIFY(w.isNull());
        QCOMPARE(prova::ContaFinestre("frmStart"), sceglie ? 1 : 0);
        QCOMPARE(Impostazioni().empty(), !sceglie);

        QPointer<frmSelConcorso> altra = Apri();
        // A fresh window checked with PulsantiSordiAllInvio must give an empty list.
        QVERIFY(prova::PulsantiSordiAllInvio(altra).isEmpty());
    }

    void doppioClicSceglie()
    {
        QPointer<frmSelConcorso> w = Apri();
        auto* lista = Controllo<QTreeWidget>(w, "lvLista");
        const QRect riga = lista->visualItemRect(lista->topLevelItem(1));
        // A single click first makes row 1 current; the double click on the same point then
        // chooses it, and that row is DIR.
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, riga.center());
        QTest::mouseDClick(lista->viewport(), Qt::LeftButton, {}, riga.center());
        QCOMPARE(Impostazioni()["CodConcorso"], std::string("DIR"));
        QTRY_VERIFY(w.isNull());
        QCOMPARE(prova::ContaFinestre("frmStart"), 1);
    }
};

QTEST_MAIN(TestFrmSelConcorso)
#include "tst_frmSelConcorso.moc"
