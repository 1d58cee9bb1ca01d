/*
 * Builds and runs the generator's wizard window. Avvia creates the frame, then Carica reads the
 * command line into ModGlobalLF, registers the window there and shows step 1. From then on, the
 * back and forward buttons move through the seven step widgets via MostraPasso, which runs each
 * step's Initialize once and its Enter on every visit. Steps may override the button states
 * through AbilitaPulsanti, and ChiusuraConsentita together with the state of Esci decides whether
 * a close request is honoured.
 */
#include "generator/frmMain.h"

#include "generator/ucsConferma.h"
#include "generator/ucsElab.h"
#include "generator/ucsFine.h"
#include "generator/ucsFormato.h"
#include "generator/ucsIntro.h"
#include "generator/ucsOpzioni1.h"
#include "generator/ucsStartup.h"
#include "model/Numeri.h"
#include "platform/Piattaforma.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <exception>

namespace lastrafo {

namespace {

QLabel* Etichetta(
    QWidget* genitore, const char* nome, const QString& testo, double punti, bool grassetto, const QColor& colore)
{
    auto* etichetta = new QLabel(testo, genitore);
    etichetta->setObjectName(QString::fromLatin1(nome));
    etichetta->setFont(Carattere("Arial", punti, grassetto));
    ColoreTesto(etichetta, colore);
    return etichetta;
}

// Every button sits on the same row, 1305 by 435 twips at 5100 down; only its left edge varies.
QPushButton* Pulsante(QWidget* genitore, const char* nome, const char* testo, int sinistraTwips)
{
    auto* pulsante = new QPushButton(DaUtf8(testo), genitore);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setGeometry(Twips(sinistraTwips), Twips(5100), Twips(1305), Twips(435));
    return pulsante;
}

} // namespace

frmMain::frmMain()
{
    setObjectName(QStringLiteral("frmMain"));
    // Qt deletes the window once a close is accepted, which runs the destructor that unregisters
    // it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Lastrafo"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(7980), Twips(5580));
    ColoreSfondo(this, QColor(0, 112, 208));

    Picture1 = new QWidget(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(0, 0, width(), Twips(960));
    ColoreSfondo(Picture1, QColor(128, 128, 255));

    // Made first, so the title and the step texts are drawn over it.
    auto* Label2 = Etichetta(Picture1, "Label2", QStringLiteral("La"), 126.75, true, QColor(112, 112, 255));
    // The negative offset pushes the large letters past the band's top-left corner, so the band
    // clips them.
    Label2->move(Twips(-1020), Twips(-930));
    Label2->adjustSize();
    auto* Label1 = Etichetta(Picture1, "Label1", QStringLiteral("Lastrafo"), 44.25, true, QColor(192, 255, 255));
    Label1->move(Twips(30), Twips(-60));
    Label1->adjustSize();
    lbHeader = Etichetta(Picture1, "lbHeader", {}, 9, true, Qt::white);
    lbHeader->move(Twips(4950), Twips(90));
    lbDesc = Etichetta(Picture1, "lbDesc", {}, 9, false, Qt::white);
    lbDesc->setGeometry(Twips(4950), Twips(300), Twips(2850), Twips(555));
    lbDesc->setWordWrap(true);
    lbDesc->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    picContainer = new QWidget(this);
    picContainer->setObjectName(QStringLiteral("picContainer"));
    picContainer->setGeometry(0, Twips(960), width(), Twips(4060));

    // Index 0 is back and 1 is forward, as cmdWalk_Click expects.
    cmdWalk[0] = Pulsante(this, "cmdWalk0", "<  &Indietro", 3780);
    cmdWalk[1] = Pulsante(this, "cmdWalk1", "&Avanti  >", 5100);
    QFont grassetto = cmdWalk[1]->font();
    grassetto.setBold(true);
    cmdWalk[1]->setFont(grassetto);
    cmdEsci = Pulsante(this, "cmdEsci", "Esci", 6630);
    for (int i = 0; i < 2; ++i)
        connect(cmdWalk[i], &QPushButton::clicked, this, [this, i] { cmdWalk_Click(i); });
    connect(cmdEsci, &QPushButton::clicked, this, [this] { cmdEsci_Click(); });
    // "Esci" is the cancel button: Esc clicks it, but only while it is enabled.
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        if (cmdEsci->isEnabled())
            cmdEsci->click();
    });

    // The list order is the step order: step n is ucStep[n - 1].
    ucStep = { new ucsStartup(picContainer), new ucsIntro(picContainer), new ucsFormato(picContainer),
        new ucsOpzioni1(picContainer), new ucsConferma(picContainer), new ucsElab(picContainer),
        new ucsFine(picContainer) };
    for (size_t i = 0; i < ucStep.size(); ++i) {
        ucStep[i]->setObjectName(QStringLiteral("ucStep%1").arg(i));
        ucStep[i]->hide();
    }

    CentraSulloSchermo(this);
}

frmMain::~frmMain()
{
    // Only this window's own registration is cleared.
    if (ModGlobalLF::Finestra == this)
        ModGlobalLF::Finestra = nullptr;
}

