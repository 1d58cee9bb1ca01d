/*
 * Implements the competition chooser. It lists the global Concorsi, greying user competitions
 * whose bank file is gone, and pre-selects the code saved in the settings. Choosing one records it
 * in the settings and in TestCorrente, opens frmStart, then closes this window, which deletes
 * itself on close. Importing goes through a preview, a request for code and description, a
 * conversion into a temporary file and the catalogue's Aggiungi(). Removing drops a user
 * competition from the catalogue and from Concorsi. Catalogue problems are reported once the
 * window is up.
 */
#include "trainer/frmSelConcorso.h"

#include "import/ImportaBanca.h"
#include "model/Numeri.h"
#include "platform/Piattaforma.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"
#include "platform/cFileSystem.h"
#include "trainer/Impostazioni.h"
#include "trainer/ModTessalio.h"
#include "trainer/cCatalogoConcorsi.h"
#include "trainer/cMousePointer.h"
#include "trainer/frmAnteprimaImport.h"
#include "trainer/frmNuovoConcorso.h"
#include "trainer/frmStart.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <new>
#include <unistd.h>

namespace {

constexpr const char* kAttenzione = "Attenzione!";
// The formats the importer reads, by the extensions their files carry.
constexpr const char* kFiltroImporta = "Domande di altri programmi|*.csv;*.tsv;*.txt;*.xlsx;*.gift;*.xml|"
                                       "Fogli di calcolo|*.csv;*.tsv;*.xlsx|"
                                       "Aiken|*.txt|GIFT|*.gift;*.txt|Moodle XML|*.xml|"
                                       "Tutti i file|*|";
// Caps how many bad rows or errors a single message lists.
constexpr size_t kRigheErrateMostrate = 10;

// Only user competitions are checked, so a built-in one is never reported missing.
bool BancaMancante(const cConcorso& concorso)
{
    return concorso.Utente && !cFileSystem::Esiste(FileSystem().PercorsoBanca(concorso.NomeFile));
}

} // namespace

frmSelConcorso::frmSelConcorso(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelConcorso"));
    // Deleted on close, so the window must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Selezione del concorso"));
    setFixedSize(Twips(7425), Twips(4005));

    fraDialog = new QFrame(this);
    fraDialog->setObjectName(QStringLiteral("fraDialog"));
    fraDialog->setFrameShape(QFrame::StyledPanel);
    fraDialog->setGeometry(Twips(120), Twips(90), Twips(7185), Twips(3135));

    lvLista = new QTreeWidget(fraDialog);
    lvLista->setObjectName(QStringLiteral("lvLista"));
    lvLista->setGeometry(Twips(90), Twips(90), Twips(7005), Twips(2955));
    lvLista->setRootIsDecorated(false);
    lvLista->setItemsExpandable(false);
    lvLista->setAllColumnsShowFocus(true);
    lvLista->setSelectionMode(QAbstractItemView::SingleSelection);
    lvLista->setHeaderLabels({ QStringLiteral("Codice"), QStringLiteral("Descrizione") });
    lvLista->header()->setSectionsMovable(false);
    lvLista->setColumnWidth(0, Twips(1300));
    lvLista->setColumnWidth(1, Twips(5200));
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSizeF(11.25);
    carattere.setBold(true);
    lvLista->setFont(carattere);
    // A double click chooses; Enter goes to the default button instead of
    // through the list's activation, so one key press chooses once.
    connect(lvLista, &QTreeWidget::itemDoubleClicked, this, [this] { ScegliSelezionato(); });

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(Twips(4440), Twips(3360), Twips(1335), Twips(435));
    cmdOK->setDefault(true);
    InvioPremeIlPulsante(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &frmSelConcorso::ScegliSelezionato);

    cmdAnnulla = new QPushButton(QStringLiteral("Esci"), this);
    cmdAnnulla->setObjectName(QStringLiteral("cmdAnnulla"));
    cmdAnnulla->setGeometry(Twips(5910), Twips(3360), Twips(1335), Twips(435));
    cmdAnnulla->setAutoDefault(false);
    InvioPremeIlPulsante(cmdAnnulla);
    // Esc reaches QDialog::reject, which closes the window like this button.
    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::close);

    cmdImporta = new QPushButton(QStringLiteral("Importa banca..."), this);
    cmdImporta->setObjectName(QStringLiteral("cmdImporta"));
    cmdImporta->setGeometry(Twips(120), Twips(3360), Twips(2100), Twips(435));
    cmdImporta->setAutoDefault(false);
    InvioPremeIlPulsante(cmdImporta);
    connect(cmdImporta, &QPushButton::clicked, this, &frmSelConcorso::ImportaBanca);

    cmdRimuovi = new QPushButton(QStringLiteral("Rimuovi"), this);
    cmdRimuovi->setObjectName(QStringLiteral("cmdRimuovi"));
    cmdRimuovi->setGeometry(Twips(2340), Twips(3360), Twips(1335), Twips(435));
    cmdRimuovi->setAutoDefault(false);
    cmdRimuovi->setEnabled(false); // only for a competition of the user's
    InvioPremeIlPulsante(cmdRimuovi);
    connect(cmdRimuovi, &QPushButton::clicked, this, &frmSelConcorso::RimuoviConcorso);
    // Rimuovi follows the current row: it is enabled only when the row's trimmed code matches a
    // user competition, and disabled for a null row.
    connect(lvLista, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* riga) {
        const std::string codice = riga ? AUtf8(riga->text(0).trimmed()) : std::string();
        cmdRimuovi->setEnabled(std::any_of(Concorsi.begin(), Concorsi.end(),
            [&](const cConcorso& c) { return c.Utente && c.Codice == codice; }));
    });

    // A settings store that cannot be read gives the default: nothing pre-selected by code.
    CodiceSalvato = piattaforma::Settings().Leggi(impostazioni::kCodConcorso, "");
    // Must run after CodiceSalvato is read, because RiempiElenco() uses it to pick the selected
    // row.
    RiempiElenco();
    lvLista->setFocus();

    // A damaged catalogue of the user's competitions loses only its bad sections;
    // the user hears which, once the window is up.
    QTimer::singleShot(0, this, [this] { SegnalaCatalogoGuasto(); });
}

