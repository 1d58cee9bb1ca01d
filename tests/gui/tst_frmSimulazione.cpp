// The exam simulation's windows, offscreen, for their wiring: the rules dialog
// from the set-up window, keys and buttons of the simulation, hand-in, time-out,
// abandon, and the outcome window. The engine's rules are tested in the core.

#include "FinestreProva.h"

#include "model/ModEncoding.h"
#include "model/cQuesiti.h"
#include "platform/cImpostazioniIni.h"

#include "quiz/cMotoreQuiz.h"
#include "quiz/frmEsitoSimulazione.h"
#include "quiz/frmRegoleProva.h"
#include "quiz/frmSimulazione.h"
#include "stats/frmAndamento.h"
#include "trainer/ModCostruisciTest.h"
#include "trainer/QtMain.h"
#include "trainer/RegoleConcorso.h"
#include "trainer/cCatalogoConcorsi.h"
#include "trainer/frmStart.h"

#include <QChart>
#include <QChartView>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

using piattaforma::Icona;
using piattaforma::Pulsanti;
using piattaforma::Risposta;
using prova::Controllo;

// Each test gets a new Ambiente and a catalogue made of the built-in competitions plus PRV, whose
// bank is prova::kBanca. Windows are reached by object name through prova::Finestra rather than by
// return values.
class TestFrmSimulazione : public QObject {
    Q_OBJECT

    std::unique_ptr<prova::Ambiente> amb;
    // Turns null once the simulation window is deleted, which QTRY_VERIFY(!sim) waits for after a
    // hand-in, a time-out or an abandon.
    QPointer<frmSimulazione> sim;

    // A simulation of `domande` questions on the test bank, built as "Inizia" builds it.
    frmSimulazione* Apri(int32_t domande, const cRegoleProva& regole)
    {
        // Two topics; with NonMescolare below, every right answer stays A, so answers typed by
        // letter can be scored by hand in the checks.
        amb->ScriviBanca({ "Diritto", "Storia" }, prova::Domande(domande, 2));
        TestCorrente.FileBanca = prova::kBanca;
        // Ordine 5 is the value the log's first line reports after the hand-in.
        TestCorrente.Ordine = 5;
        TestCorrente.NonMescolare = true; // every right answer stays A
        TestCorrente.QuesitoRipresa = -1;
        // The exam set is cleared before it is refilled, so no set left by an earlier test adds
        // questions to this build.
        SvuotaSetEsame();
        AggiungiSetEsame(0, 0, regole.Domande);
        CostruisciTest(Costruzione::Simulazione); // as "Inizia" builds it
        MostraFinestraSimulazione(regole);
        sim = prova::Finestra<frmSimulazione>("frmSimulazione");
        return sim.data();
    }
    void Tasto(Qt::Key tasto, Qt::KeyboardModifiers modificatori = Qt::NoModifier)
    {
        // Keys go to the simulation window itself, so its own key handling is what gets tested.
        QTest::keyClick(sim.data(), tasto, modificatori);
    }
    // The answer stored for the question at a 1-based position: 0 is none and 1 to 4 are A to D,
    // as the key and button checks show.
    int32_t Data(int32_t posizione) const { return sim->Motore().Quesito(posizione)->RispostaData; }
    // "Simulazione d'esame" in a new set-up window, the rules dialog answered by `regole`.
    void Inizia(std::function<void(frmRegoleProva&)> regole)
    {
        QPointer<frmStart> start = new frmStart;
        start->show();
        // The window must be exposed before the click; the hook is installed before the click, so
        // it runs when the rules dialog opens modally.
        QVERIFY(QTest::qWaitForWindowExposed(start.data()));
        frmRegoleProva::ImpostaAllaApertura(std::move(regole));
        // Points the set-up window at the bank that init registered under PRV, so the PRV
        // competition is the one the click uses.
        TestCorrente.FileConcorso = prova::kBanca;
        QTest::mouseClick(Controllo<QPushButton>(start.data(), "cmdSimulazione"), Qt::LeftButton);
        sim = prova::Finestra<frmSimulazione>("frmSimulazione");
    }
    // The colour at a point of a control as it is drawn.
    static QColor Pixel(QWidget* w, int x, int y) { return w->grab().toImage().pixelColor(x, y); }

private slots:
    void init()
    {
        // Concorsi is cleared and refilled with the built-in list, then PRV is added, so
        // TrovaConcorso("PRV") and the window title resolve the same way in every test.
        amb = std::make_unique<prova::Ambiente>();
        Concorsi.clear();
        InizializzaConcorsi();
        RegistraConcorso("PRV", "Concorso di prova", prova::kBanca, "", -1);
    }
    void cleanup()
    {
        // The hook is removed so that no later dialog runs a lambda holding references into a test
        // that has already finished.
        frmRegoleProva::ImpostaAllaApertura(nullptr);
        amb.reset();
        Concorsi.clear();
    }