frmMain* frmMain::Avvia(const std::string& rigaComando)
{
    // A blank line returns before any window exists, so no message is shown.
    if (TogliSpazi(rigaComando).empty())
        return nullptr;
    auto* finestra = new frmMain();
    try {
        finestra->Carica(rigaComando);
    } catch (const std::exception& errore) {
        // Nothing in the loading reports a failure by value; what can still go
        // wrong (memory, the toolkit) gets the start-up message, and the
        // program ends without its window.
        piattaforma::MessageBox().Mostra(
            std::string("Errore in avvio di ") + ModGlobalLF::kNomeProgramma + ": " + errore.what(), "Attenzione!",
            piattaforma::Icona::Errore);
        delete finestra;
        return nullptr;
    }
    return finestra;
}

void frmMain::Carica(const std::string& rigaComando)
{
    // Closing stays refused until ChiudiGeneratore or an enabled Esci allows it.
    ChiusuraConsentita = false;
    setWindowTitle(DaUtf8(ModGlobalLF::kNomeProgramma));
    ModGlobalLF::LeggiRigaComando(rigaComando, this);
    ModGlobalLF::ImpostazioniPredefinite();
    CaricaPassi();
    MostraPasso(1);
}

void frmMain::CaricaPassi()
{
    Passi = ucStep;
    // One flag per step, all false, so each step's Initialize runs on its first showing.
    PassiInizializzati.assign(Passi.size(), false);
}

IStep* frmMain::CurrentInterface() const
{
    // Yields nullptr before the first step, while passoCorrente_ is still 0.
    if (passoCorrente_ < 1 || passoCorrente_ > NumeroPassi())
        return nullptr;
    return Passi[static_cast<size_t>(passoCorrente_ - 1)];
}

void frmMain::MostraPasso(int n)
{
    if (n < 1 || n > NumeroPassi())
        return;
    ucsPasso* passo = Passi[static_cast<size_t>(n - 1)];
    for (ucsPasso* altro : Passi)
        altro->hide();
    passo->setGeometry(0, 0, picContainer->width(), picContainer->height());
    passo->show();

    lbHeader->setText(DaUtf8(passo->AHeader()));
    lbHeader->adjustSize();
    lbDesc->setText(DaUtf8(passo->ADescription()));
    // The current index must be set before AggiornaPulsanti, which reads it.
    passoCorrente_ = n;
    AggiornaPulsanti();

    // Initialize runs once, on the first visit, and always before that visit's Enter; Enter runs
    // on every visit, forward or back.
    if (!PassiInizializzati[static_cast<size_t>(n - 1)]) {
        passo->Initialize();
        PassiInizializzati[static_cast<size_t>(n - 1)] = true;
    }
    passo->Enter();
}

void frmMain::AggiornaPulsanti()
{
    const IStep* passo = CurrentInterface();
    // With the seven steps, only step 7 counts as last: forward reads "&Fine" and Esci is
    // disabled.
    const bool ultimo = passoCorrente_ == NumeroPassi();
    // Back stays off on step 1 and on any step that declares itself forward-only.
    cmdWalk[0]->setEnabled(passoCorrente_ > 1 && passo && !passo->ForwardOnly());
    cmdWalk[1]->setEnabled(true);
    cmdWalk[1]->setText(DaUtf8(ultimo ? "&Fine" : "&Avanti  >"));
    cmdEsci->setEnabled(!ultimo);
}

// These states hold until the next MostraPasso recomputes them through AggiornaPulsanti.
void frmMain::AbilitaPulsanti(bool indietro, bool avanti, bool esci)
{
    cmdWalk[0]->setEnabled(indietro);
    cmdWalk[1]->setEnabled(avanti);
    cmdEsci->setEnabled(esci);
}

void frmMain::PassoAvanti()
{
    IStep* passo = CurrentInterface();
    // A step whose Validate fails keeps the wizard where it is.
    if (!passo || !passo->Validate())
        return;
    // On the last step the forward button ends the program instead of moving on.
    if (passoCorrente_ < NumeroPassi())
        MostraPasso(passoCorrente_ + 1);
    else
        ChiudiGeneratore();
}

void frmMain::PassoIndietro()
{
    if (passoCorrente_ > 1)
        MostraPasso(passoCorrente_ - 1);
}

void frmMain::ChiudiGeneratore()
{
    // Set before close(), so closeEvent accepts even on the last step, where Esci is disabled.
    ChiusuraConsentita = true;
    close();
}

void frmMain::cmdWalk_Click(int indice)
{
    if (indice == 0)
        PassoIndietro();
    else
        PassoAvanti();
}

void frmMain::cmdEsci_Click()
{
    const std::string nome = ModGlobalLF::kNomeProgramma;
    // No is the default answer.
    const auto risposta = piattaforma::MessageBox().Mostra("Vuoi uscire da " + nome + "?", nome,
        piattaforma::Icona::Domanda, piattaforma::Pulsanti::SiNo, piattaforma::Risposta::No);
    if (risposta == piattaforma::Risposta::Si)
        ChiudiGeneratore();
}

void frmMain::closeEvent(QCloseEvent* evento)
{
    // Refused while the session is read, while the document is built, and on the
    // last step, where only "&Fine" ends the program.
    if (!ChiusuraConsentita && !cmdEsci->isEnabled()) {
        evento->ignore();
        return;
    }
    evento->accept();
}

} // namespace lastrafo