void frmSelConcorso::SegnalaCatalogoGuasto()
{
    // A catalogue of its own, loaded only to collect its problems; the list on screen comes from
    // Concorsi.
    cCatalogoConcorsi catalogo;
    std::string testo;
    if (auto letto = catalogo.Carica(); !letto) {
        testo = "Impossibile leggere l'elenco dei concorsi aggiunti: " + letto.Descrizione() + ".";
    } else if (!catalogo.Problemi().empty()) {
        testo = "Nell'elenco dei concorsi aggiunti alcune righe non sono valide:";
        // Lists at most kRigheErrateMostrate problems; with 14, ten are listed and "..." stands
        // for the other four.
        for (size_t i = 0; i < catalogo.Problemi().size() && i < kRigheErrateMostrate; ++i)
            testo += "\n" + catalogo.Problemi()[i];
        if (catalogo.Problemi().size() > kRigheErrateMostrate)
            testo += "\n...";
    }
    if (!testo.empty())
        piattaforma::MessageBox().Mostra(testo, kAttenzione, piattaforma::Icona::Avviso);
}

void frmSelConcorso::RiempiElenco()
{
    // Rebuilt from Concorsi each time, including after an import or a removal.
    lvLista->clear();
    QTreeWidgetItem* scelta = nullptr;
    for (const auto& concorso : Concorsi) {
        // The code cell gets a leading space; every reader either trims it or compares with the
        // spaces removed.
        auto* riga = new QTreeWidgetItem(
            lvLista, { QStringLiteral(" ") + DaUtf8(concorso.Codice), DaUtf8(concorso.Descrizione) });
        // A long description is cut by its column: the tip holds all of it.
        riga->setToolTip(1, DaUtf8(concorso.Descrizione));
        if (BancaMancante(concorso)) {
            // Still choosable, so that choosing it can say what is wrong.
            const QBrush grigio = palette().brush(QPalette::Disabled, QPalette::Text);
            riga->setForeground(0, grigio);
            riga->setForeground(1, grigio);
            riga->setToolTip(1,
                DaUtf8(concorso.Descrizione) + QStringLiteral("\nBanca non trovata: ") + DaUtf8(concorso.NomeFile));
        }
        // Selects the first row whose code equals the saved one; failing that, the first row; in
        // an empty list, nothing.
        if (!scelta && concorso.Codice == CodiceSalvato)
            scelta = riga;
    }
    if (!scelta)
        scelta = lvLista->topLevelItem(0);
    if (scelta) {
        lvLista->setCurrentItem(scelta);
        scelta->setSelected(true);
    }
}

void frmSelConcorso::ScegliSelezionato()
{
    QTreeWidgetItem* riga = lvLista->currentItem();
    if (!riga)
        return;
    // Passes the raw cell text, leading space included; ScegliConcorso() compares with the spaces
    // removed.
    ScegliConcorso(AUtf8(riga->text(0)));
}

