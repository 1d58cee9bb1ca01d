// The user's own competitions in the competition window: listed after the
// built-in ones, chosen like them, greyed when their bank is gone, and made
// from another program's question file with "Importa banca...".

#include "FinestreProva.h"

#include "model/FileTesto.h"
#include "trainer/cCatalogoConcorsi.h"
#include "trainer/frmNuovoConcorso.h"
#include "trainer/frmSelConcorso.h"
#include "trainer/frmStart.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>

using piattaforma::Icona;
using piattaforma::Risposta;
using prova::Controllo;

namespace {

// Test data from the folder named by TESSALIO_TEST_DATA: a good Aiken file, one the importer
// refuses, and a CSV whose preview has a bad row. Tests that must spoil a file between preview and
// import copy it into the temporary folder first, so these stay untouched.
const std::string kAiken = std::string(TESSALIO_TEST_DATA) + "/importa_mini_aiken.txt";
const std::string kAikenErrato = std::string(TESSALIO_TEST_DATA) + "/importa_errata_aiken.txt";
const std::string kUnaErrata = std::string(TESSALIO_TEST_DATA) + "/anteprima_una_errata.csv";

// Reads the whole file as raw bytes; a file that cannot be opened gives an empty string, because
// the stream iterator starts already at its end.
std::string Leggi(const std::string& percorso)
{
    std::ifstream file(percorso, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

} // namespace

// Each slot gets a fresh environment in init and drops it in cleanup, so files, message boxes and
// settings recorded by the fake platform never carry over from one test to the next.
class TestConcorsiUtente : public QObject {
    Q_OBJECT

    std::unique_ptr<prova::Ambiente> amb;

    // The user's bank folder, where the catalogue concorsi.ini, each competition's <code>.dat and
    // later its .rec statistics and .log live, as the tests below check.
    std::string Banche() const { return amb->cartella.File("dati-utente/banche"); }

    // Adds a competition of five questions in two topics to the user's catalogue.
    void Aggiungi(const std::string& codice, const std::string& descrizione)
    {
        // Every call rewrites the same source file; the catalogue keeps its own copy as <code>.dat
        // in Banche(), which is why removing that copy later leaves the entry without a bank.
        amb->ScriviBanca({ "Primo", "Secondo" }, prova::Domande(5, 2), "sorgente.dat");
        // A new catalogue object is loaded on each call, so it sees the entries added by earlier
        // calls; a failed check here fails the running test.
        cCatalogoConcorsi catalogo;
        QVERIFY(catalogo.Carica());
        cVoceCatalogo voce;
        voce.Codice = codice;
        voce.Descrizione = descrizione;
        const Esito esito = catalogo.Aggiungi(amb->cartella.File("sorgente.dat"), voce);
        QVERIFY2(esito.ok(), esito.Descrizione().c_str());
    }

    // Resets the competitions to the built-in ones before the window reads them. The QPointer lets
    // tests notice when the window deletes itself after a choice.
    QPointer<frmSelConcorso> Apri()
    {
        InizializzaConcorsi();
        auto* w = new frmSelConcorso;
        w->show();
        return w;
    }

    // Column 0 holds the codes as shown, with a leading space (" C1"), which the expected lists
    // repeat.
    std::vector<std::string> Codici(frmSelConcorso* w)
    {
        std::vector<std::string> codici;
        auto* lista = Controllo<QTreeWidget>(w, "lvLista");
        for (int i = 0; i < lista->topLevelItemCount(); ++i)
            codici.push_back(AUtf8(lista->topLevelItem(i)->text(0)));
        return codici;
    }

    // Accepts the import's preview as it stands, then hands the
    // code-and-description dialog that follows to `poi`.
    static void AccettaAnteprima(std::function<void(QWidget*)> poi)
    {
        // The handler for the code-and-description dialog is registered before cmdImporta is
        // clicked, because that dialog opens from within the click; registering it afterwards
        // would miss it.
        prova::QuandoModale([poi = std::move(poi)](QWidget* anteprima) {
            QCOMPARE(anteprima->objectName(), QString("frmAnteprimaImport"));
            prova::QuandoModale(poi);
            Controllo<QPushButton>(anteprima, "cmdImporta")->click();
        });
    }

    // Answers the preview and the code-and-description dialog the import opens.
    void RispondiDialogo(const QString& codice, const QString& descrizione)
    {
        // Captured by value, since the dialog runs after this method has returned.
        AccettaAnteprima([codice, descrizione](QWidget* dialogo) {
            Controllo<QLineEdit>(dialogo, "txtCodice")->setText(codice);
            Controllo<QLineEdit>(dialogo, "txtDescrizione")->setText(descrizione);
            Controllo<QPushButton>(dialogo, "cmdOK")->click();
        });
    }

private slots:
    // A new environment per test.
    void init() { amb = std::make_unique<prova::Ambiente>(); }
    void cleanup()
    {
        amb.reset();
        // Without this the user's competitions would stay registered for the next test.
        InizializzaConcorsi(); // the next test starts from the built-in three
    }

    void elencatiDopoIPredefiniti()
    {
        // Added in this order, so they must appear in this order after the three built-in ones.
        Aggiungi("PENIT", "Agenti di polizia penitenziaria");
        Aggiungi("SPARITO", "Concorso senza banca");
        // The catalogue still lists SPARITO, but its bank is gone, which should grey the row.
        std::filesystem::remove(Banche() + "/SPARITO.dat");

        QPointer<frmSelConcorso> w = Apri();
        QCOMPARE(Codici(w), (std::vector<std::string> { " C1", " DIR", " ARC", " PENIT", " SPARITO" }));
        auto* lista = Controllo<QTreeWidget>(w, "lvLista");
        QCOMPARE(lista->topLevelItem(3)->text(1), QString("Agenti di polizia penitenziaria"));
        const QColor normale = lista->topLevelItem(3)->foreground(1).color();
        const QColor grigio = lista->topLevelItem(4)->foreground(1).color();
        // The missing bank shows in the palette's disabled text colour; the row with a bank and
        // the built-in row 0 both keep the normal colour.
        QCOMPARE(grigio, w->palette().color(QPalette::Disabled, QPalette::Text));
        QVERIFY(normale != grigio);
        QCOMPARE(lista->topLevelItem(0)->foreground(1).color(), normale);

        // The competition whose bank is gone says so and is not chosen.
        lista->setCurrentItem(lista->topLevelItem(4));
        Controllo<QPushButton>(w, "cmdOK")->click();
        // Choosing the bankless entry gives exactly one warning naming the missing path and
        // pointing to "Rimuovi", writes no settings, keeps the window open and opens no set-up
        // window.
        QCOMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(1));
        const auto& m = amb->piattaforma.messageBox.mostrati[0];
        QVERIFY(m.testo.find("non si trova più") != std::string::npos);
        QVERIFY(m.testo.find(Banche() + "/SPARITO.dat") != std::string::npos);
        QVERIFY(m.testo.find("con \"Rimuovi\"") != std::string::npos);
        QCOMPARE(m.icona, Icona::Avviso);
        QVERIFY(amb->piattaforma.settings.valori.empty());
        QVERIFY(w && w->isVisible());
        QVERIFY(!prova::Finestra<frmStart>("frmStart"));

        // The one whose bank is there is chosen like a built-in one.
        lista->setCurrentItem(lista->topLevelItem(3));
        Controllo<QPushButton>(w, "cmdOK")->click();
        // A valid choice stores the code and topic 0 and points the current test at the copied
        // bank.
        QCOMPARE(amb->piattaforma.settings.valori["CodConcorso"], std::string("PENIT"));
        QCOMPARE(amb->piattaforma.settings.valori["Argomento"], std::string("0"));
        QCOMPARE(TestCorrente.FileConcorso, Banche() + "/PENIT.dat");
        QCOMPARE(TestCorrente.DescrizioneConcorso, std::string("Agenti di polizia penitenziaria"));
        // The window deletes itself after the choice, so the QPointer turns null; the set-up
        // window may appear later, hence the waiting checks.
        QTRY_VERIFY(w.isNull());
        frmStart* impostazioniTest = nullptr;
        QTRY_VERIFY((impostazioniTest = prova::Finestra<frmStart>("frmStart")) != nullptr);
        QCOMPARE(impostazioniTest->windowTitle(), QString("Tessalio - Agenti di polizia penitenziaria"));
        // Its own simulated exam: 30 questions from the whole bank in 30 minutes.
        QCOMPARE(OreEsame, 0);
        QCOMPARE(MinutiEsame, 30);
        QCOMPARE(ElencoSetEsame.size(), size_t(1));
        QCOMPARE(ElencoSetEsame[0].NumeroDomande, 30);
        QCOMPARE(ElencoSetEsame[0].IDArgomento, 0);
        delete impostazioniTest;

        // Next time the stored code pre-selects it.
        QPointer<frmSelConcorso> ancora = Apri();
        auto* altraLista = Controllo<QTreeWidget>(ancora, "lvLista");
        QCOMPARE(altraLista->indexOfTopLevelItem(altraLista->currentItem()), 3);
    }

    void catalogoGuastoSegnalatoSenzaPerdereIlResto()
    {
        Aggiungi("BUONO", "Concorso buono");
        std::string testo = amb->cartella.Leggi("dati-utente/banche/concorsi.ini");
        // DIR is a built-in code, so this appended section must be rejected while BUONO above it
        // still loads.
        testo += "[DIR]\nDescrizione=Finto\nFile=DIR.dat\n";
        amb->cartella.Scrivi("dati-utente/banche/concorsi.ini", testo);
        const int rigaDir = int(std::count(testo.begin(), testo.end(), '\n')) - 2;

        QPointer<frmSelConcorso> w = Apri();
        // DIR appears once, as the built-in entry; the forged one is dropped.
        QCOMPARE(Codici(w), (std::vector<std::string> { " C1", " DIR", " ARC", " BUONO" }));
        // Waits, since the warning need not be shown by the time the window opens.
        QTRY_COMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(1));
        const auto& m = amb->piattaforma.messageBox.mostrati[0];
        QCOMPARE(m.icona, Icona::Avviso);
        QVERIFY(m.testo.find("righe non sono valide") != std::string::npos);
        QVERIFY2(
            m.testo.find("concorsi.ini:" + std::to_string(rigaDir) + ": codice DIR riservato") != std::string::npos,
            m.testo.c_str());
        // Loading reports the bad line but leaves the file byte for byte as written.
        QCOMPARE(amb->cartella.Leggi("dati-utente/banche/concorsi.ini"), testo); // nothing rewritten
    }

