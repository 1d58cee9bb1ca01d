// The generator's wizard: the frame's navigation and closing rules, what the
// steps ask and store, and whole runs to the end step.

#include "WizardFixture.h"

#include "generator/ucsProgressSlider.h"
#include "model/FileTesto.h"
#include "model/Numeri.h"

#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <filesystem>
#include <new>

using piattaforma::Risposta;
using wizard::Banco;

// Registers Risposta with Qt's metatype system, so addColumn<Risposta> and QFETCH can carry it.
Q_DECLARE_METATYPE(piattaforma::Risposta)

class tst_LastrafoWizard : public QObject {
    Q_OBJECT

private slots:
    void passi();
    void memoriaEsaurita();
    void chiusura_data();
    void chiusura();
    void esci_data();
    void esci();
    void formato();
    void avvisoQuesiti_data();
    void avvisoQuesiti();
    void opzioni();
    void soluzioni();
    void documento_data();
    void documento();
    void tipoDocumento_data();
    void tipoDocumento();
    void pdfSenzaApplicazione();
    void progressSlider_data();
    void progressSlider();
};

namespace {

// A word processor that starts but cannot add a document.
class WordGuasto : public IWordApplication, public IWordSelection {
public:
    // Always fails. The text "documento non creato" comes back in the "building fails" message,
    // after the code 1002.
    Esito DocumentsAdd(IWordDocument*&) override { return Esito::Fallito("documento non creato"); }
    // 72 points per inch over 2.54 cm per inch. For example, 2.54 cm gives 72 points.
    double CentimetersToPoints(double centimetri) const override { return centimetri * 72.0 / 2.54; }
    // The same object also serves as the selection, so one instance covers both interfaces.
    IWordSelection& Selection() override { return *this; }
    // The call succeeds, but reports false alongside the Ok.
    EsitoVisible SetVisible(bool) override { return { Esito::Ok(), false }; }
    Esito SetStyle(const std::string&) override { return Esito::Ok(); }
    Esito SetAlignment(int32_t) override { return Esito::Ok(); }
};

// From the welcome step on to step n, choosing the columns layout on the way.
bool AlPasso(Banco& banco, int n)
{
    // Clicks forward once per pass until step n is reached.
    while (banco.Passo() < n) {
        // On step 3, forward stays disabled while Formato is 0. Choosing columns enables it, and
        // with columns even 500 questions bring no warning (see avvisoQuesiti).
        if (banco.Passo() == 3 && ModGlobalLF::ImpostazioniStampa.Formato == 0)
            banco.CliccaControllo("picFormat1");
        const int prima = banco.Passo();
        banco.Clicca("cmdWalk1");
        // A click that leaves the step unchanged (a disabled button, a warning answered No) stops
        // the loop instead of spinning forever.
        if (banco.Passo() == prima)
            return false;
    }
    return banco.Passo() == n;
}

bool Chiusa(Banco& banco)
{
    // Closing may take effect on a later event, so this waits up to 2000 ms for finestra to become
    // null.
    return QTest::qWaitFor([&] { return banco.finestra.isNull(); }, 2000);
}

} // namespace