void frmSelConcorso::ScegliConcorso(const std::string& testo)
{
    // Cleared first, so that an unmatched code leaves it empty and the window stays open; a
    // missing bank also leaves it cleared.
    TestCorrente.FileConcorso.clear();
    const std::string_view cercato = TogliSpazi(testo);
    for (const auto& concorso : Concorsi) {
        if (TogliSpazi(concorso.Codice) != cercato)
            continue;
        if (BancaMancante(concorso)) {
            piattaforma::MessageBox().Mostra("La banca del concorso \"" + concorso.Descrizione
                    + "\" non si trova più:\n" + concorso.NomeFile
                    + "\n\nImportarla di nuovo oppure togliere il concorso dall'elenco con \"Rimuovi\".",
                kAttenzione, piattaforma::Icona::Avviso);
            return;
        }
        // Writes that fail are lost silently: the choice still holds for this run.
        piattaforma::Settings().Scrivi(impostazioni::kCodConcorso, concorso.Codice);
        // A newly chosen competition starts on "TUTTI GLI ARGOMENTI".
        if (concorso.Codice != CodiceSalvato)
            piattaforma::Settings().Scrivi(impostazioni::kArgomento, "0");
        TestCorrente.FileConcorso = concorso.NomeFile;
        // The edition's banner belongs to its own competitions only.
        TestCorrente.DescrizioneConcorso
            = concorso.Utente ? concorso.Descrizione : concorso.Descrizione + " - " + kEdizione;
        break;
    }
    if (TestCorrente.FileConcorso.empty())
        return;

    // The set-up window is shown before this one closes, so the program never
    // finds itself without a window.
    auto* impostazioniTest = new frmStart;
    impostazioniTest->show();
    // close() deletes this window through WA_DeleteOnClose, so nothing of it may be used after
    // this call.
    close();
}

void frmSelConcorso::SelezionaCodice(const std::string& codice)
{
    for (int i = 0; i < lvLista->topLevelItemCount(); ++i) {
        QTreeWidgetItem* riga = lvLista->topLevelItem(i);
        // Compares the trimmed cell with the code exactly; with no match, the selection stays as
        // it was.
        if (AUtf8(riga->text(0).trimmed()) != codice)
            continue;
        lvLista->clearSelection();
        lvLista->setCurrentItem(riga);
        riga->setSelected(true);
        lvLista->scrollToItem(riga);
        lvLista->setFocus();
        return;
    }
}

void frmSelConcorso::RimuoviConcorso()
{
    QTreeWidgetItem* riga = lvLista->currentItem();
    if (!riga)
        return;
    const std::string codice = AUtf8(riga->text(0).trimmed());
    const auto concorso = std::find_if(
        Concorsi.begin(), Concorsi.end(), [&](const cConcorso& c) { return c.Utente && c.Codice == codice; });
    if (concorso == Concorsi.end())
        return; // the built-in competitions stay
    auto& box = piattaforma::MessageBox();
    // Created before asking, only to name its folder in the question; it is loaded only after the
    // user agrees.
    cCatalogoConcorsi catalogo;
    if (box.Mostra("Togliere dall'elenco il concorso " + codice + " (\"" + concorso->Descrizione
                + "\")?\n\nLa sua banca viene cancellata; statistiche e registro restano in " + catalogo.Cartella()
                + " e tornano se il concorso viene aggiunto di nuovo con lo stesso codice.",
            "Rimuovi concorso", piattaforma::Icona::Domanda, piattaforma::Pulsanti::SiNo, piattaforma::Risposta::No)
        != piattaforma::Risposta::Si)
        return;
    // Loading and removal share one Esito: a failed load skips Rimuovi(), and its description is
    // what the user reads.
    Esito rimosso = catalogo.Carica();
    if (rimosso)
        rimosso = catalogo.Rimuovi(codice);
    if (!rimosso) {
        box.Mostra("Impossibile rimuovere il concorso " + codice + ": " + rimosso.Descrizione() + ".", kAttenzione,
            piattaforma::Icona::Errore);
        return;
    }
    // The iterator from find_if still points into Concorsi, which has not changed since the
    // search.
    Concorsi.erase(concorso); // no other window is open to hold it
    // The current row moves to the saved code or to the first row.
    RiempiElenco();
}

