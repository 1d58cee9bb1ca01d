// The answer outcome window: its texts and band colour, where it opens beside
// the quiz window, and the three ways of closing it.

#include "platform/QtTesto.h"
#include "trainer/frmMessage.h"

#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <functional>

class TestFrmMessage : public QObject {
    Q_OBJECT

    // Shows the window modally and runs `azione` once it is up; false when the
    // window had to be closed by the safety timer instead.
    static bool ChiudeCon(frmMessage& m, const std::function<void(frmMessage&)>& azione)
    {
        bool salvataggio = false;
        frmMessage::ImpostaAllaApertura(azione);
        QTimer::singleShot(3000, &m, [&] {
            salvataggio = true;
            m.reject();
        });
        m.MostraModale();
        frmMessage::ImpostaAllaApertura(nullptr);
        return !salvataggio && !m.isVisible();
    }

private slots:
    void testiEColori_data()
    {
        QTest::addColumn<int>("corretta");
        QTest::addColumn<int>("data");
        QTest::addColumn<QColor>("banda");
        QTest::addColumn<QString>("riga1");
        QTest::addColumn<QString>("riga2");
        QTest::addColumn<int>("offerte");
        QTest::newRow("esatta") << 3 << 3 << QColor(192, 255, 192) << "Risposta esatta!"
                                << "" << 5;
        QTest::newRow("B invece di D") << 4 << 2 << QColor(255, 32, 32) << "Risposta errata!"
                                       << "La risposta corretta è la 'D'" << 5;
        QTest::newRow("E invece di A") << 1 << 5 << QColor(255, 32, 32) << "Risposta errata!"
                                       << "La risposta corretta è la 'A'" << 5;
        // A damaged bank may give a correct answer the question does not have.
        QTest::newRow("C su due risposte") << 3 << 1 << QColor(255, 32, 32) << "Risposta errata!"
                                           << "La risposta corretta è la '?'" << 2;
    }
    void testiEColori()
    {
        QFETCH(int, corretta);
        QFETCH(int, data);
        QFETCH(QColor, banda);
        QFETCH(QString, riga1);
        QFETCH(QString, riga2);
        QFETCH(int, offerte);
        frmMessage m;
        m.NumeroRisposte = offerte;
        m.RispostaCorretta = corretta;
        m.RispostaData = data;
        m.Carica();
        QCOMPARE(m.windowTitle(), QStringLiteral("Esito risposta"));
        QCOMPARE(m.picBand()->palette().color(QPalette::Window), banda);
        QVERIFY(m.picBand()->autoFillBackground());
        QCOMPARE(m.lbRiga1()->text(), riga1);
        QCOMPARE(m.lbRiga2()->text(), riga2);
        // Sized to their text, so a long second line is not cut.
        QVERIFY(m.lbRiga2()->width() >= m.lbRiga2()->sizeHint().width());
    }

    void siApreSottoLaFinestraDelQuiz_data()
    {
        QTest::addColumn<QPoint>("quiz");
        QTest::newRow("in alto a sinistra") << QPoint(0, 0);
        QTest::newRow("spostata") << QPoint(150, 90);
    }
    void siApreSottoLaFinestraDelQuiz()
    {
        QFETCH(QPoint, quiz);
        QWidget principale;
        principale.resize(800, 600);
        principale.move(quiz);
        principale.show();
        frmMessage m(&principale);
        m.MainForm = &principale;
        m.RispostaCorretta = m.RispostaData = 1;
        QPoint posizione;
        QVERIFY(ChiudeCon(m, [&](frmMessage& aperta) {
            posizione = aperta.frameGeometry().topLeft();
            aperta.accept();
        }));
        QCOMPARE(posizione, principale.frameGeometry().topLeft() + QPoint(Twips(100), Twips(3200)));
        QVERIFY(!m.MainForm); // let go once closed
    }

    void chiusura_data()
    {
        QTest::addColumn<int>("modo");
        QTest::addColumn<int>("esito");
        QTest::newRow("Invio") << 0 << int(QDialog::Accepted);
        QTest::newRow("Esc") << 1 << int(QDialog::Rejected);
        QTest::newRow("pulsante OK") << 2 << int(QDialog::Accepted);
        QTest::newRow("casella di chiusura") << 3 << int(QDialog::Rejected);
    }
    void chiusura()
    {
        QFETCH(int, modo);
        QFETCH(int, esito);
        frmMessage m;
        m.RispostaCorretta = 1;
        m.RispostaData = 2;
        QVERIFY(ChiudeCon(m, [modo](frmMessage& aperta) {
            switch (modo) {
            case 0:
                QTest::keyClick(&aperta, Qt::Key_Return);
                break;
            case 1:
                QTest::keyClick(&aperta, Qt::Key_Escape);
                break;
            case 2:
                QTest::mouseClick(aperta.cmdOK(), Qt::LeftButton);
                break;
            default:
                aperta.close();
                break;
            }
        }));
        QCOMPARE(m.result(), esito);
    }

