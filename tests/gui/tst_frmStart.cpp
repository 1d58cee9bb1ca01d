/*
 * Drives the start window frmStart through Qt Test, checking what it reads from and writes to its
 * settings, how it validates the time limit, and what it hands over when a quiz, a print or a
 * saved session starts. Each slot runs against a fresh prova::Ambiente built in init, whose fake
 * platform records settings, message boxes, file dialogs and program launches. init also writes a
 * three-topic bank, and a test that wants other settings must store them before calling Apri,
 * because the window reads them as it opens. Tests then click buttons and check the globals
 * TestCorrente and QuesitiTest, the recorded dialogs and the files under amb->cartella. Each
 * data-driven slot pairs a _data table with a body that fetches the same columns in the same
 * order.
 */
#include "FinestreProva.h"

#include "model/FileTesto.h"
#include "stats/frmStatistiche.h"
#include "trainer/ModSessione.h"
#include "trainer/frmStart.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <memory>

using piattaforma::Icona;
using piattaforma::Pulsanti;
using piattaforma::Risposta;
using prova::Controllo;

namespace {

// Topic names for the standard bank; the window puts an all-topics row first, so list row 2 shows
// the second name, "Contabilità di Stato".
const std::vector<std::string> kTreArgomenti = { "Diritto costituzionale", "Contabilità di Stato", "Informatica" };

// The new window that replaces `vecchia` after a restart; nullptr when none came.
frmStart* Successiva(QPointer<frmStart> vecchia)
{
    // Polls for up to 5000 ms; QPointer turns null once the old window is deleted, which is what
    // tells a real replacement apart from the same window found again.
    frmStart* nuova = nullptr;
    (void)QTest::qWaitFor(
        [&] {
            nuova = prova::Finestra<frmStart>("frmStart");
            return nuova && nuova != vecchia.data() && vecchia.isNull();
        },
        5000);
    // The wait's result is ignored: at timeout, a window different from the old one is still
    // returned even if the old one was not yet deleted, and only "none" or "the same one" gives
    // nullptr.
    return nuova && nuova != vecchia.data() ? nuova : nullptr;
}

// Reads a control's state as the string the ripristino table expects: row or index numbers for the
// list and the order combo (-1 when nothing is selected), text for the number combo and the
// first-question field.
QString Stato(frmStart* w, const QString& controllo)
{
    const QByteArray nome = controllo.toLatin1();
    if (controllo == "lstArgomenti")
        return QString::number(Controllo<QListWidget>(w, nome)->currentRow());
    if (controllo == "cbOrdine")
        return QString::number(Controllo<QComboBox>(w, nome)->currentIndex());
    if (controllo == "cbNumero")
        return Controllo<QComboBox>(w, nome)->currentText();
    if (controllo == "txtNumeroIniziale")
        return Controllo<QLineEdit>(w, nome)->text();
    // Any other name is read as a QCheckBox, which covers the three boolean rows of the table.
    return Controllo<QCheckBox>(w, nome)->isChecked() ? "ticked" : "unticked";
}

} // namespace

// Test class; amb is the per-test environment, and every window it opens reads and writes that
// environment's fake settings.
class TestFrmStart : public QObject {
    Q_OBJECT

    std::unique_ptr<prova::Ambiente> amb;

    // A set-up window past its first activation.
    frmStart* Apri()
    {
        // Created without a parent and shown straight away; the test that opened it, or its own
        // close, decides when it goes away.
        auto* w = new frmStart;
        w->show();
        // The print button becoming visible is taken as the sign that the window has finished its
        // first activation; qFatal ends the whole run rather than just this test.
        const bool pronta = QTest::qWaitFor([&] { return Controllo<QPushButton>(w, "cmdStampa")->isVisible(); }, 5000);
        if (!pronta)
            qFatal("the set-up window never reached its first activation");
        return w;
    }

    // Returns a reference into the fake settings map; map's operator[] adds an empty entry for a
    // missing key, so reading a key also creates it.
    std::string& Impostazione(const char* chiave) { return amb->piattaforma.settings.valori[chiave]; }

private slots:
    void init()
    {
        // A fresh environment for each test keeps settings, dialog answers and launches of one
        // test from reaching the next.
        amb = std::make_unique<prova::Ambiente>();
        // Later tests rely on this default bank: 12 questions are loaded from a session, and topic
        // 2 holds codes 5 to 8 in bank order.
        amb->ScriviBanca(kTreArgomenti, prova::Domande(12, 3));
    }
    // Drops the environment before the next init builds a new one.
    void cleanup() { amb.reset(); }