    void dalleImpostazioniLeRegoleEPoiLaProva()
    {
        amb->ScriviBanca({ "Diritto", "Storia" }, prova::Domande(12, 2));
        QPointer<frmStart> start = new frmStart;
        start->show();
        QVERIFY(QTest::qWaitForWindowExposed(start.data()));

        // "Annulla" leaves everything as it was.
        frmRegoleProva::ImpostaAllaApertura([](frmRegoleProva& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Regole della prova"));
            QVERIFY(Controllo<QPushButton>(&d, "cmdInizia")->isDefault());
            // The defaults for a competition with no stored rules: 100 questions, 60 minutes and
            // no pass mark.
            QCOMPARE(Controllo<QLineEdit>(&d, "txtDomande")->text(), QStringLiteral("100"));
            QCOMPARE(Controllo<QLineEdit>(&d, "txtMinuti")->text(), QStringLiteral("60"));
            QCOMPARE(Controllo<QLineEdit>(&d, "txtSoglia")->text(), QString());
            QTest::mouseClick(Controllo<QPushButton>(&d, "cmdAnnulla"), Qt::LeftButton);
        });
        QTest::mouseClick(Controllo<QPushButton>(start.data(), "cmdSimulazione"), Qt::LeftButton);
        // After Annulla the set-up window is still open and no simulation exists.
        QVERIFY(start && start->isVisible());
        QVERIFY(!prova::Finestra("frmSimulazione"));

        // A value that does not read keeps the dialog open with a message; then "Inizia".
        frmRegoleProva::ImpostaAllaApertura([this](frmRegoleProva& d) {
            Controllo<QLineEdit>(&d, "txtErrata")->setText(QStringLiteral("meno un terzo"));
            QTest::keyClick(Controllo<QLineEdit>(&d, "txtErrata"), Qt::Key_Return);
            QVERIFY(d.isVisible());
            // The message goes through the fake platform, and Testi() ends with the last text it
            // showed.
            QCOMPARE(amb->Testi().back(), std::string("Punti per risposta errata non indicati correttamente!"));
            // Comma decimals as the user types them; the settings checks at the end show they are
            // saved with a point.
            Controllo<QLineEdit>(&d, "txtErrata")->setText(QStringLiteral("-0,33"));
            Controllo<QLineEdit>(&d, "txtDomande")->setText(QStringLiteral("10"));
            Controllo<QLineEdit>(&d, "txtSoglia")->setText(QStringLiteral("6,5"));
            // The exam's day, as the user types it; a day that does not exist keeps the dialog open.
            Controllo<QLineEdit>(&d, "txtDataEsame")->setText(QStringLiteral("31/02/2027"));
            QTest::keyClick(Controllo<QLineEdit>(&d, "txtErrata"), Qt::Key_Return);
            QVERIFY(d.isVisible());
            QCOMPARE(amb->Testi().back(), std::string("Data dell'esame non indicata correttamente!"));
            // Spaces around the date and a one-digit month still read, and the settings get the
            // year-month-day form.
            Controllo<QLineEdit>(&d, "txtDataEsame")->setText(QStringLiteral(" 15/3/2027 "));
            QTest::keyClick(Controllo<QLineEdit>(&d, "txtErrata"), Qt::Key_Return);
        });
        TestCorrente.FileConcorso = prova::kBanca;
        QTest::mouseClick(Controllo<QPushButton>(start.data(), "cmdSimulazione"), Qt::LeftButton);
        sim = prova::Finestra<frmSimulazione>("frmSimulazione");
        QVERIFY(sim);
        // The set-up window closes once the simulation starts; its deletion comes later, hence the
        // retrying check.
        QTRY_VERIFY(!start);
        QCOMPARE(sim->windowTitle(), QStringLiteral("Simulazione d'esame - Concorso di prova - Concorsi ORV 2009"));
        // Ten questions as typed, although the bank holds twelve.
        QCOMPARE(sim->Motore().Count(), 10);
        QCOMPARE(TestCorrente.Ordine, 5);
        // The rules are kept where the competition keeps them.
        QCOMPARE(amb->piattaforma.settings.valori["EsamePuntiErrata_PRV"], std::string("-0.33"));
        QCOMPARE(amb->piattaforma.settings.valori["EsameSoglia_PRV"], std::string("6.5"));
        QCOMPARE(amb->piattaforma.settings.valori["EsameData_PRV"], std::string("2027-03-15"));
    }

    // A stored date that does not read shows an empty field; left empty, the
    // rules come back with it as it was (nothing to save), a date typed replaces it.
    void unaDataIllegibileTornaComeEraSeIlCampoRestaVuoto()
    {
        cRegoleProva salvate;
        salvate.DataEsameIllegibile = "domani";
        frmRegoleProva d("Concorso", salvate);
        QCOMPARE(Controllo<QLineEdit>(&d, "txtDataEsame")->text(), QString());
        // With the field left empty, Regole returns the saved rules unchanged, the unreadable text
        // included, so nothing overwrites it.
        QCOMPARE(d.Regole(), std::optional<cRegoleProva>(salvate));
        Controllo<QLineEdit>(&d, "txtDataEsame")->setText(QStringLiteral("15/03/2027"));
        const auto nuove = d.Regole();
        // A typed date sets DataEsame and drops the unreadable text.
        QVERIFY(nuove && nuove->DataEsame && nuove->DataEsameIllegibile.empty());
    }