void tst_LastrafoWizard::passi()
{
    // Position, title, description, back / forward / "Esci" enabled.
    struct Atteso {
        int passo;
        const char* titolo;
        const char* descrizione;
        // Three characters, for back, forward and "Esci" in that order. 1 means enabled.
        const char* pulsanti;
    };
    const Atteso attesi[] = {
        { 1, "Attendere!", "E' in corso l'avvio di Lastrafo.ORV...", "000" },
        { 2, "Introduzione", "Benvenuto in Lastrafo.ORV!", "011" }, // forward-only: no back
        { 3, "Formato di stampa", "Selezionare il formato di stampa dei quesiti", "101" }, // no layout yet
        { 4, "Opzioni", "Indicare le impostazioni del documento", "111" },
        { 5, "Clicca su Avanti!", "Tutto è pronto per la generazione del documento", "111" },
        { 6, "Attendere!", "E' in corso l'elaborazione del documento", "000" },
        { 7, "Fine operazione", "Arrivederci al prossimo documento!", "010" },
    };

    Banco banco;
    banco.ScriviBanca(3);
    QVERIFY(banco.Avvia(banco.ScriviSessione("1;2;3;")));
    QCOMPARE(banco.finestra->windowTitle(), QString("Lastrafo.ORV"));
    for (const Atteso& a : attesi) {
        // Step 2 appears only after the asynchronous reading of the session has finished.
        if (a.passo == 2)
            QVERIFY(banco.AttendiLettura());
        // Each of steps 3 to 6 is reached by one forward click from the step before it.
        if (a.passo == 3 || a.passo == 4 || a.passo == 5 || a.passo == 6)
            banco.Clicca("cmdWalk1");
        // Step 7 is not clicked to: it follows on its own once the document has been built.
        if (a.passo == 7)
            QVERIFY(banco.AttendiFine());
        QCOMPARE(banco.Passo(), a.passo);
        QCOMPARE(banco.Testo(-1, "lbHeader"), QString::fromUtf8(a.titolo));
        QCOMPARE(banco.Testo(-1, "lbDesc"), QString::fromUtf8(a.descrizione));
        QCOMPARE(banco.Pulsanti(), std::string(a.pulsanti));
        // Choosing a layout turns forward on. Without this, the click meant for step 4 would stay
        // on step 3.
        if (a.passo == 3) {
            banco.CliccaControllo("picFormat1");
            QCOMPARE(banco.Pulsanti(), std::string("111"));
        }
    }
    // On the end step the forward button is relabelled and acts as finish.
    QCOMPARE(banco.Pulsante("cmdWalk1")->text(), QString("&Fine"));
}

// Running out of memory while reading the questions: a message, and the
// program ends as for any other reading failure.
void tst_LastrafoWizard::memoriaEsaurita()
{
    Banco banco;
    banco.ScriviBanca(3);
    QVERIFY(banco.Avvia(banco.ScriviSessione("1;2;3;")));
    // The hook throws before the questions are read, which simulates running out of memory.
    prova::ImpostaPrimaDiLeggere([] { throw std::bad_alloc(); });
    const bool letto = banco.AttendiLettura();
    // The hook is cleared before any check. A failing QVERIFY returns early, and the hook would
    // otherwise stay set for later tests.
    prova::ImpostaPrimaDiLeggere({});
    QVERIFY(!letto);
    QCOMPARE(banco.terminato, 1);
    const auto& mostrati = banco.piattaforma.messageBox.mostrati;
    QCOMPARE(mostrati.size(), size_t { 1 });
    QCOMPARE(mostrati[0].testo, std::string("Memoria insufficiente per leggere i quesiti da stampare."));
}

void tst_LastrafoWizard::chiusura_data()
{
    QTest::addColumn<int>("passo");
    QTest::addColumn<bool>("consentita");
    QTest::newRow("1 reading") << 1 << false;
    // Steps 2 to 5 all allow closing. addRow names these rows by their step number.
    for (int passo = 2; passo <= 5; ++passo)
        QTest::addRow("%d", passo) << passo << true;
    QTest::newRow("6 building") << 6 << false;
    QTest::newRow("7 end") << 7 << false;
}

void tst_LastrafoWizard::chiusura()
{
    QFETCH(int, passo);
    QFETCH(bool, consentita);

    Banco banco;
    // Step 1 is held only by starting and not waiting for the reading, so the check runs while the
    // step is still on screen.
    if (passo == 1) {
        banco.ScriviBanca(3);
        QVERIFY(banco.Avvia(banco.ScriviSessione("1;")));
    } else {
        QVERIFY(banco.AvviaCon(3));
        // AlPasso can click up to step 6 at most. Step 7 is then reached by waiting for the build
        // to finish.
        QVERIFY(AlPasso(banco, std::min(passo, 6)));
        if (passo == 7)
            QVERIFY(banco.AttendiFine());
    }
    QCOMPARE(banco.Passo(), passo);

    // The close box asks nothing: it closes or it does not.
    QCOMPARE(banco.finestra->close(), consentita);
    QVERIFY(banco.piattaforma.messageBox.mostrati.empty());
    if (consentita) {
        QVERIFY(Chiusa(banco));
        return;
    }
    QVERIFY(banco.finestra->isVisible());
    if (passo == 7) {
        // Esc does nothing while "Esci" is off; "&Fine" ends without a question.
        QTest::keyClick(banco.finestra, Qt::Key_Escape);
        QVERIFY(banco.piattaforma.messageBox.mostrati.empty());
        QVERIFY(banco.finestra);
        // The forward button, now "&Fine", closes the window directly.
        banco.Clicca("cmdWalk1");
        QVERIFY(Chiusa(banco));
        QVERIFY(banco.piattaforma.messageBox.mostrati.empty());
    }
}

