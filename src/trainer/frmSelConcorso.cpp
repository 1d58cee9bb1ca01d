#include "trainer/frmSelConcorso.h"

#include "model/Numeri.h"
#include "platform/Piattaforma.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"
#include "trainer/Impostazioni.h"
#include "trainer/ModTessalio.h"
#include "trainer/frmStart.h"

#include <QFrame>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>

frmSelConcorso::frmSelConcorso(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelConcorso"));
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

    // A settings store that cannot be read gives the default: nothing pre-selected by code.
    CodiceSalvato = piattaforma::Settings().Leggi(impostazioni::kCodConcorso, "");
    RiempiElenco();
    lvLista->setFocus();
}

void frmSelConcorso::RiempiElenco()
{
    lvLista->clear();
    QTreeWidgetItem* scelta = nullptr;
    for (const auto& concorso : Concorsi) {
        auto* riga = new QTreeWidgetItem(
            lvLista, { QStringLiteral(" ") + DaUtf8(concorso.Codice), DaUtf8(concorso.Descrizione) });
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
    ScegliConcorso(AUtf8(riga->text(0)));
}

void frmSelConcorso::ScegliConcorso(const std::string& testo)
{
    TestCorrente.FileConcorso.clear();
    const std::string_view cercato = TogliSpazi(testo);
    for (const auto& concorso : Concorsi) {
        if (TogliSpazi(concorso.Codice) != cercato)
            continue;
        // Writes that fail are lost silently: the choice still holds for this run.
        piattaforma::Settings().Scrivi(impostazioni::kCodConcorso, concorso.Codice);
        // A newly chosen competition starts on "TUTTI GLI ARGOMENTI".
        if (concorso.Codice != CodiceSalvato)
            piattaforma::Settings().Scrivi(impostazioni::kArgomento, "0");
        TestCorrente.FileConcorso = concorso.NomeFile;
        TestCorrente.DescrizioneConcorso = concorso.Descrizione + " - " + kEdizione;
        break;
    }
    if (TestCorrente.FileConcorso.empty())
        return;

    // The set-up window is shown before this one closes, so the program never
    // finds itself without a window.
    auto* impostazioniTest = new frmStart;
    impostazioniTest->show();
    close();
}