    // A stored date that does not read, in a settings file written by hand: the
    // window says so beside the empty field, in printable characters and cut
    // short, and a change of the other rules leaves it as written.
    void unaDataIllegibileSiVedeERestaNelleImpostazioni_data()
    {
        QTest::addColumn<QString>("scritta"); // the value in the file
        QTest::addColumn<QString>("campo");
        QTest::addColumn<QString>("riga"); // empty: no line
        QTest::newRow("a date") << "2027-03-15"
                                << "15/03/2027" << QString();
        QTest::newRow("a word") << "domani" << QString()
                                << QString::fromUtf8("Data dell'esame illeggibile nelle impostazioni: «domani»; "
                                                     "sarà sostituita se ne scegli una.");
        // The quoted value with escapes holds a tab and a DEL, and each is shown as '?'. The text
        // is cut to 40 characters, the 7 of "ora?x?y" plus 33 z, then an ellipsis.
        QTest::newRow("controls, long") << "\"ora\\tx\\x7fy" + QString(50, QLatin1Char('z')) + "\"" << QString()
                                        << QString::fromUtf8("Data dell'esame illeggibile nelle impostazioni: «ora?x?y")
                + QString(33, QLatin1Char('z')) + QString::fromUtf8("…»; sarà sostituita se ne scegli una.");
        // A value that QSettings would read as an invalid variant still appears literally, as
        // text.
        QTest::newRow("not text for Qt") << "@Invalid()" << QString()
                                         << QString::fromUtf8("Data dell'esame illeggibile nelle impostazioni: "
                                                              "«@Invalid()»; sarà sostituita se ne scegli una.");
    }
    void unaDataIllegibileSiVedeERestaNelleImpostazioni()
    {
        QFETCH(QString, scritta);
        QFETCH(QString, campo);
        QFETCH(QString, riga);
        amb->ScriviBanca({ "Diritto" }, prova::Domande(12, 1));
        const std::string riga1 = "EsameData_PRV=" + scritta.toStdString();
        // The ini uses CRLF line ends, and the searches at the end look for the same line with its
        // CRLF ends, so the line must survive byte for byte.
        amb->cartella.Scrivi("Tessalio.ini", "[ORV1]\r\n" + riga1 + "\r\nEsameMinuti_PRV=30\r\n");
        cImpostazioniIni impostazioni(amb->cartella.File("Tessalio.ini"), "ORV1");
        // Installa switches the code to the real ini file. It is switched back to the fake before
        // any check, so a failing QVERIFY cannot leave the real file installed.
        piattaforma::Installa(&impostazioni);
        TestCorrente.FileConcorso = prova::kBanca;
        QString testo, data;
        bool visibile = true;
        frmRegoleProva::ImpostaAllaApertura([&](frmRegoleProva& d) {
            data = Controllo<QLineEdit>(&d, "txtDataEsame")->text();
            testo = Controllo<QLabel>(&d, "lbDataIllegibile")->text();
            visibile = Controllo<QLabel>(&d, "lbDataIllegibile")->isVisible();
            // Changing only the minutes makes the rules be saved, and that save is what must leave
            // the date line as written.
            Controllo<QLineEdit>(&d, "txtMinuti")->setText(QStringLiteral("45"));
            QTest::mouseClick(Controllo<QPushButton>(&d, "cmdInizia"), Qt::LeftButton);
        });
        // AvviaSimulazione opens the rules dialog itself, so the hook above does the reading and
        // clicks Inizia.
        const bool avviata = AvviaSimulazione(nullptr, TrovaConcorso("PRV"));
        piattaforma::Installa(&amb->piattaforma.settings);
        QVERIFY(avviata);
        QCOMPARE(data, campo);
        QCOMPARE(visibile, !riga.isEmpty());
        QCOMPARE(testo, riga);
        const std::string file = amb->cartella.Leggi("Tessalio.ini");
        QVERIFY2(file.find("\r\n" + riga1 + "\r\n") != std::string::npos, file.c_str());
        QVERIFY2(file.find("\r\nEsameMinuti_PRV=45\r\n") != std::string::npos, file.c_str());
    }

