// The quiz window driven by keys and clicks on a small bank in a temporary
// program folder, with its statistics file beside it.

#include "FakePiattaforma.h"
#include "QuizBanca.h"
#include "TempDir.h"

#include "platform/QtTesto.h"
#include "trainer/Finestre.h"
#include "trainer/ModSessione.h"
#include "trainer/ModTessalio.h"
#include "trainer/frmMain.h"
#include "trainer/frmMessage.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QFileInfo>
#include <QtTest>

#include <memory>

namespace {

// What an outcome window held at the moment it opened: the correct letter, the letter given, the
// text of its first line and the explanation. The hook set in init() fills one of these per
// answer.
struct EsitoVisto {
    int32_t corretta;
    int32_t data;
    QString riga1;
    QString spiegazione;
};

Qt::Key TastoDi(int32_t lettera)
{
    // Turns a 1-based answer number into its key, so 1 gives Qt::Key_A and 3 gives Qt::Key_C. This
    // relies on Qt's letter keys having consecutive values.
    return static_cast<Qt::Key>(Qt::Key_A + lettera - 1);
}

// Counts palette changes: each one repaints the control.
class ContaTavolozze : public QObject {
public:
    // Counts PaletteChange events seen on every widget the filter is installed on.
    int cambi = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::PaletteChange)
            ++cambi;
        // Returning false lets each event go on to its widget, so the filter only counts and
        // changes nothing.
        return false;
    }
};

} // namespace