    void primaEsecuzioneSenzaImpostazioni()
    {
        frmStart* w = Apri();
        QCOMPARE(w->windowTitle(), QString("Tessalio - Concorso di prova - Concorsi ORV 2009"));
        QCOMPARE(TestCorrente.FileBanca, std::string(prova::kBanca));
        auto* lista = Controllo<QListWidget>(w, "lstArgomenti");
        // Three topics plus the all-topics row.
        QCOMPARE(lista->count(), 4);
        QCOMPARE(lista->item(0)->text(), QString("TUTTI GLI ARGOMENTI"));
        QCOMPARE(lista->item(2)->text(), QString("Contabilità di Stato"));
        QCOMPARE(lista->currentRow(), 0);
        QCOMPARE(Controllo<QComboBox>(w, "cbNumero")->currentText(), QString("Tutti"));
        QCOMPARE(Controllo<QComboBox>(w, "cbOrdine")->currentText(), QString("Casuale"));
        QCOMPARE(Controllo<QComboBox>(w, "cbOrdine")->count(), 6);
        QCOMPARE(Controllo<QComboBox>(w, "cbOrdine")->itemText(5), QString("Ripasso programmato"));
        QCOMPARE(Controllo<QLineEdit>(w, "txtNumeroIniziale")->text(), QString("1"));
        QVERIFY(!Controllo<QLineEdit>(w, "txtNumeroIniziale")->isVisible());
        QVERIFY(!Controllo<QCheckBox>(w, "ckDontMixAnswers")->isChecked());
        QVERIFY(Controllo<QCheckBox>(w, "ckRecordBad")->isChecked());
        QVERIFY(!Controllo<QCheckBox>(w, "ckLowerCase")->isChecked());
        QVERIFY(!Controllo<QCheckBox>(w, "ckLowerCase")->isVisible());
        QVERIFY(!Controllo<QPushButton>(w, "optArea0")->isVisible());
        QVERIFY(!Controllo<QLabel>(w, "lbSelezioneArea")->isVisible());
        QVERIFY(!Controllo<QWidget>(w, "picBack")->isVisible());
        // With no stored setting the minutes field starts at 50, while the time panel picBack
        // stays hidden.
        QCOMPARE(Controllo<QLineEdit>(w, "txtMin")->text(), QString("50"));

        // Closing writes every key back.
        w->close();
        // The map must match exactly: eight keys, booleans stored as "False" or "True", and no key
        // beyond these.
        const std::map<std::string, std::string> attese
            = { { "Area", "0" }, { "Argomento", "0" }, { "Numero", "Tutti" }, { "Ordine", "0" }, { "IDIniziale", "1" },
                  { "DontMixAnswers", "False" }, { "RecordErrors", "True" }, { "LowerCase", "False" } };
        QCOMPARE(amb->piattaforma.settings.valori, attese);
    }

    void invioPremeIlPulsanteConIlFuoco()
    {
        // QPointer because the exit button may delete the window, and the check below must not
        // touch a dangling pointer.
        QPointer<frmStart> w = Apri();
        auto* esci = Controllo<QPushButton>(w, "cmdEsci");
        esci->setFocus();
        QTest::keyClick(esci, Qt::Key_Return);
        // Hidden or already deleted both count as closed; QTRY polls because the close need not
        // happen within the key press.
        QTRY_VERIFY(w.isNull() || !w->isVisible());
        QVERIFY(amb->piattaforma.messageBox.mostrati.empty());

        // A second window is checked so that every button, not just the exit one, reacts to Enter;
        // the helper returns the names of buttons that do not.
        frmStart* altra = Apri();
        QCOMPARE(prova::PulsantiSordiAllInvio(altra), QStringList());
    }