void frmSelConcorso::ImportaBanca()
{
    auto& box = piattaforma::MessageBox();
    const auto sorgente = piattaforma::FileDialog().ApriFile("Importa banca", kFiltroImporta);
    if (!sorgente)
        return;
    // What the file holds and how it will be read, before anything is written.
    frmAnteprimaImport anteprima(*sorgente, this);
    // Checked before exec(), so a preview that ran out of memory while reading is never shown.
    if (anteprima.MemoriaEsaurita()) {
        box.Mostra("Memoria insufficiente per importare " + *sorgente + ".", kAttenzione, piattaforma::Icona::Errore);
        return;
    }
    if (anteprima.exec() != QDialog::Accepted)
        return;
    const importa::Opzioni opzioni = anteprima.Opzioni();

    cCatalogoConcorsi catalogo;
    // Loaded before asking for the code, so that CodiceProposto() and Conferma() check against the
    // competitions already present.
    if (auto letto = catalogo.Carica(); !letto) {
        box.Mostra(
            "Impossibile aggiungere concorsi: " + letto.Descrizione() + ".", kAttenzione, piattaforma::Icona::Errore);
        return;
    }
    const std::string nome = cFileSystem::NomeBase(*sorgente);
    frmNuovoConcorso richiesta(catalogo, frmNuovoConcorso::CodiceProposto(*sorgente, catalogo), nome, this);
    if (richiesta.exec() != QDialog::Accepted)
        return;
    cVoceCatalogo voce;
    voce.Codice = richiesta.Codice();
    voce.Descrizione = richiesta.Descrizione();

    const std::string cartellaTemporanea = FileSystem().CartellaTemporanea();
    // An empty name means no private temporary folder is available, and the import stops there.
    if (cartellaTemporanea.empty()) {
        box.Mostra(
            "Impossibile importare: manca una cartella temporanea privata.", kAttenzione, piattaforma::Icona::Errore);
        return;
    }
    // The process id and the code keep apart the temporary files of different runs and different
    // codes, e.g. pid 4242 and code BANDO2025 give "importa-4242-BANDO2025.dat".
    const std::string temporanea
        = cFileSystem::Unisci(cartellaTemporanea, "importa-" + std::to_string(getpid()) + "-" + voce.Codice + ".dat");
    importa::Esito esito;
    // Shared by both allocation failures below: it removes the partial temporary file and tells
    // the user.
    auto memoriaEsaurita = [&] {
        unlink(temporanea.c_str()); // may be gone already
        box.Mostra("Memoria insufficiente per importare " + *sorgente + ".", kAttenzione, piattaforma::Icona::Errore);
    };
    try {
        // The wait pointer lasts only for the import; its destructor runs when the try block ends,
        // whether by success or by exception.
        cMousePointer attesa;
        attesa.SetWait();
        esito = importa::ImportaBanca(*sorgente, temporanea, opzioni);
    } catch (const std::bad_alloc&) {
        memoriaEsaurita();
        return;
    }
    if (!esito.scritto) {
        std::string testo = "Impossibile importare " + *sorgente + ":";
        for (size_t i = 0; i < esito.errori.size() && i < kRigheErrateMostrate; ++i)
            testo += "\n" + esito.errori[i];
        // The rows past the ones the import lists are counted there, not listed.
        if (const size_t tutti = esito.errori.size() + esito.erroriNonElencati; tutti > kRigheErrateMostrate)
            testo += "\n... e altri " + std::to_string(tutti - kRigheErrateMostrate) + " errori.";
        // Nothing written and no errors reported means the file held no readable question.
        if (esito.errori.empty())
            testo += "\nil file non contiene quesiti leggibili.";
        box.Mostra(testo, kAttenzione, piattaforma::Icona::Errore);
        unlink(temporanea.c_str());
        return;
    }

    Esito aggiunto = Esito::Ok();
    try {
        aggiunto = catalogo.Aggiungi(temporanea, voce);
    } catch (const std::bad_alloc&) {
        memoriaEsaurita();
        return;
    }
    // The temporary file is removed whether Aggiungi() succeeded or not.
    unlink(temporanea.c_str());
    if (!aggiunto) {
        box.Mostra("Impossibile aggiungere il concorso " + voce.Codice + ": " + aggiunto.Descrizione() + ".",
            kAttenzione, piattaforma::Icona::Errore);
        return;
    }
    RegistraConcorsiUtente();
    RiempiElenco();
    // Selects the new code in the rebuilt list; if the code is not listed, the selection made by
    // RiempiElenco() stays.
    SelezionaCodice(voce.Codice);
    // The summary is shown only when the import or the catalogue has something to report, so a
    // silent success shows no message.
    std::string riepilogo = esito.riepilogo;
    for (const auto& avviso : catalogo.Avvisi())
        riepilogo += "\n" + avviso;
    if (!riepilogo.empty())
        box.Mostra(
            "Concorso " + voce.Codice + " aggiunto: " + riepilogo, "Importa banca", piattaforma::Icona::Informazione);
}