    // A competition of the user's: the rules typed are the ones the next opening
    // shows and keeps, without a restart; a date typed over one that did not read stays.
    void leRegoleDiUnConcorsoDellUtenteValgonoSubito()
    {
        amb->ScriviBanca({ "Primo", "Secondo" }, prova::Domande(12, 2), "sorgente.dat");
        cCatalogoConcorsi catalogo;
        QVERIFY(catalogo.Carica());
        cVoceCatalogo voce;
        voce.Codice = "MIO";
        voce.Descrizione = "Il mio concorso";
        voce.DomandeEsame = 5;
        // Adds the source bank to the catalogue under the MIO entry, with five exam questions.
        QVERIFY(catalogo.Aggiungi(amb->cartella.File("sorgente.dat"), voce).ok());
        const std::string elenco = "dati-utente/banche/concorsi.ini";
        // An unreadable date line is appended by hand to the user's competition list.
        amb->cartella.Scrivi(elenco, amb->cartella.Leggi(elenco) + "DataEsame=domani\n");
        // Registered after the edit, so the competition is built from the list with the appended
        // line.
        RegistraConcorsiUtente();
        QVERIFY(TrovaConcorso("MIO"));
        TestCorrente.FileConcorso = TrovaConcorso("MIO")->NomeFile;

        frmRegoleProva::ImpostaAllaApertura([](frmRegoleProva& d) {
            Controllo<QLineEdit>(&d, "txtDataEsame")->setText(QStringLiteral("15/03/2027"));
            Controllo<QLineEdit>(&d, "txtMinuti")->setText(QStringLiteral("45"));
            QTest::mouseClick(Controllo<QPushButton>(&d, "cmdInizia"), Qt::LeftButton);
        });
        QVERIFY(AvviaSimulazione(nullptr, TrovaConcorso("MIO")));
        QString data, minuti;
        frmRegoleProva::ImpostaAllaApertura([&](frmRegoleProva& d) {
            data = Controllo<QLineEdit>(&d, "txtDataEsame")->text();
            minuti = Controllo<QLineEdit>(&d, "txtMinuti")->text();
            Controllo<QLineEdit>(&d, "txtDomande")->setText(QStringLiteral("6"));
            QTest::mouseClick(Controllo<QPushButton>(&d, "cmdInizia"), Qt::LeftButton);
        });
        // The second opening must show what the first one saved, without registering again, and
        // then saves 6 questions.
        QVERIFY(AvviaSimulazione(nullptr, TrovaConcorso("MIO")));
        QCOMPARE(data, QStringLiteral("15/03/2027"));
        QCOMPARE(minuti, QStringLiteral("45"));
        const std::string testo = amb->cartella.Leggi(elenco);
        // The saved block holds the new count, the kept minutes and the typed date in
        // year-month-day form, in that order, and the unreadable word is gone.
        QVERIFY2(testo.find("\nDomandeEsame=6\nMinutiEsame=45\nDataEsame=2027-03-15\n") != std::string::npos
                && testo.find("domani") == std::string::npos,
            testo.c_str());
    }

    // A bank with fewer questions that can be asked than the rules want: the
    // rules window says so before "Inizia", the test has all of them and no
    // annulled one, and the outcome says why it was shorter. Nothing is written
    // until the hand-in, not even the statistics file.
    void bancaCortaEProvaSenzaTracceFinoAllaConsegna()
    {
        std::vector<prova::Domanda> domande;
        for (int32_t id = 1; id <= 10; ++id)
            domande.emplace_back(id, 1, id % 3 == 0 ? 9 : 1); // 3, 6 and 9 annulled
        // Of ids 1 to 10, the three multiples of 3 are annulled, so 7 questions can be asked.
        amb->ScriviBanca({ "Diritto" }, domande);
        const std::string rec = amb->cartella.File("gui_banca.dat.rec");

        Inizia([](frmRegoleProva& d) {
            auto* nota = Controllo<QLabel>(&d, "lbDisponibili");
            QVERIFY(nota->isVisibleTo(&d)); // 100 asked
            QCOMPARE(nota->text(),
                QStringLiteral("La banca ha 7 quesiti che si possono porre (gli annullati non si pongono): la prova "
                               "ne avrà 7, non 100."));
            // At 7 the note hides, and at 10 it shows again.
            Controllo<QLineEdit>(&d, "txtDomande")->setText(QStringLiteral("7"));
            QVERIFY(!nota->isVisibleTo(&d));
            Controllo<QLineEdit>(&d, "txtDomande")->setText(QStringLiteral("10"));
            QVERIFY(nota->isVisibleTo(&d));
            QTest::mouseClick(Controllo<QPushButton>(&d, "cmdInizia"), Qt::LeftButton);
        });
        QVERIFY(sim);
        // Seven questions, and the loop below shows none of them is annulled.
        QCOMPARE(sim->Motore().Count(), 7);
        for (int32_t n = 1; n <= 7; ++n)
            QVERIFY(sim->Motore().Quesito(n)->Difficolta != 9);
        Tasto(Qt::Key_A);
        // Giving an answer creates no record file.
        QVERIFY(!cFileSystem::Esiste(rec));
        // The queued Si answers the abandon question, so closing the window discards the test.
        amb->piattaforma.messageBox.risposte = { Risposta::Si };
        sim->close();
        QTRY_VERIFY(!sim);
        for (const char* file : { "gui_banca.dat.rec", "gui_banca.log", "gui_banca.sim" })
            QVERIFY2(!cFileSystem::Esiste(amb->cartella.File(file)), file);

        // The dialog now opens with the 10 saved by the first run, so the outcome compares 7 with
        // 10.
        Inizia([](frmRegoleProva& d) { QTest::mouseClick(Controllo<QPushButton>(&d, "cmdInizia"), Qt::LeftButton); });
        QVERIFY(sim);
        Tasto(Qt::Key_A);
        amb->piattaforma.messageBox.risposte = { Risposta::Si };
        // Ctrl+Return hands the test in, and the queued Si confirms it.
        Tasto(Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!sim);
        auto* esito = prova::Finestra<frmEsitoSimulazione>("frmEsitoSimulazione");
        QVERIFY(esito);
        auto* mancanti = Controllo<QLabel>(esito, "lbQuesitiMancanti");
        QVERIFY(mancanti->isVisibleTo(esito));
        QCOMPARE(mancanti->text(),
            QStringLiteral("La prova ha avuto 7 quesiti invece di 10: la banca non ne ha altri che si possano porre "
                           "(i quesiti annullati non si pongono)."));
        QVERIFY(!Controllo<QLabel>(esito, "lbTempoScaduto")->isVisibleTo(esito));
        // Made at hand-in, one record per question of the bank, the test's questions shown once.
        QCOMPARE(std::filesystem::file_size(rec), uintmax_t(20 * 10));
        QVERIFY(cFileSystem::Esiste(amb->cartella.File("gui_banca.sim")));
    }