void tst_LastrafoWizard::esci_data()
{
    QTest::addColumn<bool>("conEsc");
    QTest::addColumn<Risposta>("risposta");
    QTest::newRow("Esci, Yes") << false << Risposta::Si;
    QTest::newRow("Esci, No") << false << Risposta::No;
    QTest::newRow("Esc, Yes") << true << Risposta::Si;
    QTest::newRow("Esc, No") << true << Risposta::No;
}

void tst_LastrafoWizard::esci()
{
    QFETCH(bool, conEsc);
    QFETCH(Risposta, risposta);

    Banco banco;
    QVERIFY(banco.AvviaCon(3));
    QVERIFY(AlPasso(banco, 4));
    // The fake message box consumes this queued answer for the confirmation it shows.
    banco.piattaforma.messageBox.risposte.push_back(risposta);
    if (conEsc)
        QTest::keyClick(banco.finestra, Qt::Key_Escape);
    else
        banco.Clicca("cmdEsci");

    const auto& mostrati = banco.piattaforma.messageBox.mostrati;
    QCOMPARE(mostrati.size(), size_t { 1 });
    QCOMPARE(mostrati[0].testo, std::string("Vuoi uscire da Lastrafo.ORV?"));
    QCOMPARE(mostrati[0].titolo, std::string("Lastrafo.ORV"));
    QVERIFY(mostrati[0].icona == piattaforma::Icona::Domanda);
    QVERIFY(mostrati[0].pulsanti == piattaforma::Pulsanti::SiNo);
    // The default button is No, so pressing Enter by accident keeps the program open.
    QVERIFY(mostrati[0].predefinita == Risposta::No);
    if (risposta == Risposta::Si) {
        QVERIFY(Chiusa(banco));
    } else {
        // Gives any queued close time to happen before checking that the window is still visible.
        QTest::qWait(20);
        QVERIFY(banco.finestra && banco.finestra->isVisible());
        QCOMPARE(banco.Passo(), 4);
        QCOMPARE(banco.Pulsanti(), std::string("111"));
    }
}

void tst_LastrafoWizard::formato()
{
    Banco banco;
    QVERIFY(banco.AvviaCon(3));
    QVERIFY(AlPasso(banco, 3));
    // 0 means no layout chosen yet. Step 3 does not pick one for the user.
    QCOMPARE(ModGlobalLF::ImpostazioniStampa.Formato, 0);
    QVERIFY(!banco.Pulsante("cmdWalk1")->isEnabled());

    // Back and forward again with no layout chosen: forward stays off, and
    // even a forward request stays on the step.
    banco.Clicca("cmdWalk0");
    QCOMPARE(banco.Passo(), 2);
    banco.Clicca("cmdWalk1");
    QCOMPARE(banco.Passo(), 3);
    QCOMPARE(banco.Pulsanti(), std::string("101"));
    // Asking to advance directly, bypassing the disabled button, is also refused.
    ModGlobalLF::Avanza();
    QCOMPARE(banco.Passo(), 3);

    const auto sfondo
        = [&](const char* nome) { return wizard::Controllo(banco.finestra, nome)->palette().color(QPalette::Window); };
    const auto grassetto = [&](const char* nome) { return wizard::Controllo(banco.finestra, nome)->font().bold(); };

    banco.CliccaControllo("picFormat1");
    // Picture 1 stores 2 and caption 0 stores 1: each layout is stored as its index plus one.
    QCOMPARE(ModGlobalLF::ImpostazioniStampa.Formato, 2);
    QVERIFY(banco.Pulsante("cmdWalk1")->isEnabled());
    banco.Clicca("cmdWalk1");
    QCOMPARE(banco.Passo(), 4);
    banco.Clicca("cmdWalk0");
    QCOMPARE(banco.Passo(), 3);
    // Initialize ran on the first visit only: forward stays on, the choice stands.
    QVERIFY(banco.Pulsante("cmdWalk1")->isEnabled());
    QCOMPARE(ModGlobalLF::ImpostazioniStampa.Formato, 2);

    // The caption chooses like its picture.
    banco.CliccaControllo("lbHeaderFormato0");
    QCOMPARE(ModGlobalLF::ImpostazioniStampa.Formato, 1);
    // The chosen layout's picture turns green and the other turns grey. Only the chosen caption is
    // bold.
    QCOMPARE(sfondo("picFormat0"), QColor(128, 255, 160));
    QCOMPARE(sfondo("picFormat1"), QColor(128, 128, 128));
    QVERIFY(grassetto("lbHeaderFormato0"));
    QVERIFY(!grassetto("lbHeaderFormato1"));
}

