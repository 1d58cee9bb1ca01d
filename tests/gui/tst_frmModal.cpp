/*
 * Exercises EseguiModale, the runner that shows a modal wait window while a process's Execute
 * runs, using a recording IModalProcess and the fake platform's pointer. Processo records, from
 * inside Execute, what the active modal frmModal showed: caption, label text, the Annulla button's
 * state and the pointer code. The checks after EseguiModale returns read only those recorded
 * fields. Each test builds its own FakePiattaforma first, so every pointer write lands in
 * p.pointer. The last test covers cMousePointer's save-and-restore on its first write.
 */
#include "FakePiattaforma.h"

#include "trainer/cMousePointer.h"
#include "trainer/frmModal.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

#include <functional>

namespace {

// A process that records what the runner showed while it ran.
class Processo : public IModalProcess {
public:
    // What the process reports to the runner; left empty, caption and text make the window show
    // its own default wording, as the first test checks.
    bool interrompibile = false;
    std::string caption;
    std::string testo;
    std::function<void()> lavoro;

    // Filled by Execute; the button flags start true and the pointer at -1, so a false or a real
    // code proves the window was actually read.
    int esecuzioni = 0;
    int interruzioni = 0;
    bool finestraVisibile = false;
    QString captionVista;
    QString testoVisto;
    bool annullaVisibile = true;
    bool annullaAbilitato = true;
    int puntatoreDurante = -1;

    bool AbortAllowed() const override { return interrompibile; }
    std::string WindowCaption() const override { return caption; }
    std::string WindowText() const override { return testo; }
    void Abort() override { ++interruzioni; }
    void Execute() override
    {
        ++esecuzioni;
        // Found through the active modal widget; if none is modal or it is not a frmModal, the
        // recorded fields keep their starting values.
        auto* finestra = qobject_cast<frmModal*>(QApplication::activeModalWidget());
        if (finestra) {
            finestraVisibile = finestra->isVisible();
            captionVista = finestra->windowTitle();
            testoVisto = finestra->findChild<QLabel*>("lbText")->text();
            auto* annulla = finestra->findChild<QPushButton*>("cmdAnnulla");
            annullaVisibile = annulla->isVisible();
            annullaAbilitato = annulla->isEnabled();
        }
        // Sampled before the optional job runs, so it is the pointer the runner set for the work,
        // not one restored afterwards.
        puntatoreDurante = piattaforma::BusyPointer().Attuale();
        if (lavoro)
            lavoro();
    }
};

} // namespace

class TestFrmModal : public QObject {
    Q_OBJECT

private slots:
    void testiPredefinitiEPuntatoreOccupato()
    {
        fake::FakePiattaforma p;
        p.pointer.codice = 3;
        Processo processo;
        EseguiModale(processo);

        QCOMPARE(processo.esecuzioni, 1);
        QVERIFY(processo.finestraVisibile); // drawn before the work starts
        QCOMPARE(processo.captionVista, QString("Attendere prego."));
        QCOMPARE(processo.testoVisto, QString("Elaborazione in corso..."));
        QVERIFY(!processo.annullaVisibile);
        QVERIFY(!processo.annullaAbilitato);
        // Code 11 is what the fake holds during the work, while the 3 set before must be back once
        // the runner returns.
        QCOMPARE(processo.puntatoreDurante, 11);
        QCOMPARE(p.pointer.codice, 3); // the pointer shown before comes back
        QVERIFY(!QApplication::activeModalWidget());
    }

    void testiDelProcesso()
    {
        fake::FakePiattaforma p;
        Processo processo;
        processo.caption = "Statistiche";
        processo.testo = "Analisi in corso...";
        EseguiModale(processo);
        QCOMPARE(processo.captionVista, QString("Statistiche"));
        QCOMPARE(processo.testoVisto, QString("Analisi in corso..."));
    }

    void interrompibileMostraAnnullaESenzaPuntatore()
    {
        fake::FakePiattaforma p;
        Processo processo;
        processo.interrompibile = true;
        // The work lets events through until asked to stop, as an abortable process must.
        processo.lavoro = [&] {
            auto* annulla = QApplication::activeModalWidget()->findChild<QPushButton*>("cmdAnnulla");
            // Queued on a zero timer so the click happens inside qWaitFor's event processing,
            // while Execute is still running; the runner must turn it into exactly one Abort call.
            QTimer::singleShot(0, annulla, [annulla] { QTest::mouseClick(annulla, Qt::LeftButton); });
            QVERIFY(QTest::qWaitFor([&] { return processo.interruzioni > 0; }, 5000));
        };
        EseguiModale(processo);

        QVERIFY(processo.annullaVisibile);
        QVERIFY(processo.annullaAbilitato);
        QCOMPARE(processo.interruzioni, 1);
        QVERIFY(p.pointer.storia.empty()); // the runner left the pointer alone
    }

    void escNonChiudeDuranteIlLavoro()
    {
        fake::FakePiattaforma p;
        Processo processo;
        bool apertaDopoEsc = false;
        // Both Esc and close() are tried while Execute is still running; the window must stay
        // visible after both.
        processo.lavoro = [&] {
            QWidget* finestra = QApplication::activeModalWidget();
            QTest::keyClick(finestra, Qt::Key_Escape);
            finestra->close();
            apertaDopoEsc = finestra->isVisible();
        };
        EseguiModale(processo);
        QVERIFY(apertaDopoEsc);
    }

    void puntatoreScrittoDueVolte()
    {
        fake::FakePiattaforma p;
        p.pointer.codice = 0;
        {
            // SetPointer(5) is the first write, so 5 is what the object saves; SetWait then writes
            // 11, and destruction writes the saved 5 back.
            cMousePointer puntatore;
            puntatore.SetPointer(5);
            puntatore.SetWait();
            QCOMPARE(puntatore.Pointer(), int16_t(11));
        }
        // The object saved the pointer of its first write, and restores that one.
        QCOMPARE(p.pointer.codice, 5);
        {
            // An object that never wrote adds nothing to storia when it is destroyed, so the
            // history stays at three entries.
            cMousePointer mai;
        }
        QCOMPARE(p.pointer.storia, (std::vector<int> { 5, 11, 5 }));
    }
};

QTEST_MAIN(TestFrmModal)
#include "tst_frmModal.moc"