    // Each row stores one setting and names the control that must show it, with the fallback for
    // bad input. For example, Argomento "9" or "-1" falls back to row 0, Numero " 50 " is trimmed
    // to "50", while "75" and "TUTTI" both give "Tutti". Stored order 6 selects index 5, and
    // orders 5, 7 and "abc" leave nothing selected (-1). For booleans, "0" and "0.0" untick, while
    // "0.4", "maybe", "xyz", "-3" and even the empty string tick.
    void ripristino_data()
    {
        QTest::addColumn<QString>("chiave");
        QTest::addColumn<QString>("valore");
        QTest::addColumn<QString>("controllo");
        QTest::addColumn<QString>("atteso");
        QTest::newRow("topic row") << "Argomento"
                                   << "2"
                                   << "lstArgomenti"
                                   << "2";
        QTest::newRow("topic not a number") << "Argomento"
                                            << "abc"
                                            << "lstArgomenti"
                                            << "0";
        QTest::newRow("topic beyond the list") << "Argomento"
                                               << "9"
                                               << "lstArgomenti"
                                               << "0";
        QTest::newRow("topic negative") << "Argomento"
                                        << "-1"
                                        << "lstArgomenti"
                                        << "0";
        QTest::newRow("number with blanks") << "Numero"
                                            << " 50 "
                                            << "cbNumero"
                                            << "50";
        QTest::newRow("number not listed") << "Numero"
                                           << "75"
                                           << "cbNumero"
                                           << "Tutti";
        QTest::newRow("number other case") << "Numero"
                                           << "TUTTI"
                                           << "cbNumero"
                                           << "Tutti";
        QTest::newRow("order") << "Ordine"
                               << "3"
                               << "cbOrdine"
                               << "3";
        QTest::newRow("order not listed") << "Ordine"
                                          << "7"
                                          << "cbOrdine"
                                          << "-1";
        QTest::newRow("order review, sixth entry") << "Ordine"
                                                   << "6"
                                                   << "cbOrdine"
                                                   << "5";
        QTest::newRow("order exam, not listed") << "Ordine"
                                                << "5"
                                                << "cbOrdine"
                                                << "-1";
        QTest::newRow("order not a number") << "Ordine"
                                            << "abc"
                                            << "cbOrdine"
                                            << "-1";
        QTest::newRow("first question") << "IDIniziale"
                                        << "12"
                                        << "txtNumeroIniziale"
                                        << "12";
        QTest::newRow("keep order true") << "DontMixAnswers"
                                         << "true"
                                         << "ckDontMixAnswers"
                                         << "ticked";
        QTest::newRow("keep order zero") << "DontMixAnswers"
                                         << "0"
                                         << "ckDontMixAnswers"
                                         << "unticked";
        QTest::newRow("keep order 0.4 is not zero") << "DontMixAnswers"
                                                    << "0.4"
                                                    << "ckDontMixAnswers"
                                                    << "ticked";
        QTest::newRow("keep order 0.0") << "DontMixAnswers"
                                        << "0.0"
                                        << "ckDontMixAnswers"
                                        << "unticked";
        QTest::newRow("keep order garbage") << "DontMixAnswers"
                                            << "maybe"
                                            << "ckDontMixAnswers"
                                            << "ticked";
        QTest::newRow("record errors false") << "RecordErrors"
                                             << "False"
                                             << "ckRecordBad"
                                             << "unticked";
        QTest::newRow("record errors garbage") << "RecordErrors"
                                               << "xyz"
                                               << "ckRecordBad"
                                               << "ticked";
        QTest::newRow("lower case number") << "LowerCase"
                                           << "-3"
                                           << "ckLowerCase"
                                           << "ticked";
        QTest::newRow("lower case empty") << "LowerCase"
                                          << ""
                                          << "ckLowerCase"
                                          << "ticked";
    }
    void ripristino()
    {
        QFETCH(QString, chiave);
        QFETCH(QString, valore);
        QFETCH(QString, controllo);
        QFETCH(QString, atteso);
        // Written before Apri, since the window reads its settings when it opens.
        amb->piattaforma.settings.valori[chiave.toStdString()] = valore.toStdString();
        frmStart* w = Apri();
        QCOMPARE(Stato(w, controllo), atteso);
    }

    void ordineDaGazzettaMostraIlPrimoQuesito()
    {
        // Order 1 makes the first-question field start hidden, so the test can see it appear.
        Impostazione("Ordine") = "1";
        frmStart* w = Apri();
        auto* ordine = Controllo<QComboBox>(w, "cbOrdine");
        auto* primo = Controllo<QLineEdit>(w, "txtNumeroIniziale");
        QVERIFY(!primo->isVisible());
        // Index 3 shows the field and its header, limited to 5 characters; going back to index 0
        // hides it again.
        ordine->setCurrentIndex(3);
        QVERIFY(primo->isVisible());
        QVERIFY(Controllo<QLabel>(w, "lbHdrNumeroIniziale")->isVisible());
        QCOMPARE(primo->maxLength(), 5);
        ordine->setCurrentIndex(0);
        QVERIFY(!primo->isVisible());
    }

    void bancaConUnSoloArgomento()
    {
        // A one-topic bank of four questions; the entry with a third value is the one the final
        // count leaves out.
        amb->ScriviBanca({ "Unico argomento" }, { { 1, 1 }, { 2, 1 }, { 3, 1, 9 }, { 4, 1 } });
        frmStart* w = Apri();
        auto* lista = Controllo<QListWidget>(w, "lstArgomenti");
        auto* etichetta = Controllo<QLabel>(w, "lbArgomenti");
        QVERIFY(!lista->isVisible());
        QVERIFY(!etichetta->isVisible());
        // Besides being hidden, the list and its label are moved to at least Twips(20000) across
        // and take no focus, so they cannot be reached.
        QVERIFY(lista->x() >= Twips(20000));
        QVERIFY(etichetta->x() >= Twips(20000));
        QCOMPARE(lista->focusPolicy(), Qt::NoFocus);

        // Starting with the list hidden still picks topic 0 and opens one quiz.
        Controllo<QPushButton>(w, "cmdInizia")->click();
        QCOMPARE(amb->quizAperti, 1);
        QCOMPARE(TestCorrente.IndiceArgomento, 0);
        QVERIFY(QuesitiTest);
        QCOMPARE(QuesitiTest->Count(), 3); // every question but the annulled one
    }