    void tastiPulsantiEConsegna()
    {
        cRegoleProva regole;
        regole.Domande = 6;
        regole.Minuti = 30;
        // Worked from the score below: one right at 1 minus one wrong at 0.25 gives 0.75, so -2500
        // means -0.25 and these values are in ten-thousandths of a point.
        regole.PuntiErrata = -2500;
        QVERIFY(Apri(6, regole));
        QCOMPARE(Controllo<QLabel>(sim.data(), "lbNumero")->text(), QStringLiteral("Quesito 1 di 6"));
        QCOMPARE(Controllo<QLabel>(sim.data(), "lbTempo")->text(), QStringLiteral("00:30:00"));

        Tasto(Qt::Key_B);
        QCOMPARE(Data(1), 2);
        Tasto(Qt::Key_B); // again: cleared
        QCOMPARE(Data(1), 0);
        Tasto(Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Data(1), 0); // Ctrl+A is no answer; Shift is ignored, as in the drill
        Tasto(Qt::Key_A, Qt::ShiftModifier);
        QCOMPARE(Data(1), 1);
        // Right and PageDown together move from question 1 to question 3.
        Tasto(Qt::Key_Right);
        Tasto(Qt::Key_PageDown);
        QCOMPARE(sim->Motore().Posizione(), 3);
        // Answer buttons are numbered from 0, so cmdRisposta_3 is D, stored as 4.
        QTest::mouseClick(Controllo<QPushButton>(sim.data(), "cmdRisposta_3"), Qt::LeftButton);
        QCOMPARE(Data(3), 4);
        Tasto(Qt::Key_F2);
        QVERIFY(sim->Motore().DaRivedere(3));
        // The chosen answer has a tick and white on dark, not only another pastel.
        QVERIFY(Controllo<QLabel>(sim.data(), "lbRisposta_3")->text().startsWith(QStringLiteral("\u2714 D")));
        QVERIFY(Controllo<QLabel>(sim.data(), "lbRisposta_0")->text().startsWith(QStringLiteral("A ")));
        auto* etichetta = Controllo<QLabel>(sim.data(), "lbRisposta_3");
        QCOMPARE(etichetta->palette().color(etichetta->foregroundRole()), QColor(Qt::white));
        // Sampled a few pixels in, away from the border, on the chosen D and on the unchosen A;
        // the chosen one must be darker by more than 100 in lightness.
        const QColor scelta = Pixel(Controllo<QPushButton>(sim.data(), "cmdRisposta_3"), 4, 4);
        const QColor altra = Pixel(Controllo<QPushButton>(sim.data(), "cmdRisposta_0"), 4, 4);
        QVERIFY2(altra.lightness() - scelta.lightness() > 100, qPrintable(scelta.name() + " " + altra.name()));
        // Flagged and answered: the ground stays green, the border turns orange.
        auto* numero = Controllo<QPushButton>(sim.data(), "cmdNumero_3");
        // The ground is sampled at the bottom middle and the border at the middle of the left
        // edge.
        const QColor fondo = Pixel(numero, numero->width() / 2, numero->height() - 6);
        const QColor bordo = Pixel(numero, 1, numero->height() / 2);
        QVERIFY2(fondo.green() > 200 && fondo.red() < 200, qPrintable(fondo.name()));
        QVERIFY2(bordo.red() > 200 && bordo.green() > 100 && bordo.green() < 180 && bordo.blue() < 80,
            qPrintable(bordo.name()));
        Tasto(Qt::Key_PageUp);
        Tasto(Qt::Key_Left);
        Tasto(Qt::Key_Left); // stays on the first
        QCOMPARE(sim->Motore().Posizione(), 1);
        QTest::mouseClick(Controllo<QPushButton>(sim.data(), "cmdNumero_6"), Qt::LeftButton);
        QCOMPARE(sim->Motore().Posizione(), 6);
        // Avanti on the last question leaves the position unchanged, as Left did on the first.
        QTest::mouseClick(Controllo<QPushButton>(sim.data(), "cmdAvanti"), Qt::LeftButton);
        QCOMPARE(sim->Motore().Posizione(), 6);
        QTest::mouseClick(Controllo<QPushButton>(sim.data(), "cmdIndietro"), Qt::LeftButton);
        QCOMPARE(sim->Motore().Posizione(), 5);
        QTest::mouseClick(Controllo<QPushButton>(sim.data(), "cmdRivedi"), Qt::LeftButton);
        QVERIFY(sim->Motore().DaRivedere(5));
        // Nothing shown, nothing written during the test.
        QVERIFY(amb->piattaforma.messageBox.mostrati.empty());
        QVERIFY(!cFileSystem::Esiste(amb->cartella.File("gui_banca.log")));

        amb->piattaforma.messageBox.risposte = { Risposta::No };
        // No keeps the test open; the question counts 4 unanswered, because only questions 1 and 3
        // have answers.
        Tasto(Qt::Key_Return, Qt::ControlModifier);
        QVERIFY(sim && sim->isVisible());
        const auto& domanda = amb->piattaforma.messageBox.mostrati.back();
        QCOMPARE(domanda.testo, std::string("Consegnare la prova? Quesiti senza risposta: 4"));
        QCOMPARE(domanda.titolo, std::string("Consegna della prova"));
        QVERIFY(domanda.pulsanti == Pulsanti::SiNo && domanda.predefinita == Risposta::Si);

        QTest::mouseClick(Controllo<QPushButton>(sim.data(), "cmdConsegna"), Qt::LeftButton);
        QTRY_VERIFY(!sim);
        auto* esito = prova::Finestra<frmEsitoSimulazione>("frmEsitoSimulazione");
        QVERIFY(esito);
        QCOMPARE(esito->windowTitle(), QStringLiteral("Esito della simulazione"));
        // Every question's right answer is A: question 1 right, question 3 wrong.
        QCOMPARE(Controllo<QLabel>(esito, "lbPunteggio")->text(), QStringLiteral("Punteggio: 0,75 su 6"));
        // These rules set no pass mark, so no verdict line is shown.
        QVERIFY(!Controllo<QLabel>(esito, "lbGiudizio")->isVisible());
        QCOMPARE(Controllo<QLabel>(esito, "lbConteggi")->text(),
            QStringLiteral("Esatte: 1    Errate: 1    Senza risposta: 4"));
        // One row for each of the bank's two topics.
        QCOMPARE(Controllo<QTableWidget>(esito, "tblArgomenti")->rowCount(), 2);
        const std::string log = amb->cartella.Leggi("gui_banca.log");
        // The test's line (order 5), then the two answers only.
        QVERIFY(log.rfind("DOM:12/12/2026 21:49|0|gui_banca.dat|5|", 0) == 0);
        // Three line ends: the test's header line and one line for each of the two answers given.
        QCOMPARE(std::count(log.begin(), log.end(), '\n'), 3);
        QVERIFY(log.find("|1\r\n") != std::string::npos && log.find("|0\r\n") != std::string::npos);
        // The simulation line carries the counts 6, 1, 1 and 4 and the score 0.75 written with a
        // point.
        QVERIFY(amb->cartella.Leggi("gui_banca.sim").find("|6|1|1|4|0.75|6||") != std::string::npos);
        // Both globals are null after the hand-in.
        QVERIFY(!QuesitiTest && !StatisticheBase);

        QTest::mouseClick(Controllo<QPushButton>(esito, "cmdRivedi"), Qt::LeftButton);
        QVERIFY(esito->Revisione() && esito->Revisione()->isVisible());
        QVERIFY(esito->TestoRevisione().contains(QStringLiteral("la tua risposta")));
        // The filters: 1 right, 3 wrong and flagged, 5 flagged and blank, 2, 4, 6 blank.
        auto* testo = Controllo<QTextBrowser>(esito->Revisione(), "txtRevisione");
        // Which of questions 1 to 6 the review shows at the moment, found by their "N. Domanda"
        // headings.
        auto numeri = [&] {
            QList<int> trovati;
            for (int n = 1; n <= 6; ++n)
                if (testo->toPlainText().contains(QStringLiteral("%1. Domanda").arg(n)))
                    trovati << n;
            return trovati;
        };
        QCOMPARE(numeri(), (QList<int> { 1, 2, 3, 4, 5, 6 }));
        const struct {
            const char* opzione;
            QList<int> numeri;
        } filtri[] = { { "optErrati", { 3 } }, { "optSenzaRisposta", { 2, 4, 5, 6 } }, { "optDaRivedere", { 3, 5 } },
            { "optTutti", { 1, 2, 3, 4, 5, 6 } } };
        for (const auto& f : filtri) {
            QTest::mouseClick(Controllo<QRadioButton>(esito->Revisione(), f.opzione), Qt::LeftButton);
            QCOMPARE(numeri(), f.numeri);
        }
        esito->Revisione()->accept();
        // The counter is still 0 after the review is closed and becomes 1 only when the outcome
        // window is closed.
        QCOMPARE(amb->impostazioniAperte, 0);
        QTest::mouseClick(Controllo<QPushButton>(esito, "cmdChiudi"), Qt::LeftButton);
        QCOMPARE(amb->impostazioniAperte, 1);
    }