void tst_LastrafoWizard::avvisoQuesiti_data()
{
    QTest::addColumn<int>("quesiti");
    QTest::addColumn<QString>("scelta");
    QTest::addColumn<Risposta>("risposta");
    QTest::addColumn<bool>("avviso");
    QTest::addColumn<int>("passo");

    // With rows and 500 questions a warning appears. Answering No stays on step 3, Yes moves to
    // step 4.
    QTest::newRow("500 in rows, No") << 500 << "picFormat0" << Risposta::No << true << 3;
    QTest::newRow("500 in rows, Yes") << 500 << "picFormat0" << Risposta::Si << true << 4;
    // 499 questions in rows stays below the warning threshold.
    QTest::newRow("499 in rows") << 499 << "picFormat0" << Risposta::No << false << 4;
    // In columns, 500 questions bring no warning.
    QTest::newRow("500 in columns") << 500 << "picFormat1" << Risposta::No << false << 4;
}

void tst_LastrafoWizard::avvisoQuesiti()
{
    QFETCH(int, quesiti);
    QFETCH(QString, scelta);
    QFETCH(Risposta, risposta);
    QFETCH(bool, avviso);
    QFETCH(int, passo);

    Banco banco;
    // Starts with a bank and session of that many questions, then the click moves from the welcome
    // step to step 3.
    QVERIFY(banco.AvviaCon(quesiti));
    banco.Clicca("cmdWalk1");
    banco.CliccaControllo(scelta.toLatin1().constData());
    // Recorded so the check can show that answering the warning leaves the chosen layout
    // unchanged.
    const int32_t formato = ModGlobalLF::ImpostazioniStampa.Formato;
    // Queued before the click. With no warning it is simply left unused.
    banco.piattaforma.messageBox.risposte.push_back(risposta);
    banco.Clicca("cmdWalk1");

    const auto& mostrati = banco.piattaforma.messageBox.mostrati;
    QCOMPARE(mostrati.size(), size_t { avviso ? 1u : 0u });
    if (avviso) {
        QCOMPARE(mostrati[0].testo,
            std::string("Per il formato selezionato e il numero di quesiti da stampare, "
                        "l'operazione potrebbe richiedere alcuni minuti.\r\n"
                        "Si vuole proseguire?"));
        QCOMPARE(mostrati[0].titolo, std::string("Attenzione!"));
        QVERIFY(mostrati[0].icona == piattaforma::Icona::Avviso);
        QVERIFY(mostrati[0].pulsanti == piattaforma::Pulsanti::SiNo);
        QVERIFY(mostrati[0].predefinita == Risposta::No);
    }
    QCOMPARE(banco.Passo(), passo);
    QCOMPARE(ModGlobalLF::ImpostazioniStampa.Formato, formato);
}