    void siEserciziaConStatisticheELogAccantoAllaBanca()
    {
        Aggiungi("MIO", "Il mio concorso");
        QPointer<frmSelConcorso> w = Apri();
        // Chooses by code directly; the wait for cmdStampa stands in for the set-up window being
        // ready before cmdInizia is clicked.
        w->ScegliConcorso("MIO");
        frmStart* impostazioniTest = nullptr;
        QTRY_VERIFY((impostazioniTest = prova::Finestra<frmStart>("frmStart")) != nullptr);
        QTRY_VERIFY(Controllo<QPushButton>(impostazioniTest, "cmdStampa")->isVisible());
        Controllo<QPushButton>(impostazioniTest, "cmdInizia")->click();

        QCOMPARE(amb->quizAperti, 1);
        QVERIFY(QuesitiTest);
        QCOMPARE(QuesitiTest->Count(), 5);
        QCOMPARE(TestCorrente.FileBanca, Banche() + "/MIO.dat");
        // Statistics and log are made next to the bank in the user's folder, not in the temporary
        // folder itself.
        QVERIFY(std::filesystem::exists(Banche() + "/MIO.dat.rec"));
        QVERIFY(std::filesystem::exists(Banche() + "/MIO.log"));
        QVERIFY(!std::filesystem::exists(amb->cartella.File("MIO.log")));
    }