    void aspettoDellaFinestra()
    {
        frmMessage m;
        QCOMPARE(m.size(), QSize(Twips(2595), Twips(1575)));
        QCOMPARE(m.minimumSize(), m.maximumSize());
        const Qt::WindowFlags f = m.windowFlags();
        QVERIFY(!(f & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
        QVERIFY(f & Qt::WindowCloseButtonHint);
        QVERIFY(m.cmdOK()->isDefault());
        QCOMPARE(m.cmdOK()->text(), QStringLiteral("OK"));
        QCOMPARE(m.cmdOK()->geometry(), QRect(Twips(600), Twips(1110), Twips(1365), Twips(345)));
    }

    // The reason follows the outcome after a blank line, the outcome's own
    // texts untouched; the window grows for it but never past the screen, a
    // very long reason scrolling instead. Without a reason (or blanks only)
    // the window is the designed one.
    void spiegazione_data()
    {
        QTest::addColumn<QString>("spiegazione");
        QTest::addColumn<int>("data");
        QTest::newRow("nessuna") << QString() << 2;
        QTest::newRow("solo spazi") << QStringLiteral("  ") << 2;
        QTest::newRow("breve, errata") << QStringLiteral("Art. 77 Cost.: il decreto decade dopo 60 giorni.") << 2;
        QTest::newRow("breve, esatta") << QStringLiteral("Art. 77 Cost.") << 1;
        QTest::newRow("lunghissima") << QStringLiteral("Una ragione lunga. ").repeated(400) << 2;
        QTest::newRow("indirizzo") << QStringLiteral("Vedi https://www.normattiva.it/") + QString(300, u'x') << 2;
    }
    void spiegazione()
    {
        QFETCH(QString, spiegazione);
        QFETCH(int, data);
        QWidget principale;
        principale.resize(800, 600);
        principale.show();
        frmMessage m(&principale);
        m.MainForm = &principale;
        m.RispostaCorretta = 1;
        m.RispostaData = data;
        m.Spiegazione = spiegazione;
        m.Carica();
        QCOMPARE(m.lbRiga2()->text(), data == 1 ? QString() : QStringLiteral("La risposta corretta è la 'A'"));
        const auto* area = m.findChild<QWidget*>(QStringLiteral("scrSpiegazione"));
        QVERIFY(area);
        if (spiegazione.trimmed().isEmpty()) {
            QCOMPARE(m.size(), QSize(Twips(2595), Twips(1575)));
            QVERIFY(area->isHidden());
            return;
        }
        QCOMPARE(m.lbSpiegazione()->text(), spiegazione);
        QVERIFY(!area->isHidden());
        const QRect schermo = principale.screen()->availableGeometry();
        QVERIFY(m.width() > Twips(2595));
        QVERIFY(m.height() > Twips(1575));
        QVERIFY(m.height() <= schermo.height());
        QVERIFY(m.width() <= schermo.width());
        QVERIFY(schermo.contains(QRect(m.pos(), m.size())));
        // A blank line under the outcome, then the reason, then the button.
        const int riga = QFontMetrics(m.lbRiga2()->font()).lineSpacing();
        QVERIFY(area->y() >= m.lbRiga2()->y() + 2 * riga);
        QVERIFY(m.cmdOK()->y() >= area->geometry().bottom());
        QVERIFY(m.cmdOK()->geometry().bottom() < m.height());
        QVERIFY(m.picBand()->geometry().right() >= m.width());
        // What fits is shown whole; only what cannot fits by scrolling.
        if (spiegazione.size() < 200)
            QVERIFY(area->height() >= m.lbSpiegazione()->heightForWidth(area->width()));
        // A word wider than the window can be scrolled to its end.
        m.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m));
        const auto* scorrimento = static_cast<const QScrollArea*>(area);
        const bool indirizzo = spiegazione.startsWith(QStringLiteral("Vedi"));
        QCOMPARE(scorrimento->horizontalScrollBar()->isVisible(), indirizzo);
        if (indirizzo)
            QVERIFY(scorrimento->horizontalScrollBar()->maximum() > 0);
        m.hide();
    }
};

QTEST_MAIN(TestFrmMessage)
#include "tst_frmMessage.moc"