void tst_LastrafoWizard::opzioni()
{
    Banco banco;
    QVERIFY(banco.AvviaCon(3));
    QVERIFY(AlPasso(banco, 4));
    auto* ckNumeri = wizard::Controllo<QCheckBox>(banco.finestra, "ckNumeri");
    // Both options are hidden and unchecked, and they are stored as off when moving forward.
    for (const char* nascosta : { "ckArgomenti", "ckDifficolta" }) {
        auto* casella = wizard::Controllo<QCheckBox>(banco.finestra, nascosta);
        QVERIFY(!casella->isVisible());
        QVERIFY(!casella->isChecked());
    }
    QVERIFY(ckNumeri->isVisible());
    QVERIFY(ckNumeri->isChecked());

    // Going back forgets the change.
    ckNumeri->setChecked(false);
    // Back then forward again: the unchecked box is reset from the stored setting, which is still
    // on.
    banco.Clicca("cmdWalk0");
    banco.Clicca("cmdWalk1");
    QCOMPARE(banco.Passo(), 4);
    QVERIFY(ckNumeri->isChecked());
    QVERIFY(ModGlobalLF::ImpostazioniStampa.MostraCodici);

    // Going forward stores it, and the hidden options as off.
    ckNumeri->setChecked(false);
    // Forward is the only move that writes the options to ImpostazioniStampa.
    banco.Clicca("cmdWalk1");
    const cImpostazioniStampa& impostazioni = ModGlobalLF::ImpostazioniStampa;
    QVERIFY(!impostazioni.MostraCodici);
    QVERIFY(!impostazioni.MostraArgomenti);
    QVERIFY(!impostazioni.MostraDifficolta);
    // With no stored setting, solutions start off.
    QVERIFY(!impostazioni.StampaSoluzioni);
}

// "Stampa le soluzioni con le spiegazioni": off the first time, then what was
// chosen last, kept only by going forward.
void tst_LastrafoWizard::soluzioni()
{
    // Two separate runs, each with its own Banco. In the false run the setting is preloaded as
    // true, so the box starts checked and is then unchecked.
    for (const bool scelta : { true, false }) {
        Banco banco;
        if (!scelta)
            banco.piattaforma.settings.valori["StampaSoluzioni"] = TestoBooleano(true);
        QVERIFY(banco.AvviaCon(3));
        QVERIFY(AlPasso(banco, 4));
        auto* ckSoluzioni = wizard::Controllo<QCheckBox>(banco.finestra, "ckSoluzioni");
        QVERIFY(ckSoluzioni->isVisible());
        QCOMPARE(ckSoluzioni->text(), QString("Stampa le soluzioni con le spiegazioni"));
        // The box starts as the opposite of the choice the run will make.
        QCOMPARE(ckSoluzioni->isChecked(), !scelta);
        // Its row is free: the options it sits among show none there.
        for (const char* altra : { "ckNumeri", "lbFormatoDocumento", "optDocx" })
            QVERIFY(!ckSoluzioni->geometry().intersects(wizard::Controllo<QWidget>(banco.finestra, altra)->geometry()));
        ckSoluzioni->setChecked(scelta);
        banco.Clicca("cmdWalk1");
        QCOMPARE(ModGlobalLF::ImpostazioniStampa.StampaSoluzioni, scelta);
        // The choice is also written back to the setting, as a TestoBooleano.
        QCOMPARE(banco.piattaforma.settings.valori["StampaSoluzioni"], TestoBooleano(scelta));
    }
}

void tst_LastrafoWizard::documento_data()
{
    QTest::addColumn<bool>("numeri");
    QTest::addColumn<QString>("layout");
    QTest::addColumn<bool>("apribile"); // the desktop has an application for .docx
    QTest::addColumn<bool>("guasto"); // the word processor cannot add a document
    QTest::addColumn<QString>("messaggio"); // start of the message shown; empty: none
    QTest::addColumn<bool>("soluzioni"); // "Stampa le soluzioni con le spiegazioni"

    // The .docx is on disk all the same: no error, only where it is.
    const QString word = QString::fromUtf8(
        "Il documento Word è stato creato, ma sul PC non c'è un programma che lo apra (un elaboratore di testi per "
        "i file .docx).\r\n\r\nIl documento è stato salvato in:\r\n");
    QTest::newRow("rows, numbers") << true << "picFormat0" << true << false << QString() << false;
    QTest::newRow("columns, no numbers, solutions") << false << "picFormat1" << true << false << QString() << true;
    QTest::newRow("no application") << true << "picFormat0" << false << false << word << false;
    // Building fails. The message is code 1002 followed by the text from WordGuasto, shown with
    // the error icon.
    QTest::newRow("building fails")
        << true << "picFormat1" << true << true
        << "Errore inaspettato in fase di creazione del documento: 1002 - documento non creato" << true;
}