    void tempoScadutoConsegnaSenzaChiedere()
    {
        cRegoleProva regole;
        regole.Domande = 4;
        regole.Minuti = 2;
        // At ten-thousandths of a point, 10000 is the pass mark of 1 that the verdict shows; the
        // single A answer reaches it.
        regole.Soglia = 10000;
        QVERIFY(Apri(4, regole));
        Tasto(Qt::Key_A);
        auto* tempo = Controllo<QLabel>(sim.data(), "lbTempo");
        const QColor bianco = tempo->palette().color(QPalette::WindowText);
        // Each call counts one second. After 59 calls, 1:01 of the 2:00 is left in the normal
        // colour; the 60th call reaches 1:00 and turns it red.
        for (int i = 0; i < 59; ++i)
            sim->timCountDown_Timer();
        QCOMPARE(tempo->palette().color(QPalette::WindowText), bianco); // 1:01 left
        sim->timCountDown_Timer();
        QCOMPARE(tempo->text(), QStringLiteral("00:01:00"));
        const QColor ultimo = tempo->palette().color(QPalette::WindowText);
        QVERIFY2(ultimo.red() > 200 && ultimo.green() < 100, qPrintable(ultimo.name())); // the last minute: red
        // 59 more calls leave one second and the test still open; the 120th call hands it in
        // without asking anything.
        for (int i = 0; i < 59; ++i)
            sim->timCountDown_Timer();
        QVERIFY(sim && !sim->Consegnata());
        sim->timCountDown_Timer();
        QTRY_VERIFY(!sim);
        QVERIFY(amb->piattaforma.messageBox.mostrati.empty());
        auto* esito = prova::Finestra<frmEsitoSimulazione>("frmEsitoSimulazione");
        QVERIFY(esito);
        QCOMPARE(Controllo<QLabel>(esito, "lbGiudizio")->text(), QStringLiteral("SUPERATA  (punteggio minimo 1)"));
        QCOMPARE(Controllo<QLabel>(esito, "lbTempo")->text(), QStringLiteral("Tempo impiegato: 02:00"));
        auto* scaduto = Controllo<QLabel>(esito, "lbTempoScaduto");
        QVERIFY(scaduto->isVisibleTo(esito));
        QCOMPARE(scaduto->text(), QStringLiteral("Tempo scaduto: prova consegnata automaticamente"));
    }