// Each private slot runs between init() and cleanup(), with its own temporary program folder, a
// fresh fake platform and empty hook counters. So no slot depends on what an earlier one left
// behind.
class TestFrmMain : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> cartella_;
    // The fake platform records the message boxes and file dialogs it is asked to show. A slot
    // queues the dialog names or message-box replies it wants before the click that needs them.
    std::unique_ptr<fake::FakePiattaforma> p_;
    // Filled in opening order by the frmMessage hook, one entry per answer given.
    std::vector<EsitoVisto> esiti_;
    // Counts calls to the settings-window hook. A value of 1 means the quiz window went back
    // exactly once.
    int impostazioni_ = 0;
    // This is a QPointer, so it turns null once the window is deleted, including the deferred
    // deletion after close(). cleanup() and chiusuraAMetaTest depend on that.
    QPointer<frmMain> f_;

    // `larghezza` is the client width; with `esterna` the outer one, frame included.
    frmMain* Apri(int larghezza = 1280, int altezza = 1024, bool esterna = false)
    {
        // The window has no parent. Only cleanup() deletes it, through f_.
        auto* f = new frmMain;
        f->resize(larghezza, altezza);
        f->show();
        // The frame size is read after show(), once the window has its decorations. For example,
        // if the frame adds 16 px, an outer width of 1280 becomes a client width of 1264.
        if (esterna)
            f->resize(larghezza - (f->frameGeometry().width() - f->width()), altezza);
        // Carica() runs after the final resize, so the first question is laid out and its fonts
        // are chosen for that size.
        f->Carica();
        f_ = f;
        return f;
    }
    template <class W = QLabel> W* C(const QString& nome) const
    {
        // A missing name stops the whole run with qFatal instead of returning null. Callers can
        // therefore use the result without checking it.
        W* controllo = f_ ? f_->findChild<W*>(nome) : nullptr;
        if (!controllo)
            qFatal("control %s not found", qPrintable(nome));
        return controllo;
    }
    QString Testo(const QString& nome) const { return C(nome)->text(); }
    // A button's caption is read from a child label named after the button plus "_testo", not from
    // the button itself.
    QString TestoPulsante(const QString& nome) const { return C(nome + QStringLiteral("_testo"))->text(); }
    // The indices are 0-based, so lbRisposta_0 is answer A and index 2 is answer C.
    QLabel* Risposta(int i) const { return C(QStringLiteral("lbRisposta_%1").arg(i)); }
    QFrame* Box(int i) const { return C<QFrame>(QStringLiteral("picBoxRisposta_%1").arg(i)); }
    void Tasto(Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
    {
        // The key goes to the window itself, not to whichever child has the focus.
        QTest::keyClick(f_.data(), tasto, modificatori);
    }
    // Answers the question on screen right or wrong.
    void Rispondi(bool giusta)
    {
        // The correct letter is read from the question at the window's current position, so this
        // works with any order of presentation.
        const int32_t corretta = QuesitiTest->Item(f_->Posizione())->RispostaCorretta;
        // For a wrong answer, corretta % 2 + 1 gives 2 for 1, 1 for 2, 2 for 3 and 1 for 4. That
        // always differs from the correct letter and is always A or B, which every bank has.
        Tasto(TastoDi(giusta ? corretta : corretta % 2 + 1));
    }
    std::vector<std::string> Messaggi() const
    {
        // Only the texts are kept, in the order the fake platform showed the boxes, so a whole
        // sequence can be compared in one step.
        std::vector<std::string> testi;
        for (const auto& m : p_->messageBox.mostrati)
            testi.push_back(m.testo);
        return testi;
    }

private slots:
    void init()
    {
        cartella_ = std::make_unique<TempDir>();
        p_ = std::make_unique<fake::FakePiattaforma>();
        esiti_.clear();
        impostazioni_ = 0;
        // This replaces opening the settings window, which the quiz window does when it goes back,
        // with a counter.
        finestre::ImpostaMostraImpostazioni([this] { ++impostazioni_; });
        // Each outcome window is recorded and accepted as soon as it opens. Otherwise its modal
        // loop would block the slot waiting for a click.
        frmMessage::ImpostaAllaApertura([this](frmMessage& m) {
            esiti_.push_back({ m.RispostaCorretta, m.RispostaData, m.lbRiga1()->text(), m.Spiegazione });
            m.accept();
        });
    }

    void cleanup()
    {
        // The window is deleted and pending deferred deletions are processed before the hooks are
        // cleared and the test state is released. This way no window code runs against hooks or
        // globals that are already gone.
        delete f_.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        frmMessage::ImpostaAllaApertura(nullptr);
        finestre::ImpostaMostraImpostazioni(nullptr);
        // The temporary folder is removed last, after the platform and the test state that may
        // still refer to its files.
        RilasciaTest();
        p_.reset();
        cartella_.reset();
    }

    // The outcome window gets the question's explanation as shown, right or
    // wrong the answer; a question without one gets none.
    void spiegazioneNellEsito()
    {
        // Of three questions, the first and the third get explanations and the second gets none.
        auto quesiti = quiz::Semplici(3);
        quesiti[0].spiegazione = "Art. 77 &amp; 78<br>così";
        quesiti[2].spiegazione = "Vedi sopra";
        quiz::PreparaTest(*cartella_, quesiti);
        Apri();
        // The first answer is wrong on purpose, to show that the explanation appears on a wrong
        // answer too.
        Rispondi(false);
        Rispondi(true);
        Rispondi(true);
        QCOMPARE(esiti_.size(), size_t(3));
        // The explanation reaches the window decoded: "&amp;" becomes "&" and "<br>" becomes
        // "\r\n".
        QCOMPARE(esiti_[0].spiegazione, QStringLiteral("Art. 77 & 78\r\ncosì"));
        // A question without an explanation gives a null QString, not text.
        QCOMPARE(esiti_[1].spiegazione, QString());
        QCOMPARE(esiti_[2].spiegazione, QStringLiteral("Vedi sopra"));
    }

    void punteggioFineTestELog()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(10));
        Apri();
        QCOMPARE(f_->windowTitle(), QStringLiteral("Tessalio - 107 posti area C, posizione C1 - Concorsi ORV 2009"));
        // Before any answer the score has no percentage, so nothing is divided by zero.
        QCOMPARE(Testo("lbContaRisposte"), QStringLiteral("Risposte esatte: 0 su 0"));

        const bool giuste[] = { true, true, false, true, true, true, true, true, false, false };
        for (int n = 0; n < 10; ++n) {
            // After true, true, false the score is 2 of 3. The percentage is cut to 66, not
            // rounded to 67.
            if (n == 3)
                QCOMPARE(Testo("lbContaRisposte"), QStringLiteral("Risposte esatte: 2 su 3  (66%)"));
            Rispondi(giuste[n]);
        }

        // There is one outcome window per answer, and none for the final summary.
        QCOMPARE(esiti_.size(), size_t(10));
        QCOMPARE(esiti_[2].riga1, QStringLiteral("Risposta errata!"));
        QCOMPARE(esiti_[2].corretta, 3);
        QCOMPARE(esiti_[3].riga1, QStringLiteral("Risposta esatta!"));
        // The outcome windows go through the frmMessage hook, so the only message box is the final
        // summary.
        QCOMPARE(p_->messageBox.mostrati.size(), size_t(1));
        const auto& fine = p_->messageBox.mostrati.back();
        // With 7 right of 10 the summary gives 70%.
        QCOMPARE(fine.testo,
            std::string("  TEST COMPLETATO!\n\nSono stati indovinati 7 quesiti, pari al 70% delle 10 "
                        "domande totali."));
        QCOMPARE(fine.titolo, std::string("Tessalio"));
        QVERIFY(fine.icona == piattaforma::Icona::Avviso);

        // The summary closes the window, which releases the test and goes back.
        QVERIFY(f_->Chiusa());
        // Closing the window clears all three globals, so a later window starts from nothing.
        QVERIFY(!QuesitiTest && !Documento && !StatisticheBase);
        QCOMPARE(impostazioni_, 1);

        const std::string log = cartella_->Leggi("quiz_banca.log");
        std::string atteso;
        for (int n = 0; n < 10; ++n)
            atteso += "DOM:12/12/2026 21:49:52|" + std::to_string(n + 1) + "|" + (giuste[n] ? "1" : "0") + "\r\n";
        QCOMPARE(log, atteso);
    }

    void statisticheSuDiscoDopoUnBreveTest()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(3));
        cRecordSpec precedente;
        // Question 3 starts with a stored record of 3 views, 7 skipped and 2 right, so the panel
        // and the file can be checked against it.
        precedente.nVisualizzate = 3;
        precedente.nTralasciate = 7;
        precedente.nEsatte = 2;
        quiz::ScriviRecord(*cartella_, 3, precedente);
        Apri();
        // Question 1 has no record yet, so its panel shows zero views.
        QCOMPARE(Testo("lbnVisual"), QStringLiteral("0"));
        Rispondi(true);
        Rispondi(false);
        // The panel shows the record as it was before this presentation.
        QCOMPARE(Testo("lbnVisual"), QStringLiteral("3"));
        QCOMPARE(Testo("lbnEsatte"), QStringLiteral("2"));
        // Question 3 is marked by hand before it is answered right.
        QTest::mouseClick(C<QPushButton>("cmdAddRipetere"), Qt::LeftButton);
        Rispondi(true);
        QVERIFY(f_->Chiusa());

        const std::string atteso("\x01\0\0\0\0\0\0\0\x01\0\0\0\0\0\0\0\0\0\0\0" // right
                                 "\x01\0\0\0\0\0\0\0\0\0\0\0\x01\0\0\0\x02\0\0\0" // wrong: marked
                                 "\x04\0\0\0\x07\0\0\0\x03\0\0\0\0\0\0\0\x02\0\0\0", // marked by hand, then right
            60);
        QCOMPARE(cartella_->Leggi("quiz_banca.dat.rec"), atteso);
    }

    void rinviaIQuesiti2E5()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(6));
        Apri();
        // Holds each position presented, starting with the first.
        std::vector<int32_t> presentati { f_->Posizione() };
        auto passo = [&](bool rinvia) {
            if (rinvia)
                Tasto(Qt::Key_F3);
            else
                Rispondi(true);
            // After the last question the window closes, and its position is no longer recorded.
            if (!f_->Chiusa())
                presentati.push_back(f_->Posizione());
        };
        // While the button waits it shows pure green.
        QColor durante;
        // This one-shot timer samples the button colour 100 ms later. It only fires while the
        // event loop turns, which happens during the pause after F3.
        QTimer::singleShot(
            100, this, [&] { durante = C<QPushButton>("cmdRispDopo")->palette().color(QPalette::Button); });
        passo(false);
        passo(true);
        QCOMPARE(durante, QColor(0, 255, 0));
        // Once the pause is over, the button returns to its normal colour.
        QCOMPARE(C<QPushButton>("cmdRispDopo")->palette().color(QPalette::Button), QColor(255, 224, 192));
        passo(false);
        passo(false);
        passo(true);
        passo(false); // 6: wraps back to 2
        // Deferred questions count among those passed. So 4 right answers over 6 passed give "4 su
        // 6" at 66%.
        QCOMPARE(f_->Superati(), 6);
        QCOMPARE(Testo("lbContaRisposte"), QStringLiteral("Risposte esatte: 4 su 6  (66%)"));
        // Question 2 is back for its second showing. The panel shows its record as it was before
        // this showing, so 1 view.
        QCOMPARE(Testo("lbnVisual"), QStringLiteral("1"));
        passo(false);
        passo(false);
        // The deferred questions come back in the order they were deferred: 2, then 5.
        QCOMPARE(presentati, (std::vector<int32_t> { 1, 2, 3, 4, 5, 6, 2, 5 }));
        for (int32_t codice = 1; codice <= 6; ++codice)
            QCOMPARE(quiz::Record(*cartella_, codice).nVisualizzate, codice == 2 || codice == 5 ? 2 : 1);
        QVERIFY(f_->Chiusa());
    }

    void rinviaLUnicoQuesitoRimasto()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(2));
        Apri();
        Rispondi(true);
        // With question 1 answered, question 2 is the only one left. Each F3 brings it straight
        // back instead of ending the test.
        Tasto(Qt::Key_F3);
        Tasto(Qt::Key_F3);
        QCOMPARE(f_->Posizione(), 2);
        QVERIFY(f_->InAttesa());
        // The first showing plus two returns after F3 make 3 views. The panel shows 2, the count
        // from before the current showing.
        QCOMPARE(quiz::Record(*cartella_, 2).nVisualizzate, 3);
        QCOMPARE(Testo("lbnVisual"), QStringLiteral("2"));
    }

    void tastiModificatori_data()
    {
        QTest::addColumn<int>("tasto");
        QTest::addColumn<int>("modificatori");
        // In this column, 0 means the key did nothing: nothing was recorded and the position stays
        // on question 1.
        QTest::addColumn<int>("rispostaData"); // -1: deferred
        QTest::newRow("A") << int(Qt::Key_A) << int(Qt::NoModifier) << 1;
        // A letter key with Shift still answers.
        QTest::newRow("Shift+A") << int(Qt::Key_A) << int(Qt::ShiftModifier) << 1;
        QTest::newRow("Shift+C") << int(Qt::Key_C) << int(Qt::ShiftModifier) << 3;
        QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << -1;
        // F3 defers only without modifiers. With Shift, Ctrl or Alt it is ignored.
        QTest::newRow("Shift+F3") << int(Qt::Key_F3) << int(Qt::ShiftModifier) << 0;
        QTest::newRow("Ctrl+F3") << int(Qt::Key_F3) << int(Qt::ControlModifier) << 0;
        QTest::newRow("Alt+F3") << int(Qt::Key_F3) << int(Qt::AltModifier) << 0;
        // F is not one of the letters of a bank with three answers, so it is ignored.
        QTest::newRow("F") << int(Qt::Key_F) << int(Qt::NoModifier) << 0;
    }
    void tastiModificatori()
    {
        QFETCH(int, tasto);
        QFETCH(int, modificatori);
        QFETCH(int, rispostaData);
        quiz::PreparaTest(*cartella_, quiz::Semplici(3));
        Apri();
        // Keys reach the window first even when a button has the focus.
        C<QPushButton>("cmdSalva")->setFocus();
        // The key is sent to the widget that holds the focus. This checks that the window handles
        // it before the button does.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : f_.data(),
            static_cast<Qt::Key>(tasto), Qt::KeyboardModifiers(modificatori));
        const auto primo = QuesitiTest->Item(1);
        if (rispostaData < 0) {
            // F3 records no answer but moves on to question 2.
            QCOMPARE(primo->RispostaData, 0);
            QCOMPARE(f_->Posizione(), 2);
        } else {
            QCOMPARE(primo->RispostaData, rispostaData);
            QCOMPARE(f_->Posizione(), rispostaData == 0 ? 1 : 2);
        }
        // The save button was not pressed, so no file dialog was opened.
        QVERIFY(p_->fileDialog.titoli.empty()); // the focused button was not pressed
    }

    void banchiDa3A5Risposte_data()
    {
        QTest::addColumn<int>("numRisposte");
        QTest::addColumn<int>("altezza"); // twips
        QTest::addColumn<int>("sopraBox2"); // twips
        QTest::addColumn<int>("sopraUltimo"); // twips, last box shown
        // With 3 or 4 answers the step between box tops is 1365 twips, and with 5 it is 1305. So
        // the last top is 2850 + 2·1365 = 5580, 2850 + 3·1365 = 6945 and 2850 + 4·1305 = 8070.
        QTest::newRow("3 risposte") << 3 << 1335 << 4215 << 5580;
        QTest::newRow("4 risposte") << 4 << 1335 << 4215 << 6945;
        QTest::newRow("5 risposte") << 5 << 1275 << 4155 << 8070;
    }
    void banchiDa3A5Risposte()
    {
        QFETCH(int, numRisposte);
        QFETCH(int, altezza);
        QFETCH(int, sopraBox2);
        QFETCH(int, sopraUltimo);
        // The bank's number of answers is passed here as well as each question's.
        quiz::PreparaTest(*cartella_, quiz::Semplici(2, numRisposte), numRisposte);
        Apri(1280, 1024);
        for (int i = 0; i < 5; ++i) {
            // All five boxes exist, but only the first numRisposte are visible. Even so, every box
            // gets the same height, position and width.
            QCOMPARE(Box(i)->isVisible(), i < numRisposte);
            QCOMPARE(ATwips(Box(i)->height()), altezza);
            QCOMPARE(ATwips(Box(i)->x()), 2700);
            QCOMPARE(ATwips(Box(i)->width()), 15900);
        }
        QCOMPARE(ATwips(Box(0)->y()), 2850);
        QCOMPARE(ATwips(Box(1)->y()), sopraBox2);
        QCOMPARE(ATwips(Box(numRisposte - 1)->y()), sopraUltimo);
        QCOMPARE(ATwips(C("lbQuesito")->x()), 2400);
        QCOMPARE(ATwips(C("lbQuesito")->width()), 16500);
        // The side strip runs past the box's top and bottom.
        QCOMPARE(ATwips(C<QFrame>("picRispSide_0")->height()), altezza + 60);

        // Keys of the missing letters do nothing.
        if (numRisposte < 5) {
            // E, and D when there are only 3 answers, belong to missing letters. Neither records
            // an answer nor moves on.
            Tasto(Qt::Key_E);
            if (numRisposte < 4)
                Tasto(Qt::Key_D);
            QCOMPARE(f_->Posizione(), 1);
            QCOMPARE(QuesitiTest->Item(1)->RispostaData, 0);
        }
        Tasto(TastoDi(numRisposte));
        QCOMPARE(QuesitiTest->Item(1)->RispostaData, numRisposte);
        QCOMPARE(f_->Posizione(), 2);

        // A resize keeps the shared height.
        f_->resize(1000, 800);
        // After the resize, box height stays the same for every box, while box width follows the
        // new window width (here 15000 − 3300 twips).
        QCOMPARE(ATwips(Box(4)->height()), altezza);
        QCOMPARE(ATwips(Box(0)->width()), 15000 - 3300);
    }

    void fontDelQuesito_data()
    {
        QTest::addColumn<int>("lunghezza");
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<int>("punti");
        // The font size depends on the question's length and the window's width. At 1280 px it is
        // 12 pt up to 300 characters, 11 pt from 301, 10 pt at 600 and 9 pt at 721.
        QTest::newRow("250 largo") << 250 << 1280 << 12;
        QTest::newRow("300 largo") << 300 << 1280 << 12;
        QTest::newRow("301 largo") << 301 << 1280 << 11;
        QTest::newRow("600 largo") << 600 << 1280 << 10;
        QTest::newRow("721 largo") << 721 << 1280 << 9;
        // A narrower window lowers the size even for a short question: 250 characters at 1100 px
        // give 10 pt.
        QTest::newRow("250 1100") << 250 << 1100 << 10;
        QTest::newRow("400 stretto") << 400 << 800 << 9;
        QTest::newRow("750 stretto") << 750 << 800 << 8;
    }
    void fontDelQuesito()
    {
        QFETCH(int, lunghezza);
        QFETCH(int, larghezza);
        QFETCH(int, punti);
        auto quesiti = quiz::Semplici(1);
        // The text is lunghezza characters long, all 'x' except a final '?'.
        quesiti[0].testo = std::string(static_cast<size_t>(lunghezza - 1), 'x') + "?";
        quiz::PreparaTest(*cartella_, quesiti);
        // The outer width is used here, frame included, so the width in each row is the whole
        // window's.
        Apri(larghezza, 768, true);
        // The length the window measured matches the number of characters written.
        QCOMPARE(f_->LunghezzaTesto(), lunghezza);
        QCOMPARE(C("lbQuesito")->font().pointSize(), punti);
    }

    void fontDelleRisposte_data()
    {
        QTest::addColumn<int>("lunga");
        QTest::addColumn<int>("larghezza");
        QTest::addColumn<int>("punti");
        // One long answer sets the size for all of them. Up to 200 characters it is 11 pt wide or
        // 10 pt narrow, and at 201 characters it is 9 pt or 8 pt.
        QTest::newRow("corte, largo") << 200 << 1280 << 11;
        QTest::newRow("corte, stretto") << 200 << 1000 << 10;
        QTest::newRow("201, largo") << 201 << 1001 << 9;
        QTest::newRow("201, stretto") << 201 << 800 << 8;
    }
    void fontDelleRisposte()
    {
        QFETCH(int, lunga);
        QFETCH(int, larghezza);
        QFETCH(int, punti);
        auto quesiti = quiz::Semplici(1);
        // Only the third answer varies in length. The first two stay short, to show that the
        // longest answer decides.
        quesiti[0].risposte = { "breve", "breve", std::string(static_cast<size_t>(lunga), 'r') };
        quiz::PreparaTest(*cartella_, quesiti);
        Apri(larghezza, 768, true);
        // Hidden and empty labels share the smallest size too.
        for (int i = 0; i < 5; ++i)
            QCOMPARE(Risposta(i)->font().pointSize(), punti);
    }

    void intestazioneEDifficolta_data()
    {
        QTest::addColumn<int>("difficolta");
        QTest::addColumn<QString>("parola");
        QTest::addColumn<QColor>("colore");
        // Each difficulty has its word and colour.
        QTest::newRow("facile") << 1 << "facile" << QColor(0, 192, 0);
        QTest::newRow("media") << 2 << "media" << QColor(192, 192, 0);
        QTest::newRow("difficile") << 3 << "difficile" << QColor(192, 0, 0);
        // Difficulty 0 gives no word and keeps the green left by question 1.
        QTest::newRow("nessuna") << 0 << "" << QColor(0, 192, 0);
    }
    void intestazioneEDifficolta()
    {
        QFETCH(int, difficolta);
        QFETCH(QString, parola);
        QFETCH(QColor, colore);
        auto quesiti = quiz::Semplici(2);
        // Question 1 has difficulty 1, so its green is the colour that stays when question 2 has
        // none.
        quesiti[0].difficolta = 1;
        quesiti[1].difficolta = difficolta;
        quesiti[1].argomento = 2;
        quiz::PreparaTest(*cartella_, quesiti);
        Apri();
        Rispondi(true);
        // Question 2 shows code 102. Its argomento value 2 is shown below as "Contabilità di
        // Stato".
        QCOMPARE(Testo("lbNumero"), QStringLiteral("Quesito n.2 su 2 totali - (codice 102)"));
        QCOMPARE(Testo("lbDifficolta"), parola);
        // Without a difficulty the colour of the previous question stays.
        QCOMPARE(C("lbDifficolta")->palette().color(QPalette::WindowText), colore);
        QCOMPARE(Testo("lbArgomento"), QStringLiteral("Contabilità di Stato"));
    }

    void testiComeSono()
    {
        auto quesiti = quiz::Semplici(1);
        quesiti[0].testo = "Chi firma per Rossi & Bianchi s.n.c.? <b>Nessuno</b>";
        quesiti[0].risposte = { "Rossi & Bianchi", "Il socio &amp; l'amministratore" };
        quiz::PreparaTest(*cartella_, quesiti);
        Apri();
        // The question text keeps its "&" and its tags exactly as written.
        QCOMPARE(Testo("lbQuesito"), QStringLiteral("Chi firma per Rossi & Bianchi s.n.c.? <b>Nessuno</b>"));
        QCOMPARE(Testo("lbRisposta_0"), QStringLiteral("Rossi & Bianchi"));
        // In an answer, "&amp;" is decoded to "&".
        QCOMPARE(Testo("lbRisposta_1"), QStringLiteral("Il socio & l'amministratore"));
        for (const char* nome : { "lbQuesito", "lbRisposta_0", "lbRisposta_1" })
            QCOMPARE(C(nome)->textFormat(), Qt::PlainText);
    }

    void contrassegnoErrata()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(3));
        Apri();
        auto* pulsante = C<QPushButton>("cmdAddRipetere");
        const QString marca = QStringLiteral("Clicca qui per contrassegnare questo quesito come \"ERRATO\"");
        QCOMPARE(TestoPulsante("cmdAddRipetere"), marca);
        QCOMPARE(Testo("lbDaRipetere"), QString());
        // Unmarked, the button is tall and sits at the top. Once marked, it moves down to 750 and
        // shrinks to 795 twips, making room for the notice label.
        QCOMPARE(ATwips(pulsante->y()), 30);
        QCOMPARE(ATwips(pulsante->height()), 1515);

        QTest::mouseClick(pulsante, Qt::LeftButton);
        // Marking writes 2 into the question's last-outcome field at once. Unmarking writes 1.
        QCOMPARE(quiz::Record(*cartella_, 1).bnUltimoEsito, 2);
        QCOMPARE(Testo("lbDaRipetere"), QStringLiteral("Questa domanda è contrassegnata come \"ERRATA\"."));
        QCOMPARE(TestoPulsante("cmdAddRipetere"), QStringLiteral("Clicca qui per rimuoverla dalla lista"));
        QCOMPARE(ATwips(pulsante->y()), 750);
        QCOMPARE(ATwips(pulsante->height()), 795);

        QTest::mouseClick(pulsante, Qt::LeftButton);
        QCOMPARE(quiz::Record(*cartella_, 1).bnUltimoEsito, 1);
        QCOMPARE(TestoPulsante("cmdAddRipetere"), marca);
        QCOMPARE(Testo("lbDaRipetere"), QString());

        // Marked, then answered right: stays marked.
        QTest::mouseClick(pulsante, Qt::LeftButton);
        // A right answer to a marked question counts as right, but the mark stays at 2.
        Rispondi(true);
        QCOMPARE(quiz::Record(*cartella_, 1).bnUltimoEsito, 2);
        QCOMPARE(quiz::Record(*cartella_, 1).nEsatte, 1);
        QCOMPARE(Testo("lbDaRipetere"), QString()); // question 2 is not marked

        // Unmarked, answered wrong: marked again, one more wrong answer.
        QTest::mouseClick(pulsante, Qt::LeftButton);
        // Clicking twice marks question 2 and then unmarks it, leaving 1.
        QTest::mouseClick(pulsante, Qt::LeftButton);
        QCOMPARE(quiz::Record(*cartella_, 2).bnUltimoEsito, 1);
        Rispondi(false);
        // A wrong answer marks the question again and adds one wrong answer, with no separate view
        // added.
        QCOMPARE(quiz::Record(*cartella_, 2).bnUltimoEsito, 2);
        QCOMPARE(quiz::Record(*cartella_, 2).nSbagliate, 1);
        QCOMPARE(quiz::Record(*cartella_, 2).nVisualizzate, 1);
    }

    void contoAllaRovescia()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(3));
        // A one-minute limit is set before the window opens, because the window reads it at load
        // time.
        TestCorrente.Minuti = 1;
        Apri();
        QVERIFY(f_->timCountDown()->isActive());
        QCOMPARE(f_->timCountDown()->interval(), 1000);
        QVERIFY(C("lbTempo")->isVisible());
        // Integer division by 15 makes positions in the same 15-twip step compare equal.
        QCOMPARE(ATwips(C("lbHdrTempo")->y()) / 15, 3490 / 15);
        QCOMPARE(ATwips(C("lbTempo")->y()) / 15, 3700 / 15);
        QCOMPARE(Testo("lbTempo"), QStringLiteral("00:01:00"));
        // The slot calls the tick directly instead of waiting on the timer. 59 ticks take 00:01:00
        // down to 00:00:01 without any message.
        for (int s = 0; s < 59; ++s)
            f_->timCountDown_Timer();
        QCOMPARE(Testo("lbTempo"), QStringLiteral("00:00:01"));
        QVERIFY(p_->messageBox.mostrati.empty());
        // The 60th tick reaches zero, stops the timer and shows a single "time up" message.
        f_->timCountDown_Timer();
        QCOMPARE(Testo("lbTempo"), QStringLiteral("00:00:00"));
        QVERIFY(!f_->timCountDown()->isActive());
        QCOMPARE(Messaggi(), std::vector<std::string> { "\n!!! TEMPO SCADUTO !!!\n \n" });
        QCOMPARE(p_->messageBox.mostrati[0].titolo, std::string("Attenzione!"));
        QVERIFY(p_->messageBox.mostrati[0].icona == piattaforma::Icona::Errore);

        // The test goes on without a limit.
        Rispondi(true);
        QCOMPARE(f_->Posizione(), 2);
        QCOMPARE(Testo("lbTempo"), QStringLiteral("00:00:00"));
        QCOMPARE(p_->messageBox.mostrati.size(), size_t(1));
    }

    void limitiDiTempo_data()
    {
        QTest::addColumn<int>("ore");
        QTest::addColumn<int>("minuti");
        QTest::addColumn<QString>("iniziale"); // empty: no clock
        QTest::addColumn<QString>("dopoUnSecondo");
        QTest::newRow("nessun limite") << 0 << 0 << ""
                                       << "";
        // A negative hour or minute is shown as it is at first. After one tick the clock continues
        // from 00:59:59.
        QTest::newRow("-1 ora") << -1 << 0 << "-01:00:00"
                                << "00:59:59";
        QTest::newRow("-5 minuti") << 0 << -5 << "00:-05:00"
                                   << "00:59:59";
        QTest::newRow("1 ora 5 minuti") << 1 << 5 << "01:05:00"
                                        << "01:04:59";
        QTest::newRow("2 ore") << 2 << 0 << "02:00:00"
                               << "01:59:59";
        // The same happens with the smallest int32_t as the hour.
        QTest::newRow("ore enormi") << -2147483647 - 1 << 0 << "-2147483648:00:00"
                                    << "00:59:59";
    }
    void limitiDiTempo()
    {
        QFETCH(int, ore);
        QFETCH(int, minuti);
        QFETCH(QString, iniziale);
        QFETCH(QString, dopoUnSecondo);
        quiz::PreparaTest(*cartella_, quiz::Semplici(1));
        TestCorrente.Ore = ore;
        TestCorrente.Minuti = minuti;
        Apri();
        // An empty starting string marks the row with no limit. There the clock, its header and
        // the timer all stay off.
        if (iniziale.isEmpty()) {
            QVERIFY(!C("lbTempo")->isVisible());
            QVERIFY(!C("lbHdrTempo")->isVisible());
            QVERIFY(!f_->timCountDown()->isActive());
            return;
        }
        QVERIFY(f_->timCountDown()->isActive());
        QCOMPARE(Testo("lbTempo"), iniziale);
        f_->timCountDown_Timer();
        QCOMPARE(Testo("lbTempo"), dopoUnSecondo);
        QVERIFY(p_->messageBox.mostrati.empty());
    }

    void ripresaAllaPosizione7()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(10));
        // Questions 1–6 are stored as answered: the first four with their correct letter and the
        // other two with letter 4.
        for (int32_t n = 1; n <= 6; ++n) // four right, two wrong
            QuesitiTest->Item(n)->RispostaData = n <= 4 ? QuesitiTest->Item(n)->RispostaCorretta : 4;
        // The resume point and the right-answer count are set before Apri(), because the window
        // reads them when it loads.
        TestCorrente.QuesitoRipresa = 6;
        TestCorrente.RisposteEsatte = 4;
        Apri();
        // The window resumes at the question after the resume point.
        QCOMPARE(f_->Posizione(), 7);
        QCOMPARE(f_->NumEsatte(), 4);
        // Only the question shown on resume gets a view.
        QCOMPARE(quiz::Record(*cartella_, 7).nVisualizzate, 1);
        QCOMPARE(Testo("lbContaRisposte"), QStringLiteral("Risposte esatte: 4 su 6  (66%)"));
        QCOMPARE(Testo("lbNumero"), QStringLiteral("Quesito n.7 su 10 totali - (codice 107)"));
    }

    void ripresaDaUnaSessioneGuasta_data()
    {
        QTest::addColumn<int>("ripresa");
        QTest::addColumn<int>("posizione");
        // A resume point past the end, before the start, or on the last question all restart at
        // position 1, with the window waiting for an answer.
        QTest::newRow("oltre la fine") << 50 << 1;
        QTest::newRow("prima dell'inizio") << -7 << 1;
        QTest::newRow("sull'ultimo") << 3 << 1;
    }
    void ripresaDaUnaSessioneGuasta()
    {
        QFETCH(int, ripresa);
        QFETCH(int, posizione);
        quiz::PreparaTest(*cartella_, quiz::Semplici(3));
        TestCorrente.QuesitoRipresa = ripresa;
        Apri();
        QCOMPARE(f_->Posizione(), posizione);
        QVERIFY(f_->InAttesa());
    }

    void punteggioDaUnaSessioneGuasta_data()
    {
        QTest::addColumn<int>("ripresa");
        QTest::addColumn<int>("esatteDichiarate");
        QTest::addColumn<QList<int>>("giuste"); // positions already answered right
        QTest::addColumn<int>("posizione");
        QTest::addColumn<QString>("punteggio");
        QTest::newRow("past the end, too many right")
            << 50 << 50 << QList<int> { 1 } << 2 << "Risposte esatte: 1 su 3  (33%)";
        QTest::newRow("at the start, later ones right")
            << 0 << 2 << QList<int> { 2, 3 } << 1 << "Risposte esatte: 0 su 0";
    }
    void punteggioDaUnaSessioneGuasta()
    {
        QFETCH(int, ripresa);
        QFETCH(int, esatteDichiarate);
        QFETCH(QList<int>, giuste);
        QFETCH(int, posizione);
        QFETCH(QString, punteggio);
        quiz::PreparaTest(*cartella_, quiz::Semplici(3));
        for (int n : giuste)
            QuesitiTest->Item(n)->RispostaData = QuesitiTest->Item(n)->RispostaCorretta;
        TestCorrente.QuesitoRipresa = ripresa;
        TestCorrente.RisposteEsatte = esatteDichiarate;
        Apri();
        QCOMPARE(f_->Posizione(), posizione);
        QCOMPARE(Testo("lbContaRisposte"), punteggio);

        // The loop stops after 5 answers. A window that never closes then fails the check below
        // instead of looping forever.
        for (int volte = 0; volte < 5 && !f_->Chiusa(); ++volte)
            Rispondi(true);
        QVERIFY(f_->Chiusa());
        // In both rows the summary ends at 3 right of 3, counting the questions stored as right.
        QCOMPARE(Messaggi().back(),
            std::string("  TEST COMPLETATO!\n\nSono stati indovinati 3 quesiti, pari al 100% delle 3 domande totali."));
    }

    void testVuotoOGiaFinito_data()
    {
        QTest::addColumn<int>("quesiti");
        QTest::addColumn<QString>("riepilogo");
        QTest::newRow("vuoto") << 0 << "Sono stati indovinati 0 quesiti, pari al 0% delle 0 domande totali.";
        QTest::newRow("tutto risposto") << 2 << "Sono stati indovinati 0 quesiti, pari al 0% delle 2 domande totali.";
    }
    void testVuotoOGiaFinito()
    {
        // Only a damaged session or a failed build can bring these: the window
        // reports the end at once and goes back, without dividing by zero.
        QFETCH(int, quesiti);
        QFETCH(QString, riepilogo);
        quiz::PreparaTest(*cartella_, quiz::Semplici(quesiti));
        // Every question is stored as already answered, so nothing is left to present.
        for (const auto& q : *QuesitiTest)
            q->RispostaData = 1;
        Apri();
        // The window reports the end at once. It closes and goes back to settings a single time.
        QVERIFY(f_->Chiusa());
        QCOMPARE(Messaggi(), std::vector<std::string> { "  TEST COMPLETATO!\n\n" + riepilogo.toStdString() });
        QCOMPARE(impostazioni_, 1);
    }

    void quesitoAnnullato()
    {
        auto quesiti = quiz::Semplici(2);
        // Difficulty 9 marks the question as cancelled. Its notice names the correct letter, which
        // is C for corretta 3.
        quesiti[0].difficolta = 9;
        quesiti[0].corretta = 3;
        quiz::PreparaTest(*cartella_, quesiti);
        Apri();
        const std::string avviso
            = "Il quesito attualmente visualizzato è stato ufficialmente annullato.\n"
              "Esso NON verrà proposto in sede d'esame, e quindi NON è necessario memorizzarlo.\n\n"
              "In questo test la risposta esatta è la lettera  --C--";
        QCOMPARE(Messaggi(), std::vector<std::string> { avviso });
        QCOMPARE(p_->messageBox.mostrati[0].titolo, std::string("Quesito annullato"));
        QVERIFY(p_->messageBox.mostrati[0].icona == piattaforma::Icona::Informazione);
        // A cancelled question shows no difficulty word.
        QCOMPARE(Testo("lbDifficolta"), QString());

        // Every presentation shows it again; its answer counts like any other.
        Tasto(Qt::Key_F3);
        Rispondi(true);
        QCOMPARE(f_->Posizione(), 1);
        QCOMPARE(p_->messageBox.mostrati.size(), size_t(2));
        Tasto(Qt::Key_C);
        // The cancelled question's right answer is counted like any other. Over its two views it
        // has 1 right.
        QCOMPARE(quiz::Record(*cartella_, 1).nEsatte, 1);
        QCOMPARE(quiz::Record(*cartella_, 1).nVisualizzate, 2);
        QCOMPARE(p_->messageBox.mostrati.back().testo,
            std::string("  TEST COMPLETATO!\n\nSono stati indovinati 2 quesiti, pari al 100% delle 2 domande "
                        "totali."));
    }

    void clicSuUnaRisposta_data()
    {
        QTest::addColumn<QString>("controllo");
        // A click on any part of answer C answers C: the letter, the text, the box or the strip.
        QTest::newRow("lettera") << "lbLetter_2";
        QTest::newRow("testo") << "lbRisposta_2";
        QTest::newRow("box") << "picBoxRisposta_2";
        QTest::newRow("striscia") << "picRispSide_2";
    }
    void clicSuUnaRisposta()
    {
        QFETCH(QString, controllo);
        quiz::PreparaTest(*cartella_, quiz::Semplici(2));
        Apri();
        auto* bersaglio = C<QWidget>(controllo);
        // A point of the strip inside the box: its left part is outside.
        const QPoint punto
            = controllo == "picRispSide_2" ? QPoint(bersaglio->width() - 5, 20) : bersaglio->rect().center();
        QTest::mouseClick(bersaglio, Qt::LeftButton, Qt::NoModifier, punto);
        QCOMPARE(QuesitiTest->Item(1)->RispostaData, 3);
        QCOMPARE(esiti_.size(), size_t(1));
        // The outcome window records the letter that was clicked.
        QCOMPARE(esiti_[0].data, 3);
        QCOMPARE(f_->Posizione(), 2);
    }

    void sorveglianzaDelPuntatore()
    {
        auto quesiti = quiz::Semplici(2);
        // The correct answer is D, so its box (index 3) is the one the reveal button lights up.
        quesiti[0].corretta = 4;
        quiz::PreparaTest(*cartella_, quesiti);
        Apri();
        QVERIFY(f_->timUI()->isActive());
        // A 40 ms timer watches the pointer. The slot calls its tick directly after moving the
        // pointer.
        QCOMPARE(f_->timUI()->interval(), 40);
        auto stati = [&] {
            QString s;
            for (int i = 0; i < 5; ++i)
                s += QString::number(f_->StatoColore(i));
            return s;
        };

        auto* rivela = C<QPushButton>("cmdRispostaCorretta");
        const QPoint suRivela = rivela->mapTo(f_.data(), rivela->rect().center());
        QCursor::setPos(f_->mapToGlobal(suRivela));
        // Where the pointer cannot be placed, for example on some display servers, nothing below
        // could be checked.
        if (f_->mapFromGlobal(QCursor::pos()) != suRivela)
            QSKIP("this platform cannot place the pointer");
        f_->timUI_Timer();
        // With the pointer on the reveal button, box D goes to state 2: red letter and cyan strip.
        QCOMPARE(stati(), QStringLiteral("00020"));
        QCOMPARE(C("lbLetter_3")->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QCOMPARE(C<QFrame>("picRispSide_3")->palette().color(QPalette::Window), QColor(96, 255, 255));

        // The button's edges count as inside.
        const QPoint bordo = rivela->mapTo(f_.data(), QPoint(0, 0)) + QPoint(rivela->width(), rivela->height());
        f_->VerificaPuntatore(bordo);
        QCOMPARE(stati(), QStringLiteral("00020"));
        f_->VerificaPuntatore(bordo + QPoint(1, 0));
        QCOMPARE(stati(), QStringLiteral("00000"));

        const QPoint suBox1 = Box(1)->geometry().center();
        QCursor::setPos(f_->mapToGlobal(suBox1));
        f_->timUI_Timer();
        // Pointing at box B gives state 1: green strip and white letter.
        QCOMPARE(stati(), QStringLiteral("01000"));
        QCOMPARE(C<QFrame>("picRispSide_1")->palette().color(QPalette::Window), QColor(0, 255, 0));
        QCOMPARE(C("lbLetter_1")->palette().color(QPalette::WindowText), QColor(255, 255, 255));

        // A still pointer changes no colour, so nothing repaints.
        ContaTavolozze conta;
        for (QWidget* w : f_->findChildren<QWidget*>())
            w->installEventFilter(&conta);
        f_->timUI_Timer();
        f_->timUI_Timer();
        // Two more ticks with the pointer still produce no palette change on any child widget.
        QCOMPARE(conta.cambi, 0);
        for (QWidget* w : f_->findChildren<QWidget*>())
            w->removeEventFilter(&conta);

        // An answer stops the watch and highlights the chosen box.
        f_->timUI()->stop();
        // The timer is restarted so that its state after the answer can be seen.
        f_->timUI()->start();
        QTest::keyClick(f_.data(), Qt::Key_B);
        QVERIFY(f_->timUI()->isActive()); // the next question waits
    }

    // A question with fewer answers than the bank shows only its own, and the
    // key of a missing letter does nothing.
    void quesitoConMenoRisposte()
    {
        auto quesiti = quiz::Semplici(2, 5);
        // Question 1 has only 2 answers of its own, in a bank with 5.
        quesiti[0].proprie = 2;
        quesiti[0].corretta = 2;
        quiz::PreparaTest(*cartella_, quesiti, 5);
        Apri(1280, 1024);
        QCOMPARE(f_->Posizione(), 1);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(Box(i)->isVisible(), i < 2);
        Tasto(Qt::Key_C);
        Tasto(Qt::Key_E);
        QVERIFY(f_->InAttesa());
        QCOMPARE(QuesitiTest->Item(1)->RispostaData, 0);
        // The ignored keys add neither a right nor a wrong answer to the record.
        QCOMPARE(quiz::Record(*cartella_, 1).nEsatte + quiz::Record(*cartella_, 1).nSbagliate, 0);
        Tasto(Qt::Key_B);
        QCOMPARE(QuesitiTest->Item(1)->RispostaData, 2);
        QCOMPARE(quiz::Record(*cartella_, 1).nEsatte, 1);
    }

    void rivelaConUnClic()
    {
        auto quesiti = quiz::Semplici(1);
        quesiti[0].corretta = 2;
        quiz::PreparaTest(*cartella_, quesiti);
        Apri();
        QTest::mouseClick(C<QPushButton>("cmdRispostaCorretta"), Qt::LeftButton);
        // The reveal message names the correct letter, B for corretta 2.
        QCOMPARE(Messaggi(), std::vector<std::string> { "La risposta corretta per questa domanda è la 'B'." });
        QCOMPARE(p_->messageBox.mostrati[0].titolo, std::string("Tessalio"));
        // Revealing records no answer and changes no count, and the question keeps waiting.
        QCOMPARE(QuesitiTest->Item(1)->RispostaData, 0);
        QCOMPARE(quiz::Record(*cartella_, 1).nEsatte + quiz::Record(*cartella_, 1).nSbagliate, 0);
        QVERIFY(f_->InAttesa());
    }

    void registraSessione()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(4));
        Apri();
        Rispondi(true);
        auto* salva = C<QPushButton>("cmdSalva");
        // No name is queued, so the dialog returns nothing and nothing is saved. Its title is
        // still recorded.
        QTest::mouseClick(salva, Qt::LeftButton); // cancelled
        const std::string percorso = cartella_->File("mio test.test");
        p_->fileDialog.nomi.push_back(percorso);
        QTest::mouseClick(salva, Qt::LeftButton);
        QCOMPARE(p_->fileDialog.titoli, (std::vector<std::string> { "Registra sessione", "Registra sessione" }));
        const std::string sessione = cartella_->Leggi("mio test.test");
        // The saved file starts with kFirmaSessione followed by CRLF.
        QVERIFY(sessione.rfind(std::string(kFirmaSessione) + "\r\n", 0) == 0);
        QVERIFY(sessione.find("\r\n2\r\n1;2;3;4;\r\n1000\r\n") != std::string::npos);
        QVERIFY(p_->messageBox.mostrati.empty());
        // Saving shows no message and does not move on: question 2 still waits.
        QVERIFY(f_->InAttesa());
        QCOMPARE(f_->Posizione(), 2);

        // A name typed without extension gets ".test", so "Carica un test in sospeso" lists it;
        // one with an extension, or a hidden name's leading dot aside, stays as typed.
        p_->fileDialog.nomi.push_back(cartella_->File("mio_test"));
        QTest::mouseClick(salva, Qt::LeftButton);
        // Only the name with ".test" added is written. The name as typed does not exist.
        QVERIFY(!QFileInfo::exists(QString::fromStdString(cartella_->File("mio_test"))));
        QCOMPARE(cartella_->Leggi("mio_test.test"), sessione);
        // Only a dot in the last path part counts as an extension, and a leading dot does not
        // count.
        QCOMPARE(NomeFileSessione("/a/b.c/mio"), std::string("/a/b.c/mio.test"));
        QCOMPARE(NomeFileSessione("/a/.mio"), std::string("/a/.mio.test"));
        QCOMPARE(NomeFileSessione("/a/mio.sessione"), std::string("/a/mio.sessione"));
        // The name with ".test" added is there already: replaced only when the user says so.
        cartella_->Scrivi("mio_test.test", "da tenere");
        p_->fileDialog.nomi.push_back(cartella_->File("mio_test"));
        QTest::mouseClick(salva, Qt::LeftButton);
        // The name with ".test" added already exists, so the user is asked first. With no reply
        // queued, the file is left as it was.
        QCOMPARE(p_->messageBox.mostrati.size(), size_t(1));
        QCOMPARE(cartella_->Leggi("mio_test.test"), std::string("da tenere"));
        // A queued "Yes" reply makes the next save replace the file.
        p_->messageBox.risposte.push_back(piattaforma::Risposta::Si);
        p_->fileDialog.nomi.push_back(cartella_->File("mio_test"));
        QTest::mouseClick(salva, Qt::LeftButton);
        QCOMPARE(cartella_->Leggi("mio_test.test"), sessione);
    }

    void senzaFileDiStatistiche()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(2));
        // A closed base reads zeros and drops writes. The window still runs, and its score comes
        // from the answers given.
        StatisticheBase = std::make_shared<cRecordBase>(); // closed: reads zeros, drops writes
        Apri();
        QCOMPARE(Testo("lbnVisual"), QStringLiteral("0"));
        QTest::mouseClick(C<QPushButton>("cmdAddRipetere"), Qt::LeftButton);
        // The click cannot store the mark, so no notice appears.
        QCOMPARE(Testo("lbDaRipetere"), QString());
        Rispondi(false);
        // The panel reads its counts back from the base, so the wrong answer is not seen there.
        QCOMPARE(Testo("lbnErrate"), QStringLiteral("0"));
        Rispondi(true);
        QVERIFY(f_->Chiusa());
        QCOMPARE(p_->messageBox.mostrati.back().testo,
            std::string("  TEST COMPLETATO!\n\nSono stati indovinati 1 quesiti, pari al 50% delle 2 domande "
                        "totali."));
    }

    void contatoriAlLimite()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(1));
        cRecordSpec pieno;
        // Every counter starts at the largest int32_t.
        pieno.nVisualizzate = pieno.nEsatte = pieno.nSbagliate = 2147483647;
        quiz::ScriviRecord(*cartella_, 1, pieno);
        Apri();
        Rispondi(true);
        const cRecordSpec r = quiz::Record(*cartella_, 1);
        // One more view and one more right answer leave the counters at the largest value instead
        // of wrapping them to negative numbers.
        QCOMPARE(r.nVisualizzate, 2147483647);
        QCOMPARE(r.nEsatte, 2147483647);
    }

    void chiusuraAMetaTest()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(5));
        Apri();
        Rispondi(false);
        // Closing mid-test does the same as finishing: it clears the globals and goes back once.
        f_->close();
        QVERIFY(f_.isNull() || f_->Chiusa());
        QVERIFY(!QuesitiTest && !Documento && !StatisticheBase);
        QCOMPARE(impostazioni_, 1);
        // The wrong answer to question 1 and the view of question 2 stay on disk.
        QCOMPARE(quiz::Record(*cartella_, 1).nSbagliate, 1);
        QCOMPARE(quiz::Record(*cartella_, 2).nVisualizzate, 1);
        // The window is deleted only once the deferred deletions run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(f_.isNull());
    }

    void siApreMassimizzata()
    {
        quiz::PreparaTest(*cartella_, quiz::Semplici(2));
        // MostraFinestraQuiz builds and shows the window itself. The slot finds it among the
        // top-level windows and stores it in f_, so cleanup() deletes it.
        MostraFinestraQuiz();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<frmMain*>(w); f && !f->Chiusa())
                f_ = f;
        QVERIFY(f_);
        QVERIFY(f_->isMaximized());
        QCOMPARE(f_->Posizione(), 1);
        QCOMPARE(C("lbNumero")->text(), QStringLiteral("Quesito n.1 su 2 totali - (codice 101)"));
    }
};

// Creates the QApplication the widgets need and runs every private slot of TestFrmMain in order.
QTEST_MAIN(TestFrmMain)
#include "tst_frmMain.moc"