void tst_LastrafoWizard::documento()
{
    QFETCH(bool, numeri);
    QFETCH(QString, layout);
    QFETCH(bool, apribile);
    QFETCH(bool, guasto);
    QFETCH(QString, messaggio);
    QFETCH(bool, soluzioni);

    Banco banco;
    // Copies the fixture bank and session, whose 8 questions are used in the checks below.
    banco.cartella.Scrivi("wiz_banca.dat", wizard::LeggiDato("wiz_banca.dat"));
    banco.cartella.Scrivi("wiz_sessione.tmp", wizard::LeggiDato("wiz_sessione.tmp"));
    // Controls whether the fake opener succeeds. It records the path it was asked to open either
    // way.
    banco.piattaforma.opener.esito = apribile;
    if (guasto)
        ModGlobalLF::ImpostaFabbricaWord([] { return std::make_unique<WordGuasto>(); });

    // "*" turns shuffling on. The bare name is looked up in the program folder.
    QVERIFY(banco.Avvia("*wiz_sessione.tmp"));
    QVERIFY(banco.AttendiLettura());
    QCOMPARE(ModGlobalLF::Generatore->Quesiti().Count(), 8);
    // Forward to step 3, pick the row's layout, then forward to step 4 to set the options.
    banco.Clicca("cmdWalk1");
    banco.CliccaControllo(layout.toLatin1().constData());
    banco.Clicca("cmdWalk1");
    wizard::Controllo<QCheckBox>(banco.finestra, "ckNumeri")->setChecked(numeri);
    wizard::Controllo<QCheckBox>(banco.finestra, "ckSoluzioni")->setChecked(soluzioni);
    // The layout is already chosen, so AlPasso goes straight from step 4 to step 6.
    QVERIFY(AlPasso(banco, 6));
    QVERIFY(banco.AttendiFine());

    QCOMPARE(banco.Testo(6, "Label2"), QString("Operazione conclusa!"));
    QCOMPARE(banco.Pulsante("cmdWalk1")->text(), QString("&Fine"));
    const auto& mostrati = banco.piattaforma.messageBox.mostrati;
    QCOMPARE(mostrati.size(), size_t { messaggio.isEmpty() ? 0u : 1u });
    if (!messaggio.isEmpty()) {
        // startsWith is used because the "no application" message ends with the document path.
        QVERIFY2(QString::fromStdString(mostrati[0].testo).startsWith(messaggio), mostrati[0].testo.c_str());
        QCOMPARE(mostrati[0].titolo, std::string("Attenzione!"));
        // The error icon appears when the build failed; the information icon appears when only
        // opening failed.
        QVERIFY(mostrati[0].icona == (apribile ? piattaforma::Icona::Errore : piattaforma::Icona::Informazione));
        if (!apribile)
            QVERIFY(QString::fromStdString(mostrati[0].testo)
                        .endsWith(QString::fromStdString(ModGlobalLF::Generatore->PercorsoDocumento())));
    }

    // The end step names the document whenever one was written.
    const std::string percorso = ModGlobalLF::Generatore->PercorsoDocumento();
    auto* lbPercorso = wizard::Controllo<QLabel>(banco.finestra, "lbPercorso");
    // The path label is shown only when a document was written.
    QCOMPARE(lbPercorso->isVisible(), !guasto);
    if (!guasto) {
        QVERIFY(std::filesystem::is_regular_file(percorso));
        QVERIFY(lbPercorso->text().contains(QString::fromStdString(percorso)));
        // The opener was asked exactly once, for this path, even in the row where opening fails.
        QCOMPARE(banco.piattaforma.opener.aperti, std::vector<std::string> { percorso });
        // The first question of the session is code 7, official number 203.
        const std::string xml = wizard::VoceDocx(percorso, "word/document.xml");
        QVERIFY(xml.find("Un foglio di calcolo") != std::string::npos);
        // The official number follows "(n." after a word joiner, U+2060. It appears only when
        // numbers are on.
        QCOMPARE(xml.find("(n.\u2060"
                          "203)")
                != std::string::npos,
            numeri);
        // The "Soluzioni" heading appears only when solutions were asked for.
        QCOMPARE(xml.find(">Soluzioni<") != std::string::npos, soluzioni);
    }

    banco.Clicca("cmdWalk1");
    QVERIFY(Chiusa(banco));
}