    // A question's own answers in the review, an answer line with empty text included.
    void revisioneConLeRisposteDelQuesito()
    {
        amb->ScriviBanca({ "Diritto" }, prova::Domande(2, 1));
        std::string banca = amb->cartella.Leggi(prova::kBanca);
        const std::string vuota = "R2:" + CodificaTesto("Risposta 2", false) + "\r\n";
        banca.replace(banca.find(vuota), vuota.size(), "R2:\r\n"); // the first question's B is empty
        amb->cartella.Scrivi(prova::kBanca, banca);
        TestCorrente.FileBanca = prova::kBanca;
        TestCorrente.Ordine = 7; // bank order: the first question comes first
        TestCorrente.NonMescolare = true;
        CostruisciTest(Costruzione::Simulazione);
        cRegoleProva regole;
        regole.Domande = 2;
        MostraFinestraSimulazione(regole);
        sim = prova::Finestra<frmSimulazione>("frmSimulazione");
        QVERIFY(sim);
        // The empty B still gets its own button, so the question keeps all four answers.
        QVERIFY(Controllo<QPushButton>(sim.data(), "cmdRisposta_1")->isVisibleTo(sim.data()));
        amb->piattaforma.messageBox.risposte = { Risposta::Si };
        Tasto(Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!sim);
        auto* esito = prova::Finestra<frmEsitoSimulazione>("frmEsitoSimulazione");
        QVERIFY(esito);
        const QString html = esito->TestoRevisione();
        // Two questions times four answer rows, the empty answer counted.
        QCOMPARE(html.count(QStringLiteral("<tr>")), 8); // four answers each
    }