    void importazioneCheFallisceMostraLeRigheErrate()
    {
        // The file is good when previewed and spoilt before the import reads it again.
        const std::string sorgente = amb->cartella.File("importa_errata_aiken.txt");
        // The good file is in place for the preview; the bad one replaces it only just before the
        // final OK.
        amb->cartella.Scrivi("importa_errata_aiken.txt", Leggi(kAiken));
        amb->piattaforma.fileDialog.nomi.push_back(sorgente);
        // A reserved code is refused in the dialog, which stays open for another.
        AccettaAnteprima([this](QWidget* dialogo) {
            auto* codice = Controllo<QLineEdit>(dialogo, "txtCodice");
            // The proposal is the file name upper-cased with the underscores dropped,
            // IMPORTAERRATAAIKEN, cut to 16 characters.
            QCOMPARE(codice->text(), QString("IMPORTAERRATAAIK")); // offered from the file name
            QCOMPARE(Controllo<QLineEdit>(dialogo, "txtDescrizione")->text(), QString("importa_errata_aiken"));
            // A built-in code, refused with a message while the dialog stays open.
            codice->setText("dir");
            Controllo<QPushButton>(dialogo, "cmdOK")->click();
            QVERIFY(dialogo->isVisible());
            // So is a description that a right-to-left override would show reversed.
            codice->setText("MINI");
            auto* descrizione = Controllo<QLineEdit>(dialogo, "txtDescrizione");
            // U+202E, the right-to-left override, makes the description refused too.
            descrizione->setText(QString::fromUtf8("\u202Ecba"));
            Controllo<QPushButton>(dialogo, "cmdOK")->click();
            QVERIFY(dialogo->isVisible());
            descrizione->setText("importa_errata_aiken");
            // Spoils the source now, so the import's second reading fails where the preview's
            // first one did not.
            amb->cartella.Scrivi("importa_errata_aiken.txt", Leggi(kAikenErrato));
            codice->setText("MINI");
            Controllo<QPushButton>(dialogo, "cmdOK")->click();
        });
        QPointer<frmSelConcorso> w = Apri();
        Controllo<QPushButton>(w, "cmdImporta")->click();

        const auto& mostrati = amb->piattaforma.messageBox.mostrati;
        // Three messages in order: the reserved code, the invisible character, then the import
        // error, whose text starts with the source path, a newline and the path again.
        QCOMPARE(mostrati.size(), size_t(3));
        QVERIFY(mostrati[0].testo.find("riservato") != std::string::npos);
        QCOMPARE(
            mostrati[1].testo, std::string("La descrizione contiene un carattere invisibile o di controllo (U+202E)."));
        QCOMPARE(mostrati[2].icona, Icona::Errore);
        QCOMPARE(mostrati[2].titolo, std::string("Attenzione!"));
        QVERIFY(mostrati[2].testo.rfind("Impossibile importare " + sorgente + ":\n" + sorgente + ":", 0) == 0);
        QVERIFY(!std::filesystem::exists(Banche() + "/MINI.dat"));
        // Only the built-in three remain listed and the window stays open.
        QCOMPARE(Codici(w).size(), size_t(3));
        QVERIFY(w->isVisible());
        // Nothing is left in the temporary folder.
        for (const auto& voce : std::filesystem::directory_iterator(amb->cartella.Percorso()))
            QVERIFY2(voce.path().filename().string().rfind("importa-", 0) != 0, voce.path().c_str());
    }