void tst_LastrafoWizard::tipoDocumento_data()
{
    QTest::addColumn<QString>("ricordato"); // setting "FormatoDocumento" before the run
    QTest::addColumn<bool>("appDocx"); // the desktop has an application for .docx
    QTest::addColumn<QString>("predefinito"); // the option checked when the step shows
    QTest::addColumn<QString>("scelta"); // the option clicked; empty: none
    QTest::addColumn<QString>("estensione"); // of the file written

    // With no remembered format, the default is .docx if an application can open it, and PDF
    // otherwise.
    QTest::newRow("application for .docx") << "" << true << "optDocx"
                                           << ""
                                           << ".docx";
    QTest::newRow("no application for .docx") << "" << false << "optPdf"
                                              << ""
                                              << ".pdf";
    // A remembered format wins over what the desktop can open.
    QTest::newRow("PDF remembered") << "pdf" << true << "optPdf"
                                    << ""
                                    << ".pdf";
    QTest::newRow(".docx remembered") << "docx" << false << "optDocx"
                                      << ""
                                      << ".docx";
    // Clicking the other option changes the file type from the default.
    QTest::newRow("PDF chosen") << "" << true << "optDocx"
                                << "optPdf"
                                << ".pdf";
    QTest::newRow(".docx chosen") << "" << false << "optPdf"
                                  << "optDocx"
                                  << ".docx";
}

void tst_LastrafoWizard::tipoDocumento()
{
    QFETCH(QString, ricordato);
    QFETCH(bool, appDocx);
    QFETCH(QString, predefinito);
    QFETCH(QString, scelta);
    QFETCH(QString, estensione);

    Banco banco;
    banco.cartella.Scrivi("wiz_banca.dat", wizard::LeggiDato("wiz_banca.dat"));
    banco.cartella.Scrivi("wiz_sessione.tmp", wizard::LeggiDato("wiz_sessione.tmp"));
    if (!ricordato.isEmpty())
        banco.piattaforma.settings.valori["FormatoDocumento"] = ricordato.toStdString();
    if (!appDocx)
        banco.piattaforma.opener.estensioniNote = { ".pdf" };

    QVERIFY(banco.Avvia("wiz_sessione.tmp"));
    QVERIFY(banco.AttendiLettura());
    QVERIFY(AlPasso(banco, 4));
    QCOMPARE(banco.Testo(3, "lbFormatoDocumento"), QString("Formato del documento:"));
    auto* optDocx = wizard::Controllo<QRadioButton>(banco.finestra, "optDocx");
    auto* optPdf = wizard::Controllo<QRadioButton>(banco.finestra, "optPdf");
    QVERIFY(optDocx && optPdf && optDocx->isVisible() && optPdf->isVisible());
    QCOMPARE(optDocx->text(), QString("Word (.docx)"));
    QCOMPARE(optPdf->text(), QString("PDF"));
    QCOMPARE(optPdf->isChecked(), predefinito == "optPdf");
    QCOMPARE(optDocx->isChecked(), predefinito == "optDocx");

    // A choice left with the back button is not kept.
    if (!scelta.isEmpty()) {
        // Clicks the option that is not the default, then leaves with back. Coming forward again
        // restores the default.
        banco.Clicca(predefinito == "optPdf" ? "optDocx" : "optPdf");
        banco.Clicca("cmdWalk0");
        banco.Clicca("cmdWalk1");
        QCOMPARE(optPdf->isChecked(), predefinito == "optPdf");
        banco.Clicca(scelta.toLatin1().constData());
    }
    // The go-ahead step names the kind of document chosen.
    QVERIFY(AlPasso(banco, 5));
    QCOMPARE(banco.Testo(4, "Label3"),
        QString::fromUtf8("Verrà creato un documento %1, che potrai stampare, inviare, registrare su disco, ecc...")
            .arg(estensione == ".pdf" ? "PDF" : "Word"));
    QVERIFY(AlPasso(banco, 6));
    QVERIFY(banco.AttendiFine());

    const std::string percorso = ModGlobalLF::Generatore->PercorsoDocumento();
    QVERIFY2(QString::fromStdString(percorso).endsWith(estensione), percorso.c_str());
    QVERIFY(std::filesystem::is_regular_file(percorso));
    QFile file(QString::fromStdString(percorso));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // "%PDF" begins every PDF file. "PK\x03\x04" begins a ZIP file, which is what a .docx is.
    QCOMPARE(file.read(4), QByteArray(estensione == ".pdf" ? "%PDF" : "PK\x03\x04"));
    QVERIFY(wizard::Controllo<QLabel>(banco.finestra, "lbPercorso")->text().contains(QString::fromStdString(percorso)));
    QCOMPARE(banco.piattaforma.opener.aperti, std::vector<std::string> { percorso });
    // The choice is remembered as the extension without its dot.
    QCOMPARE(banco.piattaforma.settings.valori["FormatoDocumento"], estensione.mid(1).toStdString());
    QVERIFY(banco.piattaforma.messageBox.mostrati.empty());
}