    void chiudereChiedeEAbbandonaSenzaScrivere()
    {
        cRegoleProva regole;
        regole.Domande = 3;
        QVERIFY(Apri(3, regole));
        Tasto(Qt::Key_A);
        amb->piattaforma.messageBox.risposte = { Risposta::No };
        sim->close();
        QVERIFY(sim && sim->isVisible());
        QCOMPARE(amb->piattaforma.messageBox.mostrati.back().testo,
            std::string("Abbandonare la simulazione? Le risposte date non saranno registrate."));
        // The abandon question defaults to No.
        QVERIFY(amb->piattaforma.messageBox.mostrati.back().predefinita == Risposta::No);
        amb->piattaforma.messageBox.risposte = { Risposta::Si };
        sim->close();
        QTRY_VERIFY(!sim);
        // Abandoning opens the settings window, as closing the outcome window does, but no outcome
        // window appears.
        QCOMPARE(amb->impostazioniAperte, 1);
        QVERIFY(!prova::Finestra("frmEsitoSimulazione"));
        QVERIFY(!cFileSystem::Esiste(amb->cartella.File("gui_banca.log")));
        QVERIFY(!cFileSystem::Esiste(amb->cartella.File("gui_banca.sim")));
        QVERIFY(!cFileSystem::Esiste(amb->cartella.File("gui_banca.dat.rec")));
    }

    void andamentoDisegnaIPunteggiConLaSoglia()
    {
        amb->ScriviBanca({ "Diritto" }, prova::Domande(4, 1));
        frmAndamento vuota(prova::kBanca);
        vuota.Carica();
        // With no .sim file the chart is hidden.
        QVERIFY(!Controllo<QChartView>(&vuota, "grSimulazioni")->isVisibleTo(&vuota));

        // Two lines that read and one that does not; the bad line is counted as discarded and the
        // other two are kept.
        amb->cartella.Scrivi("gui_banca.sim",
            "12/12/2026 21:49:52|4|2|1|1|1.67|4|1|95|4|60|1|-0.33|0\r\n"
            "riga rovinata\r\n"
            "13/12/2026 09:00:00|4|4|0|0|4|4||60|4|60|1|-0.33|0\r\n");
        frmAndamento finestra(prova::kBanca);
        finestra.Carica();
        QCOMPARE(finestra.Simulazioni().Risultati().size(), size_t(2));
        QCOMPARE(finestra.Simulazioni().RigheScartate(), 1);
        auto* grafico = Controllo<QChartView>(&finestra, "grSimulazioni");
        QVERIFY(grafico->isVisibleTo(&finestra));
        QCOMPARE(grafico->chart()->series().size(), 2); // the scores and the pass mark
    }

    // Under each question, the reason its bank gives, escaped and with its line
    // breaks; a question without one gets nothing.
    void revisioneConSpiegazioni()
    {
        auto quesiti = std::make_shared<cQuesiti>();
        for (int32_t codice : { 1, 2 }) {
            auto q = quesiti->Add(codice);
            q->Descrizione = CodificaTesto("Domanda " + std::to_string(codice), false);
            q->ImpostaRisposta(1, CodificaTesto("uno", false));
            q->ImpostaRisposta(2, CodificaTesto("due", false));
            q->RispostaCorretta = 1;
            // RispostaData is the question's code, so question 1 is answered right and question 2
            // wrong, with B.
            q->RispostaData = codice;
        }
        // Only the first question has a reason. Its &amp; stays as written, the <b> tags are
        // escaped and <br> remains a line break.
        quesiti->Item(1)->Spiegazione = CodificaTesto("Art. 77 &amp; <b>78</b><br>seconda riga", false);
        // An empty EsitoProva is enough, because the review text comes from the questions.
        frmEsitoSimulazione esito(cMotoreQuiz::EsitoProva {}, quesiti, "Concorso");
        const QString html = esito.TestoRevisione();
        const QString attesa
            = QStringLiteral("<b>Spiegazione:</b> Art. 77 &amp; &lt;b&gt;78&lt;/b&gt;<br>seconda riga</p>");
        QVERIFY2(html.contains(attesa), qPrintable(html));
        QCOMPARE(html.count(QStringLiteral("Spiegazione:")), 1);
        QVERIFY(html.indexOf(attesa) > html.indexOf(QStringLiteral("Domanda 1")));
        QVERIFY(html.indexOf(attesa) < html.indexOf(QStringLiteral("Domanda 2")));
    }

    void rigaDiComandoConCodiceSconosciuto()
    {
        // An unknown code on the command line shows a message and falls back to the competition
        // chooser.
        MainSimulazione("NESSUNO");
        QCOMPARE(amb->Testi().back(), std::string("Nessun concorso ha il codice \"NESSUNO\"."));
        QVERIFY(prova::Finestra("frmSelConcorso"));
    }
};

QTEST_MAIN(TestFrmSimulazione)
#include "tst_frmSimulazione.moc"