    // Past the rows the import lists word for word, the ones only counted count
    // too in "... e altri M errori.".
    void piuDiDiecimilaRigheErrateContateTutte()
    {
        // Previewed as the good Aiken file, then replaced inside the dialog handler before the
        // import reads it.
        const std::string sorgente = amb->cartella.File("molte.txt");
        amb->cartella.Scrivi("molte.txt", Leggi(kAiken));
        amb->piattaforma.fileDialog.nomi.push_back(sorgente);
        AccettaAnteprima([&](QWidget* dialogo) {
            std::string errate = "Buona?\nA. Prima\nB. Seconda\nANSWER: A\n\n";
            // 10005 questions whose answer E is not among options A and B, after one good
            // question. The message ends with "... e altri 9995 errori.", so if each bad question
            // gives one error, ten are listed word for word and the rest are counted.
            for (int k = 0; k < 10005; ++k)
                errate += "Domanda?\nA. Prima\nB. Seconda\nANSWER: E\n\n";
            amb->cartella.Scrivi("molte.txt", errate);
            Controllo<QLineEdit>(dialogo, "txtCodice")->setText("MOLTE");
            Controllo<QPushButton>(dialogo, "cmdOK")->click();
        });
        QPointer<frmSelConcorso> w = Apri();
        Controllo<QPushButton>(w, "cmdImporta")->click();
        const auto& mostrati = amb->piattaforma.messageBox.mostrati;
        QCOMPARE(mostrati.size(), size_t(1));
        const std::string& testo = mostrati[0].testo;
        // On failure, shows only the last 120 characters of what could be a very long message.
        QVERIFY2(testo.ends_with(" risposte\n... e altri 9995 errori."),
            testo.substr(testo.size() - std::min<size_t>(testo.size(), 120)).c_str());
    }