    // Each row sets the time fields and expects the limit stored in TestCorrente, or -1 and an
    // error message. For example, 1 h and 125 min give 3 h 5 min, since 120 of the minutes carry
    // two hours. 1 h and 90.5 min give 2 h 30 min: 60 minutes carry one hour, and the remaining
    // 30.5 rounds to the even 30. Hours of 2147483647 with 120 minutes must stay at 2147483647
    // rather than wrap, and "1,5" is rejected because a comma is not read as a decimal point. When
    // the box is unticked, the fields are ignored and both parts are 0.
    void limiteDiTempo_data()
    {
        QTest::addColumn<bool>("spuntato");
        QTest::addColumn<QString>("ore");
        QTest::addColumn<QString>("minuti");
        QTest::addColumn<int>("oreAttese");
        QTest::addColumn<int>("minutiAttesi");
        QTest::addColumn<QString>("messaggio");
        QTest::newRow("90 minutes") << true << ""
                                    << "90" << 1 << 30 << "";
        QTest::newRow("1 h 125 min") << true << "1"
                                     << "125" << 3 << 5 << "";
        QTest::newRow("blanks around") << true << " 2 "
                                       << " 0 " << 2 << 0 << "";
        QTest::newRow("both empty") << true << ""
                                    << "" << 0 << 0 << "";
        QTest::newRow("huge minutes do not wrap") << true << "2147483647"
                                                  << "120" << 2147483647 << 0 << "";
        // Hours carry out of the minutes first, then each part is rounded, a half to the even.
        QTest::newRow("1.5 h 90 min") << true << "1.5"
                                      << "90" << 2 << 30 << "";
        QTest::newRow("3.5 h 0 min") << true << "3.5"
                                     << "" << 4 << 0 << "";
        QTest::newRow("0.5 h 150 min") << true << "0.5"
                                       << "150" << 2 << 30 << "";
        QTest::newRow("59.6 min round to the next hour") << true << "0"
                                                         << "59.6" << 1 << 0 << "";
        QTest::newRow("59.5 min carry as 60") << true << ""
                                              << "59.5" << 1 << 0 << "";
        QTest::newRow("fraction of minutes") << true << "1"
                                             << "90.5" << 2 << 30 << "";
        QTest::newRow("comma is no number") << true << "1,5"
                                            << "" << -1 << -1 << "Ore non indicate correttamente!";
        QTest::newRow("hours abc") << true << "abc"
                                   << "50" << -1 << -1 << "Ore non indicate correttamente!";
        QTest::newRow("minutes abc") << true << "1"
                                     << "x5" << -1 << -1 << "Minuti non indicati correttamente!";
        QTest::newRow("not ticked") << false << "abc"
                                    << "xyz" << 0 << 0 << "";
    }
    void limiteDiTempo()
    {
        QFETCH(bool, spuntato);
        QFETCH(QString, ore);
        QFETCH(QString, minuti);
        QFETCH(int, oreAttese);
        QFETCH(int, minutiAttesi);
        QFETCH(QString, messaggio);

        QPointer<frmStart> w = Apri();
        // The time switch is a checkable QPushButton, and ticking it must show the panel picBack.
        Controllo<QPushButton>(w, "ckAbilitaTempo")->setChecked(spuntato);
        QCOMPARE(Controllo<QWidget>(w, "picBack")->isVisible(), spuntato);
        Controllo<QLineEdit>(w, "txtOre")->setText(ore);
        Controllo<QLineEdit>(w, "txtMin")->setText(minuti);
        // Sentinels: on an error, the hours and minutes stay -1 and Ordine stays 42, which shows
        // that the start gave up before writing anything to the test.
        TestCorrente.Ore = -1;
        TestCorrente.Minuti = -1;
        TestCorrente.Ordine = 42;

        Controllo<QPushButton>(w, "cmdInizia")->click();

        if (messaggio.isEmpty()) {
            QVERIFY(amb->piattaforma.messageBox.mostrati.empty());
            QCOMPARE(amb->quizAperti, 1);
            QTRY_VERIFY(w.isNull()); // closed for the quiz window
            // A successful start saves the settings, so Numero holds the combo's default "Tutti".
            QCOMPARE(Impostazione("Numero"), std::string("Tutti"));
        } else {
            QCOMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(1));
            const auto& m = amb->piattaforma.messageBox.mostrati[0];
            QCOMPARE(QString::fromStdString(m.testo), messaggio);
            QCOMPARE(m.titolo, std::string("Attenzione!"));
            QCOMPARE(m.icona, Icona::Errore);
            QCOMPARE(amb->quizAperti, 0);
            QVERIFY(w && w->isVisible());
            QCOMPARE(TestCorrente.Ordine, 42); // nothing of the test was touched
            // No log line is written when validation fails.
            QVERIFY(!QFile::exists(QString::fromStdString(amb->cartella.File("gui_banca.log"))));
        }
        QCOMPARE(TestCorrente.Ore, oreAttese);
        QCOMPARE(TestCorrente.Minuti, minutiAttesi);
    }

    void avvioScriveLaRigaDelRegistro()
    {
        // Order 3, first question 5 and topic 2, so that the log line shows each of them in a
        // known place.
        Impostazione("Ordine") = "3";
        Impostazione("IDIniziale") = "5";
        Impostazione("Argomento") = "2";
        frmStart* w = Apri();
        // One queued Si answers the confirmation that order 3 brings up, so the start goes on.
        amb->piattaforma.messageBox.risposte = { Risposta::Si }; // order 3 asks first
        Controllo<QPushButton>(w, "cmdInizia")->click();

        const std::string registro = amb->cartella.Leggi("gui_banca.log");
        // One line, written before the builder ran: the first question as typed, not as adjusted.
        QCOMPARE(registro, "DOM:" + std::string("12/12/2026 21:49|2|gui_banca.dat|3|0|False|True|0|0|5") + "\r\n");
        // The chosen row 2 becomes topic index 2 with its name from the bank.
        QCOMPARE(TestCorrente.IndiceArgomento, 2);
        QCOMPARE(TestCorrente.NomeArgomento, std::string("Contabilità di Stato"));
    }

    // Two ways to reduce randomness, each of which must ask first: keeping the bank's answer order
    // with random order 0, or official order 3 with the answer order left unticked.
    void confermaPerLaCasualitaRidotta_data()
    {
        QTest::addColumn<bool>("conservaOrdine");
        QTest::addColumn<int>("ordine");
        QTest::newRow("answers in bank order") << true << 0;
        QTest::newRow("official order") << false << 3;
    }
    void confermaPerLaCasualitaRidotta()
    {
        QFETCH(bool, conservaOrdine);
        QFETCH(int, ordine);
        frmStart* w = Apri();
        Controllo<QCheckBox>(w, "ckDontMixAnswers")->setChecked(conservaOrdine);
        Controllo<QComboBox>(w, "cbOrdine")->setCurrentIndex(ordine);
        TestCorrente.Ordine = 42;
        // Answering No must leave everything as it was: no quiz, Ordine still 42 and no log file.
        amb->piattaforma.messageBox.risposte = { Risposta::No };

        Controllo<QPushButton>(w, "cmdInizia")->click();

        QCOMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(1));
        const auto& m = amb->piattaforma.messageBox.mostrati[0];
        // Exact text, including the Windows-style line breaks.
        QCOMPARE(m.testo,
            std::string("Per via delle impostazioni selezionate, il livello di casualità del test sarà "
                        "ridotto.\r\n\r\nSi vuole iniziare il test con queste impostazioni?"));
        QCOMPARE(m.titolo, std::string("Attenzione!"));
        QCOMPARE(m.icona, Icona::Avviso);
        QCOMPARE(m.pulsanti, Pulsanti::SiNo);
        QCOMPARE(m.predefinita, Risposta::No);
        QCOMPARE(amb->quizAperti, 0);
        QCOMPARE(TestCorrente.Ordine, 42);
        QVERIFY(!QFile::exists(QString::fromStdString(amb->cartella.File("gui_banca.log"))));
    }

    void ripassoProgrammato()
    {
        // No answer in the log yet, and no new question allowed today: nothing to review.
        Impostazione("Ordine") = "6";
        // Review order with no new questions allowed per day and 30 questions asked; the log is
        // empty, so nothing is due.
        Impostazione("NuoviAlGiorno") = "0";
        Impostazione("Numero") = "30";
        QPointer<frmStart> w = Apri();
        auto* riga = Controllo<QLabel>(w, "lbRipasso");
        QVERIFY(riga->isVisible());
        QCOMPARE(riga->text(), QString::fromUtf8("Da ripassare oggi: 0 \u00b7 nuovi: 0 \u00b7 nei prossimi 7 giorni: 0"));
        Controllo<QPushButton>(w, "cmdInizia")->click();
        // Testi returns the texts of the message boxes shown so far; here, a single notice and no
        // quiz.
        QCOMPARE(amb->Testi(), std::vector<std::string> { "Nessun quesito da ripassare oggi." });
        QCOMPARE(amb->quizAperti, 0);
        QVERIFY(w && w->isVisible()); // the window stays as it was
        QVERIFY(!QFile::exists(QString::fromStdString(amb->cartella.File("gui_banca.log"))));

        // Two new questions a day: a shorter test than asked, said before it starts.
        amb->piattaforma.messageBox.mostrati.clear();
        // The limit is changed while the window is open, and the order is then switched away and
        // back, which hides the review line and then shows it with the new count.
        Impostazione("NuoviAlGiorno") = "2";
        Controllo<QComboBox>(w, "cbOrdine")->setCurrentIndex(0);
        QVERIFY(!riga->isVisible());
        Controllo<QComboBox>(w, "cbOrdine")->setCurrentIndex(5);
        QCOMPARE(riga->text(), QString::fromUtf8("Da ripassare oggi: 0 \u00b7 nuovi: 2 \u00b7 nei prossimi 7 giorni: 0"));
        Controllo<QPushButton>(w, "cmdInizia")->click();
        QCOMPARE(amb->Testi(),
            std::vector<std::string> { "Oggi il ripasso programmato ha 2 quesiti su 30 richiesti: il test sarà più breve." });
        QCOMPARE(amb->quizAperti, 1);
        QCOMPARE(TestCorrente.Ordine, 6);
        // Two questions, the new ones allowed today, instead of the 30 asked; the log still
        // records order 6 and the 30 asked.
        QCOMPARE(QuesitiTest->Count(), 2);
        std::string log;
        QVERIFY(LeggiFile(amb->cartella.File("gui_banca.log"), log));
        QVERIFY(log.find("|gui_banca.dat|6|30|") != std::string::npos);
    }

    void nessunQuesitoRiapreLaFinestra()
    {
        Impostazione("Ordine") = "4"; // only questions marked wrong: none is
        QPointer<frmStart> w = Apri();
        Controllo<QPushButton>(w, "cmdInizia")->click();
        QCOMPARE(amb->Testi(), std::vector<std::string> { "Nessun quesito trovato per i filtri impostati!" });
        QCOMPARE(amb->piattaforma.messageBox.mostrati[0].icona, Icona::Avviso);
        QCOMPARE(amb->quizAperti, 0);
        // After the warning, the window is replaced by a new one rather than left as it was.
        QVERIFY(Successiva(w));
    }

    void ordineNonElencatoTieneLOrdineDellaBanca()
    {
        // Order 7 is not in the combo; the start stores -1 and keeps the bank order for topic 2.
        Impostazione("Ordine") = "7";
        Impostazione("Argomento") = "2";
        frmStart* w = Apri();
        Controllo<QPushButton>(w, "cmdInizia")->click();
        QCOMPARE(TestCorrente.Ordine, -1);
        QVERIFY(QuesitiTest);
        std::vector<int32_t> codici;
        for (const auto& q : *QuesitiTest)
            codici.push_back(q->Codice);
        QCOMPARE(codici, (std::vector<int32_t> { 5, 6, 7, 8 })); // topic 2, bank order
    }

    void concorsoDellUtente()
    {
        // A built-in competition keeps the edition's band and caption.
        frmStart* w = Apri();
        QCOMPARE(Controllo<QLabel>(w, "Label9")->text(), QString("ORV - Orvesta"));
        QCOMPARE(Controllo<QLabel>(w, "Label10")->text(), QString("Concorsi 2009"));
        w->close();

        // Pops the competition pushed in this iteration when the iteration ends, including when a
        // failing QCOMPARE returns from the test early, so the global list is restored.
        struct Togli {
            ~Togli() { Concorsi.pop_back(); }
        };
        // A short and a long description, to exercise both the whole caption and the cut one.
        for (const std::string descrizione :
            { "Agenti di polizia penitenziaria",
                "Agenti di polizia penitenziaria - prova scritta del concorso straordinario del 2026, sede di Roma" }) {
            cConcorso concorso;
            concorso.Codice = "PENIT";
            concorso.Descrizione = descrizione;
            concorso.NomeFile = amb->cartella.File("PENIT.dat");
            concorso.Utente = true;
            Concorsi.push_back(concorso);
            Togli togli;
            // A bank is written under the competition's own file name, and TestCorrente is pointed
            // at it, so the window must load this bank rather than the default one.
            amb->ScriviBanca(kTreArgomenti, prova::Domande(12, 3), "PENIT.dat");
            TestCorrente.FileConcorso = concorso.NomeFile;

            w = Apri();
            auto* banda = Controllo<QLabel>(w, "Label9");
            const QString tutta = QString::fromStdString(descrizione);
            QCOMPARE(banda->toolTip(), tutta);
            // Whole when it fits, else cut with an ellipsis; never wider than the band.
            QVERIFY2(banda->text() == tutta
                    || (banda->text().endsWith(QChar(0x2026)) && tutta.startsWith(banda->text().chopped(1))),
                qPrintable(banda->text()));
            // The shown text must fit inside the label's contents rectangle without the font
            // dropping below 8 points.
            QVERIFY(QFontMetrics(banda->font()).horizontalAdvance(banda->text()) <= banda->contentsRect().width());
            QVERIFY(banda->font().pointSizeF() >= 8);
            QCOMPARE(Controllo<QLabel>(w, "Label10")->text(), QString("Concorso PENIT"));
            QCOMPARE(TestCorrente.FileBanca, concorso.NomeFile);
            w->close();
        }
    }

    // Whether a large bank swaps a remembered "Tutti" for 30. A bank of 500 keeps "Tutti" and one
    // of 501 gets 30. With no setting at all, or with "75", which the list lacks, 600 or 5000
    // questions get 30, while a listed "50" is kept.
    void tuttiSuUnaBancaGrande_data()
    {
        QTest::addColumn<int>("quesiti");
        QTest::addColumn<QString>("ricordato"); // "-": none
        QTest::addColumn<QString>("proposto");
        QTest::newRow("501, Tutti") << 501 << "Tutti"
                                    << "30";
        QTest::newRow("500, Tutti") << 500 << "Tutti"
                                    << "Tutti";
        QTest::newRow("5000, none remembered") << 5000 << "-"
                                               << "30";
        QTest::newRow("600, a number the list lacks") << 600 << "75"
                                                      << "30";
        QTest::newRow("600, 50") << 600 << "50"
                                 << "50";
        QTest::newRow("12, Tutti") << 12 << "Tutti"
                                   << "Tutti";
    }
    void tuttiSuUnaBancaGrande()
    {
        QFETCH(int, quesiti);
        QFETCH(QString, ricordato);
        QFETCH(QString, proposto);
        amb->ScriviBanca(kTreArgomenti, prova::Domande(quesiti, 3));
        if (ricordato != "-")
            Impostazione("Numero") = ricordato.toStdString();
        frmStart* w = Apri();
        auto* numero = Controllo<QComboBox>(w, "cbNumero");
        QCOMPARE(numero->currentText(), proposto);
        // Still the user's choice.
        numero->setCurrentText("Tutti");
        w->close();
        QCOMPARE(Impostazione("Numero"), std::string("Tutti"));
    }

    // Printing is capped at 500 questions: all 600 are refused, while 500 chosen out of 600, or
    // all of a 500-question bank, are handed over.
    void stampa_data()
    {
        QTest::addColumn<int>("quesiti");
        QTest::addColumn<QString>("numero");
        QTest::addColumn<bool>("conservaOrdine");
        QTest::addColumn<int>("attesi"); // questions handed over; 0: refused
        QTest::newRow("all 600: over the limit") << 600 << "Tutti" << false << 0;
        QTest::newRow("exactly 500") << 600 << "500" << false << 500;
        QTest::newRow("all 500 of the bank") << 500 << "Tutti" << false << 500;
        QTest::newRow("answers in bank order") << 40 << "30" << true << 30;
    }
    void stampa()
    {
        QFETCH(int, quesiti);
        QFETCH(QString, numero);
        QFETCH(bool, conservaOrdine);
        QFETCH(int, attesi);
        amb->ScriviBanca(kTreArgomenti, prova::Domande(quesiti, 3));
        Impostazione("Numero") = numero.toStdString();
        // Stored in the same "True"/"False" form the window writes on closing.
        Impostazione("DontMixAnswers") = conservaOrdine ? "True" : "False";
        QPointer<frmStart> w = Apri();
        // A large bank proposes 30 rather than "Tutti": the user chooses.
        Controllo<QComboBox>(w, "cbNumero")->setCurrentText(numero);
        // Printing does not look at the time fields.
        Controllo<QPushButton>(w, "ckAbilitaTempo")->setChecked(true);
        // Invalid hours with the limit ticked would stop a quiz start, so this checks that the
        // print path does not validate them.
        Controllo<QLineEdit>(w, "txtOre")->setText("abc");
        // One Si queued for any question the print path may ask.
        amb->piattaforma.messageBox.risposte = { Risposta::Si };

        Controllo<QPushButton>(w, "cmdStampa")->click();

        // The hand-off file the print writes and the generator is launched with.
        const std::string passaggio = PercorsoStampa();
        // Printing replaces the window with a new one, both when refused and when accepted.
        QVERIFY(Successiva(w));
        if (attesi == 0) {
            QCOMPARE(amb->Testi().back(), std::string("E' possibile stampare solo fino a 500 quesiti per volta."));
            QVERIFY(!QFile::exists(QString::fromStdString(passaggio)));
            QTest::qWait(300); // past the launch timer of the new window
            QVERIFY(amb->piattaforma.launcher.avvii.empty());
            return;
        }
        // QTRY because the launch happens on a timer of the new window, not during the click.
        QTRY_COMPARE(amb->piattaforma.launcher.avvii.size(), size_t(1));
        QVERIFY(!TestCorrente.StampaRichiesta);
        const auto& avvio = amb->piattaforma.launcher.avvii[0];
        // The generator is the program of that name in the test folder; "*" comes before the path
        // unless the bank's answer order is kept.
        QCOMPARE(avvio.programma, amb->cartella.File("LastrafoORV"));
        const std::vector<std::string> argomenti
            = conservaOrdine ? std::vector<std::string> { passaggio } : std::vector<std::string> { "*", passaggio };
        QCOMPARE(avvio.argomenti, argomenti);

        // Reads the hand-off back; the number of codes that hold a value must equal the number of
        // questions expected.
        const auto sessione = LeggiSessioneGeneratore(passaggio);
        QVERIFY(sessione);
        QCOMPARE(sessione->NomeBanca, std::string(prova::kBanca));
        const auto codici = std::count_if(
            sessione->Codici.begin(), sessione->Codici.end(), [](const auto& c) { return c.has_value(); });
        QCOMPARE(int(codici), attesi);
    }

    void passaggioNonScrivibileNonAvviaLaStampa()
    {
        // A hand-off from an earlier print is still there; it must not reach the generator.
        const std::string vecchio = PercorsoStampa();
        amb->cartella.Scrivi("tsprint.tmp", "tessalio ORV1 SaveFile\r\nvecchio\r\n0\r\n1;\r\n0\r\n1\r\n");
        QPointer<frmStart> w = Apri();
        // Points the temporary folder at a nested folder that does not exist, so writing the
        // hand-off fails.
        FileSystem().ImpostaCartellaTemporanea(amb->cartella.File("manca/dentro"));

        Controllo<QPushButton>(w, "cmdStampa")->click();

        QVERIFY(Successiva(w));
        QTest::qWait(300); // past the launch timer of the new window
        QCOMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(1));
        QVERIFY(QString::fromStdString(amb->Testi()[0])
                    .startsWith("Errore inaspettato nella registrazione della sessione: "));
        QVERIFY(amb->piattaforma.launcher.avvii.empty());
        QVERIFY(!TestCorrente.StampaRichiesta);
        // The earlier hand-off still holds "vecchio": the failed write neither replaced it nor
        // launched the generator with it.
        QVERIFY(amb->cartella.Leggi("tsprint.tmp").find("vecchio") != std::string::npos);
    }

    void generatoreCheNonParteVieneSegnalato()
    {
        // The fake launcher reports failure, which must reach the user as an error box titled with
        // the program name.
        amb->piattaforma.launcher.esito = false;
        QPointer<frmStart> w = Apri();
        Controllo<QPushButton>(w, "cmdStampa")->click();
        QVERIFY(Successiva(w));
        // QTRY because the launch, and so the error, comes from the new window's timer.
        QTRY_COMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(1));
        const auto& m = amb->piattaforma.messageBox.mostrati[0];
        QVERIFY(QString::fromStdString(m.testo).startsWith("Errore inaspettato nell'avvio della stampa"));
        QCOMPARE(m.titolo, std::string("Tessalio"));
        QCOMPARE(m.icona, Icona::Errore);
    }

    void testInSospesoNonSalvaLeImpostazioni()
    {
        // A stored Numero of 30 lets the print go ahead.
        Impostazione("Numero") = "30";
        QPointer<frmStart> w = Apri();
        Controllo<QPushButton>(w, "cmdStampa")->click();
        QPointer<frmStart> nuova = Successiva(w);
        QVERIFY(nuova);
        QTRY_COMPARE(amb->piattaforma.launcher.avvii.size(), size_t(1));

        // The hand-off file is a session like any other.
        amb->piattaforma.settings.valori.clear();
        // The file dialog will answer with the hand-off path.
        amb->piattaforma.fileDialog.nomi = { PercorsoStampa() };
        Controllo<QPushButton>(nuova, "cmdCarica")->click();

        QCOMPARE(amb->quizAperti, 1);
        QTRY_VERIFY(nuova.isNull());
        // Loading a session opens the quiz without writing any setting, from question 0
        // (QuesitoRipresa -1) with all 12 questions.
        QVERIFY(amb->piattaforma.settings.valori.empty());
        QCOMPARE(TestCorrente.QuesitoRipresa, -1);
        QVERIFY(QuesitiTest && QuesitiTest->Count() == 12);
    }

    void sessioneAnnullataNonCambiaNulla()
    {
        QPointer<frmStart> w = Apri();
        // With no name queued, the fake dialog returns as cancelled; one recorded title shows that
        // it was opened once.
        Controllo<QPushButton>(w, "cmdCarica")->click(); // the dialog is cancelled
        QCOMPARE(amb->quizAperti, 0);
        QVERIFY(w && w->isVisible());
        QCOMPARE(amb->piattaforma.fileDialog.titoli.size(), size_t(1));
    }

    void statisticheDellArgomentoScelto()
    {
        Impostazione("Argomento") = "2";
        frmStart* w = Apri();
        QString mostrato;
        // Registered before the click, since the statistics button blocks in a modal loop until
        // this callback closes the window.
        prova::QuandoModale([&](QWidget* modale) {
            // The runner comes first; the statistics window once the list is loaded.
            QTRY_VERIFY(qobject_cast<frmStatistiche*>(QApplication::activeModalWidget()));
            auto* statistiche = qobject_cast<frmStatistiche*>(QApplication::activeModalWidget());
            mostrato = Controllo<QComboBox>(statistiche, "cbArgomenti")->currentText();
            statistiche->close();
            Q_UNUSED(modale);
        });
        Controllo<QPushButton>(w, "cmdStatistiche")->click();
        // The statistics window opens on the topic chosen in the start window, which keeps index
        // 2.
        QCOMPARE(mostrato, QString("Contabilità di Stato"));
        QCOMPARE(TestCorrente.IndiceArgomento, 2);
    }
};

// QTEST_MAIN supplies main; the .moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestFrmStart)
#include "tst_frmStart.moc"