// A desktop that cannot show the PDF: the PDF was written all the same, so no
// error is shown; the message speaks of the PDF, not of Microsoft Word, and
// says where the file is, as the end step does.
void tst_LastrafoWizard::pdfSenzaApplicazione()
{
    Banco banco;
    banco.cartella.Scrivi("wiz_banca.dat", wizard::LeggiDato("wiz_banca.dat"));
    banco.cartella.Scrivi("wiz_sessione.tmp", wizard::LeggiDato("wiz_sessione.tmp"));
    // The remembered PDF format makes PDF the default, so no option needs clicking.
    banco.piattaforma.settings.valori["FormatoDocumento"] = "pdf";
    // Opening the written file fails, so the information message is shown instead of an error.
    banco.piattaforma.opener.esito = false;
    QVERIFY(banco.Avvia("wiz_sessione.tmp"));
    QVERIFY(banco.AttendiLettura());
    QVERIFY(AlPasso(banco, 6));
    QVERIFY(banco.AttendiFine());

    const auto& mostrati = banco.piattaforma.messageBox.mostrati;
    const std::string percorso = ModGlobalLF::Generatore->PercorsoDocumento();
    QVERIFY2(QString::fromStdString(percorso).endsWith(".pdf"), percorso.c_str());
    QVERIFY(std::filesystem::is_regular_file(percorso));
    QCOMPARE(mostrati.size(), size_t { 1 });
    QCOMPARE(QString::fromStdString(mostrati[0].testo),
        QString::fromUtf8("Il documento PDF è stato creato, ma sul PC non c'è un programma che lo apra (un lettore di "
                          "documenti PDF).\r\n\r\nIl documento è stato salvato in:\r\n")
            + QString::fromStdString(percorso));
    QVERIFY(mostrati[0].icona == piattaforma::Icona::Informazione);
    QVERIFY(wizard::Controllo<QLabel>(banco.finestra, "lbPercorso")->text().contains(QString::fromStdString(percorso)));
}

void tst_LastrafoWizard::progressSlider_data()
{
    // The bar is 395 pixels at full width and 1 at least (5925 and 15 twips).
    QTest::addColumn<int>("massimo");
    QTest::addColumn<int>("valore");
    QTest::addColumn<int>("larghezza"); // -1: as it was

    // Width is 1 + 394 * valore / massimo, rounded. Here 1 + 394 * 50 / 100 = 198.
    QTest::newRow("half") << 100 << 50 << 198;
    QTest::newRow("full") << 7 << 7 << 395;
    QTest::newRow("zero") << 7 << 0 << 1;
    // 1 + 394 * 20 / 10 = 789. A value above the maximum widens the bar past full width.
    QTest::newRow("beyond the scale, not clamped") << 10 << 20 << 789;
    // A zero maximum leaves the width untouched instead of dividing by zero.
    QTest::newRow("empty scale") << 0 << 0 << -1;
    // A negative value is ignored, and the width stays as it was.
    QTest::newRow("negative width") << 10 << -5 << -1;
}

void tst_LastrafoWizard::progressSlider()
{
    QFETCH(int, massimo);
    QFETCH(int, valore);
    QFETCH(int, larghezza);

    lastrafo::ProgressSlider slider;
    // Sets a known starting width, so rows expecting -1 can check that it did not change.
    slider.SetBarValue(30);
    const int prima = slider.LarghezzaBarra();
    QCOMPARE(prima, 119); // 1 + 394 * 0.3
    // The maximum is set before the value, so the width is computed against the row's scale.
    slider.SetBarUpper(massimo);
    slider.SetBarValue(valore);
    QCOMPARE(slider.LarghezzaBarra(), larghezza < 0 ? prima : larghezza);
}

QTEST_MAIN(tst_LastrafoWizard)
#include "tst_LastrafoWizard.moc"