    // From the set-up window, "Concorsi..." leads back to the competition window,
    // where a competition of the user's can be removed (after asking) or another imported.
    void dallaFinestraDelleImpostazioniSiRimuoveUnConcorso()
    {
        Aggiungi("MIO", "Il mio concorso");
        // A statistics file for MIO, to check that removal leaves it in place.
        amb->cartella.Scrivi("dati-utente/banche/MIO.dat.rec", "statistiche");
        InizializzaConcorsi();
        RegistraConcorsiUtente();
        QPointer<frmStart> impostazioni = new frmStart;
        impostazioni->show();
        // Waits for cmdStampa as the sign that the set-up window has finished loading before
        // "Concorsi..." is pressed.
        QVERIFY(QTest::qWaitFor([&] { return Controllo<QPushButton>(impostazioni, "cmdStampa")->isVisible(); }, 5000));
        Controllo<QPushButton>(impostazioni, "cmdConcorsi")->click();
        // The set-up window is either gone or hidden; the QPointer covers both cases.
        QTRY_VERIFY(!impostazioni || !impostazioni->isVisible());
        auto* w = prova::Finestra<frmSelConcorso>("frmSelConcorso");
        QVERIFY(w && w->isVisible());
        QVERIFY(Controllo<QPushButton>(w, "cmdImporta")->isVisible());

        auto* lista = Controllo<QTreeWidget>(w, "lvLista");
        auto* rimuovi = Controllo<QPushButton>(w, "cmdRimuovi");
        // Matches on the trimmed code, since the list shows codes with a leading space.
        auto scegli = [&](const char* codice) {
            for (int i = 0; i < lista->topLevelItemCount(); ++i)
                if (lista->topLevelItem(i)->text(0).trimmed() == QString::fromLatin1(codice))
                    lista->setCurrentItem(lista->topLevelItem(i));
        };
        scegli("C1");
        // Built-in competitions cannot be removed, so the button is disabled for them.
        QVERIFY(!rimuovi->isEnabled()); // the built-in competitions stay
        scegli("MIO");
        QVERIFY(rimuovi->isEnabled());
        // The queued answer No keeps MIO: four rows and its bank stay. The answer Yes then removes
        // the bank and the catalogue entry, but not its statistics file.
        amb->piattaforma.messageBox.risposte.push_back(Risposta::No);
        rimuovi->click();
        QCOMPARE(Codici(w).size(), size_t(4));
        QVERIFY(std::filesystem::exists(Banche() + "/MIO.dat"));
        amb->piattaforma.messageBox.risposte.push_back(Risposta::Si);
        rimuovi->click();
        QCOMPARE(Codici(w).size(), size_t(3));
        QVERIFY(!std::filesystem::exists(Banche() + "/MIO.dat"));
        QCOMPARE(amb->cartella.Leggi("dati-utente/banche/MIO.dat.rec"), std::string("statistiche"));
        cCatalogoConcorsi catalogo;
        QVERIFY(catalogo.Carica());
        QVERIFY(catalogo.Voci().empty());
        // Two messages, the two confirmation questions, and no error.
        QCOMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(2)); // the two questions, no error
    }

    // A file imported again is offered a code of its own, not the one it already has.
    void ilCodiceOffertoNonEGiaUsato()
    {
        Aggiungi("BANDO2025", "Il primo");
        Aggiungi("IMPORTAERRATAAIK", "Sedici lettere");
        cCatalogoConcorsi catalogo;
        QVERIFY(catalogo.Carica());
        // Each pair is a file name and the code it should be offered: a taken code gets suffix 2,
        // shortened first to stay within 16 characters, and a built-in code counts as taken.
        const std::pair<const char*, const char*> casi[] = {
            { "bando-2025.xlsx", "BANDO20252" },
            { "importa_errata_aiken.txt", "IMPORTAERRATAAI2" }, // kept within 16 characters
            { "dir.csv", "DIR2" }, // reserved for a built-in competition
            { "nuovo.csv", "NUOVO" },
        };
        for (const auto& [file, atteso] : casi)
            QCOMPARE(frmNuovoConcorso::CodiceProposto(amb->cartella.File(file), catalogo), std::string(atteso));
        Aggiungi("BANDO20252", "Il secondo");
        // Reloaded, so the proposal accounts for BANDO20252 and moves on to suffix 3; the bare
        // file name gives the same stem as the path above.
        QVERIFY(catalogo.Carica());
        QCOMPARE(frmNuovoConcorso::CodiceProposto("bando-2025.xlsx", catalogo), std::string("BANDO20253"));
    }

    void importazioneAnnullata()
    {
        QPointer<frmSelConcorso> w = Apri();
        // No file name is queued for the fake file dialog, so this first import is cancelled
        // there.
        Controllo<QPushButton>(w, "cmdImporta")->click(); // the file dialog is cancelled
        // Cancelled in the preview, then in the code-and-description dialog.
        amb->piattaforma.fileDialog.nomi.push_back(kAiken);
        prova::QuandoModale([](QWidget* anteprima) {
            QCOMPARE(anteprima->objectName(), QString("frmAnteprimaImport"));
            Controllo<QPushButton>(anteprima, "cmdAnnulla")->click();
        });
        Controllo<QPushButton>(w, "cmdImporta")->click();
        // Cancelling the preview leaves no modal window open.
        QVERIFY(!QApplication::activeModalWidget());
        amb->piattaforma.fileDialog.nomi.push_back(kAiken);
        AccettaAnteprima([](QWidget* dialogo) { Controllo<QPushButton>(dialogo, "cmdAnnulla")->click(); });
        Controllo<QPushButton>(w, "cmdImporta")->click();
        // Three imports, each stopped at a different step, each opened the file dialog once.
        QCOMPARE(amb->piattaforma.fileDialog.titoli,
            (std::vector<std::string> { "Importa banca", "Importa banca", "Importa banca" }));
        QVERIFY(amb->piattaforma.messageBox.mostrati.empty());
        // No import got far enough to create the user's bank folder.
        QVERIFY(!std::filesystem::exists(Banche()));
    }

    void importazioneRiuscitaAggiungeESeleziona()
    {
        amb->piattaforma.fileDialog.nomi.push_back(kAiken);
        RispondiDialogo("MINI", "Concorso di prova Aiken");
        QPointer<frmSelConcorso> w = Apri();
        Controllo<QPushButton>(w, "cmdImporta")->click();

        const auto& mostrati = amb->piattaforma.messageBox.mostrati;
        QCOMPARE(mostrati.size(), size_t(1));
        // The build reports that it has no importer, so the rest cannot run.
        if (mostrati[0].testo.find("non ancora disponibile") != std::string::npos)
            QSKIP("this build has no importer yet");
        QCOMPARE(mostrati[0].icona, Icona::Informazione);
        QVERIFY(mostrati[0].testo.rfind("Concorso MINI aggiunto: ", 0) == 0);

        QVERIFY(std::filesystem::exists(Banche() + "/MINI.dat"));
        cCatalogoConcorsi catalogo;
        QVERIFY(catalogo.Carica());
        // One catalogue entry, listed as the fourth row after the built-in three and selected.
        QCOMPARE(catalogo.Voci().size(), size_t(1));
        QCOMPARE(catalogo.Voci()[0].Descrizione, std::string("Concorso di prova Aiken"));
        auto* lista = Controllo<QTreeWidget>(w, "lvLista");
        QCOMPARE(lista->topLevelItemCount(), 4);
        QCOMPARE(lista->currentItem()->text(0), QString(" MINI"));

        // The imported competition can then be chosen like any other.
        Controllo<QPushButton>(w, "cmdOK")->click();
        QCOMPARE(TestCorrente.FileConcorso, Banche() + "/MINI.dat");
        frmStart* impostazioniTest = nullptr;
        QTRY_VERIFY((impostazioniTest = prova::Finestra<frmStart>("frmStart")) != nullptr);
        QCOMPARE(impostazioniTest->windowTitle(), QString("Tessalio - Concorso di prova Aiken"));
    }

    // Running out of memory while reading the file for its preview: a message,
    // no window over it, and nothing written.
    void importazioneSenzaMemoria()
    {
        amb->piattaforma.fileDialog.nomi.push_back(kAiken);
        // The hook makes the next file read throw bad_alloc; it is cleared once the click returns,
        // so later reads behave normally.
        prova::ImpostaPrimaDiLeggere([] { throw std::bad_alloc(); });
        QPointer<frmSelConcorso> w = Apri();
        auto modale = std::make_shared<QString>();
        // Runs from the event loop during the click and records and closes any modal window that
        // opened; the string is shared so the test can read what the timer wrote.
        QTimer::singleShot(0, qApp, [modale] {
            if (QWidget* aperta = QApplication::activeModalWidget()) {
                *modale = aperta->objectName();
                aperta->close();
            }
        });
        Controllo<QPushButton>(w, "cmdImporta")->click();
        prova::ImpostaPrimaDiLeggere({});
        // Gives the timer its turn if the click returned first.
        QCoreApplication::processEvents();
        // No preview or other modal window may open after the memory error.
        QCOMPARE(*modale, QString());

        const auto& mostrati = amb->piattaforma.messageBox.mostrati;
        QCOMPARE(mostrati.size(), size_t(1));
        QCOMPARE(mostrati[0].testo, "Memoria insufficiente per importare " + kAiken + ".");
        QCOMPARE(mostrati[0].icona, Icona::Errore);
        QVERIFY(!std::filesystem::exists(Banche() + "/MINI.dat"));
        QCOMPARE(Codici(w).size(), size_t(3));
        for (const auto& voce : std::filesystem::directory_iterator(amb->cartella.Percorso()))
            QVERIFY2(voce.path().filename().string().rfind("importa-", 0) != 0, voce.path().c_str());
    }

    // A section naming a file that is not its own bank is reported once and not offered.
    void voceDanneggiataNonOfferta()
    {
        Aggiungi("BUONO", "Concorso buono");
        // The new section names BUONO's bank instead of its own, so it must be reported and
        // skipped while BUONO stays offered.
        std::ofstream(Banche() + "/concorsi.ini", std::ios::app)
            << "\n[GUASTO]\nDescrizione=Ritoccato\nFile=BUONO.dat\n";
        QPointer<frmSelConcorso> w = Apri();
        QTRY_COMPARE(amb->piattaforma.messageBox.mostrati.size(), size_t(1));
        QVERIFY(amb->piattaforma.messageBox.mostrati[0].testo.find("GUASTO danneggiato") != std::string::npos);
        const auto codici = Codici(w);
        QVERIFY(std::find(codici.begin(), codici.end(), " BUONO") != codici.end());
        QVERIFY(std::find(codici.begin(), codici.end(), " GUASTO") == codici.end());
    }

    void importaSoloLeRigheCorrette()
    {
        amb->piattaforma.fileDialog.nomi.push_back(kUnaErrata);
        prova::QuandoModale([](QWidget* anteprima) {
            // With a bad row in the preview, importing stays disabled until only the correct rows
            // are chosen.
            QVERIFY(!Controllo<QPushButton>(anteprima, "cmdImporta")->isEnabled());
            Controllo<QCheckBox>(anteprima, "chkSoloCorrette")->click();
            // The code-and-description dialog handler is set before the click that opens it, as in
            // AccettaAnteprima.
            prova::QuandoModale([](QWidget* dialogo) {
                Controllo<QLineEdit>(dialogo, "txtCodice")->setText("TRE");
                Controllo<QLineEdit>(dialogo, "txtDescrizione")->setText("Tre su quattro");
                Controllo<QPushButton>(dialogo, "cmdOK")->click();
            });
            Controllo<QPushButton>(anteprima, "cmdImporta")->click();
        });
        QPointer<frmSelConcorso> w = Apri();
        Controllo<QPushButton>(w, "cmdImporta")->click();

        const auto& mostrati = amb->piattaforma.messageBox.mostrati;
        QCOMPARE(mostrati.size(), size_t(1));
        // The summary counts what was kept and what was dropped: 3 questions in 1 topic with 3
        // answers each, and 1 bad row discarded.
        QCOMPARE(mostrati[0].testo,
            std::string(
                "Concorso TRE aggiunto: 3 quesiti, 1 argomento, 3 risposte per quesito, 1 riga errata scartata"));
        QVERIFY(std::filesystem::exists(Banche() + "/TRE.dat"));
        QCOMPARE(Controllo<QTreeWidget>(w, "lvLista")->currentItem()->text(0), QString(" TRE"));
    }
};

// Creates the application and runs every private slot, with init before and cleanup after each.
QTEST_MAIN(TestConcorsiUtente)
#include "tst_ConcorsiUtente.moc"
