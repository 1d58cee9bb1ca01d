/*
 * Runs the start window where a test is set up. It lays out its controls at fixed positions,
 * restores the remembered choices on first activation, and writes them back to the settings on
 * close, unless a suspended test was loaded. Starting a test copies the controls into the shared
 * TestCorrente and runs EseguiModale on this window, after which QuesitiTest holds the questions;
 * the window then opens the quiz or, for printing, saves a hand-off file. After a print request or
 * an empty result, the window replaces itself with a new frmStart through a short timer. The new
 * window's own timer then starts the print generator if TestCorrente.StampaRichiesta was set.
 */
#include "trainer/frmStart.h"

#include "model/Numeri.h"
#include "model/cDocumento.h"
#include "model/cQuesiti.h"
#include "platform/Piattaforma.h"
#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"
#include "platform/cFileSystem.h"
#include "quiz/frmRegoleProva.h"
#include "ripasso/RipassoConcorso.h"
#include "ripasso/cRipasso.h"
#include "stats/ModAndamento.h"
#include "stats/frmStatistiche.h"
#include "trainer/Finestre.h"
#include "trainer/Impostazioni.h"
#include "trainer/ModCostruisciTest.h"
#include "trainer/ModSessione.h"
#include "trainer/ModTessalio.h"
#include "trainer/RegoleConcorso.h"
#include "trainer/frmModal.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using piattaforma::Icona;
using piattaforma::Pulsanti;
using piattaforma::Risposta;

// Title of every warning and error box this window shows.
constexpr const char* kAttenzione = "Attenzione!";
// First row of the topic list when CaricaArgomenti is asked for it. Row 0 then stands for the
// whole bank.
constexpr const char* kTuttiGliArgomenti = "TUTTI GLI ARGOMENTI";
// File name of the print generator; LanciaStampa joins it to the program folder.
constexpr const char* kGeneratore = "LastrafoORV";
// Largest test that may be printed. AvviaTest refuses a larger one and still restarts the window.
constexpr int kMassimoStampa = 500;
// Index of "Originale come da gazzetta" in kOrdini, equal to its order code. Only this order shows
// the first-question field.
constexpr int kOrdineGazzetta = 3;
// Order code of the exam simulation. No list index maps to it, and a saved 5 is restored as no
// selection.
constexpr int kOrdineEsame = 5;
// "Ripasso programmato" follows the five orders of the list, though its code is 6:
// 5 stays the exam simulation's, which the list does not offer.
constexpr int kOrdineRipasso = 6;
// Index of "Ripasso programmato" in kOrdini; OrdineDaIndice and IndiceDaOrdine translate it to and
// from code 6.
constexpr int kIndiceRipasso = 5;

// Turns a list index into the stored order code: indices 0 to 4 keep their value, 5 becomes 6, and
// -1 (no choice) stays -1.
int OrdineDaIndice(int indice)
{
    return indice == kIndiceRipasso ? kOrdineRipasso : indice;
}

// Turns a saved code back into a list index: 6 gives 5, 5 gives -1, and any other value is
// returned as it is. A saved 7 therefore comes back as 7, and the caller must check it against the
// list's size.
int IndiceDaOrdine(int ordine)
{
    return ordine == kOrdineRipasso ? kIndiceRipasso : ordine == kIndiceRipasso ? -1 : ordine;
}
// Above this many questions in the bank, a remembered "Tutti" proposes 30 instead.
constexpr int kMassimoTutti = 500;

// Background of the window, of the time panel and of the check boxes.
const QColor kSfondo(80, 64, 96);
const QColor kGialloChiaro(255, 255, 192);
const QColor kGrigioChiaro(224, 224, 224);
const QColor kVerdeChiaro(192, 255, 192);

// Entry order matters: for the first five entries the index is the order code, and the sixth is
// mapped to code 6. An entry added here needs a matching change in OrdineDaIndice and
// IndiceDaOrdine.
const char* const kOrdini[] = { "Casuale", "Prima le risposte errate", "Prima i quesiti meno proposti",
    "Originale come da gazzetta", "Solo le risposte errate", "Ripasso programmato" };
// "Tutti" must stay at index 0, the fallback of the restore and of the exam branch. LeggiIntero
// cannot read "Tutti", so it yields a NumeroQuesiti of 0; the review's shortage warning skips that
// count.
const char* const kNumeri[] = { "Tutti", "30", "50", "100", "200", "500" };

// The chosen competition when it is one of the user's own, else nullptr.
const cConcorso* ConcorsoUtente()
{
    // Returns the first match, as a pointer into Concorsi. The pointer is valid only while
    // Concorsi is left unchanged.
    for (const auto& concorso : Concorsi)
        if (concorso.Utente && concorso.NomeFile == TestCorrente.FileConcorso)
            return &concorso;
    return nullptr;
}

// A text of the user's in a label made for a short one of ours: a smaller font
// down to 8 points, then cut with an ellipsis; the whole text as its tip.
void TestoAdattato(QLabel* etichetta, const QString& testo)
{
    // Works on a copy of the font, so the label's own font changes only once, after the loop.
    QFont carattere = etichetta->font();
    // Leaves 6 pixels of margin inside the label's contents rectangle.
    const int spazio = etichetta->contentsRect().width() - 6;
    // Shrinks in steps of 0.5 point, clamped at 8. For example, 11.25 goes to 10.75, 10.25, ...,
    // 8.25 and then 8.0, where the loop stops even if the text is still too wide; elidedText then
    // cuts what remains.
    while (carattere.pointSizeF() > 8 && QFontMetrics(carattere).horizontalAdvance(testo) > spazio)
        carattere.setPointSizeF(std::max(8.0, carattere.pointSizeF() - 0.5));
    etichetta->setFont(carattere);
    etichetta->setText(QFontMetrics(carattere).elidedText(testo, Qt::ElideRight, spazio));
    etichetta->setToolTip(testo);
}

// Every position and size in this window passes through Twips, as here.
QLabel* Etichetta(QWidget* genitore, const char* nome, const QString& testo, int x, int y)
{
    auto* etichetta = new QLabel(testo, genitore);
    etichetta->setObjectName(QString::fromLatin1(nome));
    etichetta->move(Twips(x), Twips(y));
    return etichetta;
}

// A label "sized to text": its size follows its font and text.
QLabel* EtichettaAdattata(
    QWidget* genitore, const char* nome, const QString& testo, int x, int y, const QFont& font, const QColor& colore)
{
    QLabel* etichetta = Etichetta(genitore, nome, testo, x, y);
    etichetta->setFont(font);
    ColoreTesto(etichetta, colore);
    // Sized after the font is set, so the size fits the font actually used.
    etichetta->adjustSize();
    return etichetta;
}

QPushButton* Pulsante(QWidget* genitore, const char* nome, const QString& testo, int x, int y, int l, int a)
{
    auto* pulsante = new QPushButton(testo, genitore);
    pulsante->setObjectName(QString::fromLatin1(nome));
    pulsante->setGeometry(Twips(x), Twips(y), Twips(l), Twips(a));
    pulsante->setAutoDefault(false);
    InvioPremeIlPulsante(pulsante);
    return pulsante;
}

QCheckBox* Casella(QWidget* genitore, const char* nome, const QString& testo, int y)
{
    auto* casella = new QCheckBox(testo, genitore);
    casella->setObjectName(QString::fromLatin1(nome));
    // All boxes share x, width and height; only the y given by the caller differs.
    casella->setGeometry(Twips(240), Twips(y), Twips(4845), Twips(240));
    casella->setFont(Carattere("Arial", 8.25, true));
    ColoreTesto(casella, Qt::white);
    return casella;
}

QLineEdit* Campo(QWidget* genitore, const char* nome, int x, int y, int l, int a)
{
    auto* campo = new QLineEdit(genitore);
    campo->setObjectName(QString::fromLatin1(nome));
    campo->setGeometry(Twips(x), Twips(y), Twips(l), Twips(a));
    campo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return campo;
}

std::string Testo(const QString& testo)
{
    return AUtf8(testo);
}

// The text of a field without the blanks around it.
std::string TestoSenzaSpazi(const QLineEdit* campo)
{
    // Every numeric field is read through here, so " 50 " is taken as 50.
    return std::string(TogliSpazi(AUtf8(campo->text())));
}

} // namespace

// Builds and fills the controls but leaves the remembered settings alone. RipristinaImpostazioni
// runs later, from Attivazione, once the window is shown.
frmStart::frmStart(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("frmStart"));
    // Each close deletes the window. RiavviaOra builds every replacement with new, so no window
    // outlives its close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(10890), Twips(6360));
    ColoreSfondo(this, kSfondo);

    Label1
        = EtichettaAdattata(this, "Label1", QStringLiteral("tessalio"), 855, 30, Carattere("Arial", 27.75), Qt::white);
    // TESSALIO_VERSIONE is joined to the surrounding literals at compile time, so it must expand
    // to a string literal.
    Label14 = EtichettaAdattata(this, "Label14", QString::fromLatin1(" v" TESSALIO_VERSIONE " "), 4440, 390,
        Carattere("Arial", 8.25, true), kGrigioChiaro);
    Label6 = EtichettaAdattata(this, "Label6", QStringLiteral("il software per la preparazione"), 1020, 600,
        Carattere("Arial", 11.25, true), kGialloChiaro);
    Label8 = EtichettaAdattata(this, "Label8", QStringLiteral("ai concorsi pubblici"), 1650, 840,
        Carattere("Arial", 11.25, true), kGialloChiaro);
    Label7 = EtichettaAdattata(this, "Label7", QStringLiteral("Quesiti ufficiali delle banche dati dei concorsi"), 1320,
        1170, Carattere("Arial", 8.25), kGrigioChiaro);

    Label9 = Etichetta(this, "Label9", QStringLiteral("ORV - Orvesta"), 90, 1560);
    Label9->setGeometry(Twips(90), Twips(1560), Twips(5160), Twips(360));
    Label9->setAlignment(Qt::AlignCenter);
    Label9->setFrameShape(QFrame::Box);
    Label9->setFont(Carattere("Tahoma", 11.25, true));
    ColoreSfondo(Label9, kVerdeChiaro);
    ColoreTesto(Label9, Qt::black);

    Label10 = Etichetta(this, "Label10", QStringLiteral("Concorsi 2009"), 330, 1950);
    Label10->setGeometry(Twips(330), Twips(1950), Twips(4680), Twips(420));
    Label10->setAlignment(Qt::AlignCenter);
    Label10->setFont(Carattere("Arial", 14.25, true, true));
    ColoreTesto(Label10, kGialloChiaro);
    // The institute and the edition are this edition's own: a user's competition
    // shows its description in the band and its code in the caption.
    if (const cConcorso* concorso = ConcorsoUtente()) {
        TestoAdattato(Label9, DaUtf8(concorso->Descrizione));
        TestoAdattato(Label10, QStringLiteral("Concorso ") + DaUtf8(concorso->Codice));
    }

    Label12 = EtichettaAdattata(
        this, "Label12", QStringLiteral("Sequenza dei quesiti: "), 180, 2640, Carattere("Arial", 9), Qt::white);
    cbOrdine = new QComboBox(this);
    cbOrdine->setObjectName(QStringLiteral("cbOrdine"));
    cbOrdine->setGeometry(Twips(2250), Twips(2580), Twips(2895), Twips(345));
    cbOrdine->setFont(Carattere("Arial", 9));

    Label13 = EtichettaAdattata(
        this, "Label13", QStringLiteral("Numero di quesiti: "), 180, 3090, Carattere("Arial", 9), Qt::white);
    cbNumero = new QComboBox(this);
    cbNumero->setObjectName(QStringLiteral("cbNumero"));
    cbNumero->setGeometry(Twips(2250), Twips(3030), Twips(1485), Twips(345));
    cbNumero->setFont(Carattere("Arial", 9));

    lbHdrNumeroIniziale = EtichettaAdattata(this, "lbHdrNumeroIniziale", QStringLiteral("A partire dal quesito N.:"),
        180, 3540, Carattere("Arial", 9), Qt::white);
    txtNumeroIniziale = Campo(this, "txtNumeroIniziale", 2250, 3480, 1485, 345);
    // At most five characters for the first question's number.
    txtNumeroIniziale->setMaxLength(5);
    // Stays hidden until AggiornaOpzioni finds the official order chosen.
    lbHdrNumeroIniziale->hide();
    txtNumeroIniziale->hide();
    // The review's line takes the first question's place, which only the official order shows.
    lbRipasso = Etichetta(this, "lbRipasso", QString(), 180, 3480);
    lbRipasso->setGeometry(Twips(180), Twips(3450), Twips(4965), Twips(570));
    lbRipasso->setWordWrap(true);
    lbRipasso->setFont(Carattere("Arial", 8.25, true));
    ColoreTesto(lbRipasso, kGialloChiaro);
    lbRipasso->hide();

    ckDontMixAnswers = Casella(
        this, "ckDontMixAnswers", QStringLiteral("Lascia le risposte nell'ordine originale (NON casuale)"), 4050);
    ckRecordBad = Casella(this, "ckRecordBad", QStringLiteral("Registra le risposte errate"), 4350);
    ckLowerCase = Casella(this, "ckLowerCase", QStringLiteral("Visualizza domande in lettere tutte minuscole"), 4650);

    Label2 = EtichettaAdattata(
        this, "Label2", QStringLiteral("Tempo massimo:"), 690, 5160, Carattere("Tahoma", 14.25), kGialloChiaro);
    AdattaAllaLarghezza(Label2, Twips(3030 - 690) - 4); // the time panel starts there
    // A checkable push button with no text serves as the time switch. Its toggled signal shows or
    // hides the hours-and-minutes panel.
    ckAbilitaTempo = Pulsante(this, "ckAbilitaTempo", QString(), 210, 5175, 375, 375);
    ckAbilitaTempo->setCheckable(true);

    picBack = new QWidget(this);
    picBack->setObjectName(QStringLiteral("picBack"));
    picBack->setGeometry(Twips(3030), Twips(5040), Twips(1875), Twips(675));
    Label3 = EtichettaAdattata(picBack, "Label3", QStringLiteral("Ore"), 60, 60, Carattere("Arial", 8.25), Qt::white);
    txtOre = Campo(picBack, "txtOre", 60, 300, 735, 285);
    Label5
        = EtichettaAdattata(picBack, "Label5", QStringLiteral(":"), 870, 270, Carattere("Arial", 12, true), Qt::white);
    Label4
        = EtichettaAdattata(picBack, "Label4", QStringLiteral("Minuti"), 1020, 60, Carattere("Arial", 8.25), Qt::white);
    txtMin = Campo(picBack, "txtMin", 1020, 300, 735, 285);
    // Fifty minutes are proposed when the time is turned on. SalvaImpostazioni stores no time, so
    // each new window proposes 50 again, unless the exam branch of AggiornaOpzioni writes the
    // exam's time.
    txtMin->setText(QStringLiteral("50"));
    connect(ckAbilitaTempo, &QPushButton::toggled, picBack, &QWidget::setVisible);

    lbSelezioneArea = EtichettaAdattata(this, "lbSelezioneArea", QStringLiteral("Selezionare la lingua:"), 5370, 180,
        Carattere("Tahoma", 12, true), kGialloChiaro);
    grpArea = new QButtonGroup(this);
    grpArea->setExclusive(true);
    const char* const nomiArea[] = { "optArea0", "optArea1" };
    const QString testiArea[] = { QStringLiteral("Inglese"), QStringLiteral("Francese") };
    // Two language buttons in an exclusive group. Attivazione hides them, and SelezionaArea
    // ignores which one is pressed.
    for (int i = 0; i < 2; ++i) {
        optArea[i] = Pulsante(this, nomiArea[i], testiArea[i], i == 0 ? 8190 : 9450, 120, 1245, 405);
        optArea[i]->setCheckable(true);
        ColorePulsante(optArea[i], kVerdeChiaro);
        grpArea->addButton(optArea[i], i);
    }
    // idClicked comes only from a user's click, not from setChecked, so RipristinaImpostazioni
    // calls SelezionaArea itself.
    connect(grpArea, &QButtonGroup::idClicked, this, [this](int indice) { SelezionaArea(indice); });

    lbArgomenti = EtichettaAdattata(this, "lbArgomenti", QStringLiteral("Selezionare l'argomento:"), 5370, 600,
        Carattere("Tahoma", 12, true), kGialloChiaro);
    lstArgomenti = new QListWidget(this);
    lstArgomenti->setObjectName(QStringLiteral("lstArgomenti"));
    lstArgomenti->setGeometry(Twips(5340), Twips(930), Twips(5355), Twips(3000));
    lstArgomenti->setFont(Carattere("Tahoma", 9, true));
    // One row at most; currentRow is what LeggiArgomento, SalvaImpostazioni and the review read.
    lstArgomenti->setSelectionMode(QAbstractItemView::SingleSelection);

    cmdInizia = Pulsante(this, "cmdInizia", QStringLiteral("> INIZIA NUOVO TEST <"), 5340, 4140, 2895, 495);
    cmdStampa = Pulsante(this, "cmdStampa", QStringLiteral("Stampa nuovo test"), 5340, 4680, 2895, 495);
    for (QPushButton* p : { cmdInizia, cmdStampa }) {
        ColorePulsante(p, QColor(255, 224, 192));
        p->setFont(Carattere("MS Sans Serif", 9.75, true));
    }
    // Shown only in Attivazione, after the settings are restored.
    cmdStampa->hide();
    // The exam as the notice sets it, in a window of its own.
    cmdSimulazione = Pulsante(this, "cmdSimulazione", QStringLiteral("Simulazione d'esame"), 5340, 5220, 2895, 495);
    ColorePulsante(cmdSimulazione, QColor(192, 224, 255));
    cmdSimulazione->setFont(Carattere("MS Sans Serif", 9.75, true));

    cmdCarica = Pulsante(this, "cmdCarica", QStringLiteral("Carica un test in sospeso"), 8280, 4140, 2445, 495);
    cmdStatistiche = Pulsante(this, "cmdStatistiche", QStringLiteral("Visualizza statistiche"), 8280, 4680, 2445, 495);
    for (QPushButton* p : { cmdCarica, cmdStatistiche }) {
        ColorePulsante(p, QColor(255, 192, 128));
        p->setFont(Carattere("MS Sans Serif", 8.25, true));
    }
    cmdEsci = Pulsante(this, "cmdEsci", QStringLiteral("Esci"), 8280, 5220, 2445, 495);
    ColorePulsante(cmdEsci, QColor(255, 192, 192));
    cmdEsci->setFont(Carattere("MS Sans Serif", 8.25));

    Picture1 = new QFrame(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // A thin divider that starts left of the window so that it spans the whole width. Its height
    // is at least one pixel, whatever Twips(15) gives.
    Picture1->setGeometry(Twips(-480), Twips(5820), Twips(11835), qMax(1, Twips(15)));
    ColoreSfondo(Picture1, kGrigioChiaro);

    Label11 = Etichetta(this, "Label11",
        QStringLiteral("Le statistiche delle risposte sono conservate per ogni banca dati e valgono per "
                       "tutti i test. Le impostazioni scelte qui sono ricordate all'uscita."),
        180, 5880);
    Label11->setGeometry(Twips(180), Twips(5880), Twips(10485), Twips(495));
    Label11->setWordWrap(true);
    Label11->setFont(Carattere("Arial", 8.25));
    ColoreTesto(Label11, kGrigioChiaro);

    timRestarter = new QTimer(this);
    timRestarter->setObjectName(QStringLiteral("timRestarter"));
    // Repeats every 10 ms, but RiavviaOra stops it at the first timeout.
    timRestarter->setInterval(10);
    connect(timRestarter, &QTimer::timeout, this, &frmStart::RiavviaOra);

    timLanciaStampa = new QTimer(this);
    timLanciaStampa->setObjectName(QStringLiteral("timLanciaStampa"));
    // Started at the end of the constructor. It fires once, 100 ms later, and LanciaStampaOra
    // stops it.
    timLanciaStampa->setInterval(100);
    connect(timLanciaStampa, &QTimer::timeout, this, &frmStart::LanciaStampaOra);

    // Both the order and the topic change the dependent controls and the review line.
    // RiempiElenchi and CaricaArgomenti block these signals while they fill.
    connect(cbOrdine, &QComboBox::currentIndexChanged, this, [this] { AggiornaOpzioni(); });
    connect(lstArgomenti, &QListWidget::currentRowChanged, this, [this] { AggiornaOpzioni(); });
    connect(cmdInizia, &QPushButton::clicked, this, [this] { AvviaTest(false); });
    connect(cmdStampa, &QPushButton::clicked, this, [this] { AvviaTest(true); });
    connect(cmdCarica, &QPushButton::clicked, this, &frmStart::CaricaTestInSospeso);
    connect(cmdStatistiche, &QPushButton::clicked, this, &frmStart::MostraStatistiche);
    connect(cmdSimulazione, &QPushButton::clicked, this, &frmStart::AvviaSimulazioneEsame);
    // Closing runs closeEvent, which saves the settings.
    connect(cmdEsci, &QPushButton::clicked, this, &QWidget::close);

    // Loading.
    setWindowTitle(QStringLiteral("Tessalio - ") + DaUtf8(TestCorrente.DescrizioneConcorso));
    ColoreSfondo(picBack, kSfondo);
    // Both combo boxes are left with no choice; RipristinaImpostazioni picks the remembered ones
    // later.
    RiempiElenchi();
    // The exam sets are cleared and then loaded again, so ElencoSetEsame, which AggiornaOpzioni
    // sums, starts from the current competition's sets.
    SvuotaSetEsame();
    CaricaSetEsame();
    lstArgomenti->clear();
    // Hidden, because the time switch starts unchecked.
    picBack->setVisible(ckAbilitaTempo->isChecked());
    for (QCheckBox* c : { ckDontMixAnswers, ckRecordBad, ckLowerCase })
        ColoreSfondo(c, kSfondo);
    // The topics of the competition's bank, with "TUTTI GLI ARGOMENTI" first.
    CaricaArgomenti(TestCorrente.FileBanca, true);
    // A print requested by the window this one replaced is launched from here, after the new
    // window is built.
    timLanciaStampa->start();

    CentraSulloSchermo(this);
}

frmStart::~frmStart() = default;

std::string frmStart::WindowText() const
{
    return "Estrazione quesiti in corso...";
}

void frmStart::Execute()
{
    // The request is logged with the DOM: prefix before the test is built, so even a test that
    // comes out empty leaves its line.
    ScriviLog("DOM:" + RigaParametri());
    CostruisciTest();
}

void frmStart::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // The first activation comes once the window is on screen, after whatever
    // closed before it (and wrote the settings) has finished.
    if (PrimaAttivazione)
        QTimer::singleShot(0, this, &frmStart::Attivazione);
}

void frmStart::Attivazione()
{
    // Only the first call acts: later shows of the window do not restore the settings again.
    if (!PrimaAttivazione)
        return;
    PrimaAttivazione = false;
    // This edition offers no choice of language area.
    lbSelezioneArea->hide();
    optArea[0]->hide();
    optArea[1]->hide();
    ckLowerCase->hide();
    // Runs after the area controls are hidden; it also reloads the topics through
    // SelezionaArea(0).
    RipristinaImpostazioni();
    cmdStampa->show();
}

void frmStart::closeEvent(QCloseEvent* evento)
{
    // Stops both timers first, so neither a pending restart nor a print launch fires on a window
    // that is closing. The settings are saved after that.
    timRestarter->stop();
    timLanciaStampa->stop();
    SalvaImpostazioni();
    QWidget::closeEvent(evento);
}

void frmStart::RiempiElenchi()
{
    // Filling must not count as the user's choice of an order.
    const QSignalBlocker bloccoOrdine(cbOrdine);
    cbOrdine->clear();
    for (const char* ordine : kOrdini)
        cbOrdine->addItem(QString::fromUtf8(ordine));
    // No order is chosen until RipristinaImpostazioni sets the remembered one.
    cbOrdine->setCurrentIndex(-1);

    cbNumero->clear();
    for (const char* numero : kNumeri)
        cbNumero->addItem(QString::fromLatin1(numero));
    cbNumero->setCurrentIndex(-1);
}

void frmStart::CaricaArgomenti(const std::string& nomeFile, bool conTutti)
{
    // Blocked, so clearing and refilling do not call AggiornaOpzioni on passing rows. Callers
    // choose the row afterwards.
    const QSignalBlocker blocco(lstArgomenti);
    lstArgomenti->clear();

    // A missing or unreadable bank gives no topics: the list then offers only "TUTTI GLI ARGOMENTI".
    cDocumento documento;
    // Reads only the topics, not the questions.
    documento.LoadArgomentiFromText(nomeFile);
    if (conTutti)
        lstArgomenti->addItem(QString::fromLatin1(kTuttiGliArgomenti));
    for (const auto& argomento : documento.Argomenti())
        lstArgomenti->addItem(DaCp1252(argomento->Descrizione));

    // With one topic there is nothing to choose: row 0 then stands for it.
    if (documento.Argomenti().Count() == 1 && !argomentiNascosti_) {
        // One-way: the list stays hidden for this window's life, even if a later load finds
        // several topics. The check counts the document's topics; the list itself then has two
        // rows with "TUTTI".
        argomentiNascosti_ = true;
        for (QWidget* w : { static_cast<QWidget*>(lstArgomenti), static_cast<QWidget*>(lbArgomenti) }) {
            w->hide();
            // Moved far to the right as well as hidden.
            w->move(Twips(20000), w->y());
        }
        lstArgomenti->setFocusPolicy(Qt::NoFocus);
    }
}

void frmStart::RipristinaImpostazioni()
{
    auto& settings = piattaforma::Settings();

    optArea[0]->setChecked(true);
    SelezionaArea(0);

    // A row that does not exist leaves row 0, as does a list too short to choose from.
    const int32_t argomento = LeggiIntero(settings.Leggi(impostazioni::kArgomento, "0")).value_or(0);
    if (lstArgomenti->count() > 2 && argomento >= 0 && argomento < lstArgomenti->count())
        lstArgomenti->setCurrentRow(argomento);
    else if (lstArgomenti->count() > 0)
        lstArgomenti->setCurrentRow(0);

    // "Tutti" is chosen first, so a saved text the list lacks leaves "Tutti".
    cbNumero->setCurrentIndex(0);
    const QString numero = DaUtf8(std::string(TogliSpazi(settings.Leggi(impostazioni::kNumero, "Tutti"))));
    const int trovato = cbNumero->findText(numero, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (trovato >= 0)
        cbNumero->setCurrentIndex(trovato);
    // "Tutti" of a large official bank would be a test of thousands of questions:
    // 30 is proposed instead, and the user can still choose "Tutti".
    if (cbNumero->currentIndex() == 0) {
        cDocumento banca;
        // The whole bank is loaded only to count its questions, and only when "Tutti" is the
        // choice.
        banca.LoadFromText(FileSystem().PercorsoBanca(TestCorrente.FileBanca));
        if (banca.Quesiti()->Count() > kMassimoTutti)
            cbNumero->setCurrentIndex(std::max(0, cbNumero->findText(QStringLiteral("30"))));
    }

    const auto ordine = LeggiIntero(settings.Leggi(impostazioni::kOrdine, "0"));
    // A missing or non-integer value gives -1, meaning no order is chosen. A saved 6 selects
    // "Ripasso programmato"; a saved 5 or 9 leaves the list without a choice.
    const int indice = ordine ? IndiceDaOrdine(*ordine) : -1;
    cbOrdine->setCurrentIndex(indice >= 0 && indice < cbOrdine->count() ? indice : -1);

    // The start number is restored as raw text; AvviaTest reads it, with 1 as the default.
    txtNumeroIniziale->setText(DaUtf8(settings.Leggi(impostazioni::kIDIniziale, "1")));

    // Each box is ticked first, so a value that is not Boolean text leaves it ticked.
    const struct {
        QCheckBox* casella;
        const char* chiave;
        const char* predefinito;
    } caselle[] = { { ckDontMixAnswers, impostazioni::kDontMixAnswers, "False" },
        { ckRecordBad, impostazioni::kRecordErrors, "True" }, { ckLowerCase, impostazioni::kLowerCase, "False" } };
    for (const auto& c : caselle) {
        c.casella->setChecked(true);
        if (const auto valore = LeggiBooleano(settings.Leggi(c.chiave, c.predefinito)))
            c.casella->setChecked(*valore);
    }

    // Called explicitly because setCurrentIndex emits nothing when the order's index does not
    // change, as when it stays -1.
    AggiornaOpzioni();
}

void frmStart::SalvaImpostazioni()
{
    // Set by CaricaTestInSospeso, whose loaded test the controls do not describe. AvviaTest clears
    // it again.
    if (NonSalvare)
        return;
    auto& settings = piattaforma::Settings();
    settings.Scrivi(impostazioni::kArea, optArea[0]->isChecked() ? "0" : "1");
    // A missing row is saved as -1, which RipristinaImpostazioni turns into row 0.
    settings.Scrivi(impostazioni::kArgomento, std::to_string(lstArgomenti->currentRow()));
    settings.Scrivi(impostazioni::kNumero, Testo(cbNumero->currentText()));
    // The order code is saved, not the list index, and -1 when nothing is chosen.
    settings.Scrivi(impostazioni::kOrdine,
        std::to_string(cbOrdine->currentIndex() < 0 ? -1 : OrdineDaIndice(cbOrdine->currentIndex())));
    settings.Scrivi(impostazioni::kIDIniziale, TestoSenzaSpazi(txtNumeroIniziale));
    settings.Scrivi(impostazioni::kDontMixAnswers, TestoBooleano(ckDontMixAnswers->isChecked()));
    settings.Scrivi(impostazioni::kRecordErrors, TestoBooleano(ckRecordBad->isChecked()));
    settings.Scrivi(impostazioni::kLowerCase, TestoBooleano(ckLowerCase->isChecked()));
}

void frmStart::AggiornaOpzioni()
{
    // The exam order fixes the number of questions, the topic and, when it has one, the time; the
    // controls are locked while it is chosen.
    if (OrdineDaIndice(cbOrdine->currentIndex()) == kOrdineEsame) {
        cbNumero->setEnabled(false);
        // The exam's own number of questions; one the list lacks counts as "Tutti",
        // which lets the exam sets alone decide.
        int64_t domande = 0;
        for (const auto& set : ElencoSetEsame)
            domande += set.NumeroDomande;
        cbNumero->setCurrentIndex(std::max(0, cbNumero->findText(QString::number(domande))));
        lstArgomenti->setEnabled(false);
        lstArgomenti->setCurrentRow(0);
        // The time is forced on only when the exam sets one. Otherwise the switch keeps its state.
        if (OreEsame + MinutiEsame > 0) {
            ckAbilitaTempo->setChecked(true);
            ckAbilitaTempo->setEnabled(false);
            picBack->show();
            txtOre->setText(QString::number(OreEsame));
            txtMin->setText(QString::number(MinutiEsame));
        }
    } else {
        cbNumero->setEnabled(true);
        lstArgomenti->setEnabled(true);
        ckAbilitaTempo->setEnabled(true);
    }
    // Compares the index directly, since index and code match for this order.
    const bool daGazzetta = cbOrdine->currentIndex() == kOrdineGazzetta;
    txtNumeroIniziale->setVisible(daGazzetta);
    lbHdrNumeroIniziale->setVisible(daGazzetta);
    // Runs last, after the order and the topic are settled.
    AggiornaRipasso();
}

bool frmStart::MemoriaRipasso()
{
    // The bank and the review history are read once per window; later calls reuse them.
    if (!memoriaRipasso_) {
        bancaRipasso_ = std::make_unique<cDocumento>();
        bancaRipasso_->LoadFromText(FileSystem().PercorsoBanca(TestCorrente.FileBanca));
        memoriaRipasso_ = std::make_unique<cRipasso>(*bancaRipasso_);
        // A log that cannot be read is an empty history, as for the test builder.
        (void)memoriaRipasso_->Carica(FileSystem().PercorsoLog(TestCorrente.FileBanca));
    }
    // False for an empty or unreadable bank; callers then skip the review.
    return bancaRipasso_->Quesiti()->Count() > 0;
}

void frmStart::AggiornaRipasso()
{
    const bool ripasso = OrdineDaIndice(cbOrdine->currentIndex()) == kOrdineRipasso;
    lbRipasso->setVisible(ripasso);
    if (!ripasso || !MemoriaRipasso())
        return;
    // A topic row of -1 is clamped to 0, the whole bank.
    const auto riepilogo = Riepiloga(*memoriaRipasso_, ImpostazioniRipassoConcorso(ConcorsoCorrente()),
        OggiAndamento(), CodiciArgomento(*bancaRipasso_, std::max(0, lstArgomenti->currentRow())));
    lbRipasso->setText(DaUtf8(TestoRiepilogoRipasso(riepilogo)));
}

void frmStart::SelezionaArea(int /*indice*/)
{
    // Whatever the index, this edition has one language area: the competition's own bank.
    TestCorrente.FileBanca = TestCorrente.FileConcorso;
    CaricaArgomenti(TestCorrente.FileBanca, true);
    // Runs outside CaricaArgomenti's signal block, so this row change calls AggiornaOpzioni.
    if (lstArgomenti->count() > 0)
        lstArgomenti->setCurrentRow(0);
    lstArgomenti->setFocus();
}

void frmStart::LeggiArgomento()
{
    // -1 and an empty name when no row is selected.
    TestCorrente.IndiceArgomento = lstArgomenti->currentRow();
    const QListWidgetItem* riga = lstArgomenti->currentItem();
    TestCorrente.NomeArgomento = riga ? AUtf8(riga->text()) : std::string();
}

void frmStart::AvviaTest(bool perStampa)
{
    auto& box = piattaforma::MessageBox();

    // The list is empty only if no topics were loaded at all, since every load here adds the
    // "TUTTI" row.
    if (lstArgomenti->count() == 0) {
        box.Mostra("Selezionare l'argomento.", kAttenzione, Icona::Avviso);
        return;
    }

    // Both choices lower the randomness of the test. The box defaults to No, and any answer but
    // Yes cancels the start.
    if (ckDontMixAnswers->isChecked() || cbOrdine->currentIndex() == kOrdineGazzetta) {
        const Risposta risposta = box.Mostra(
            "Per via delle impostazioni selezionate, il livello di casualità del test sarà ridotto.\r\n\r\n"
            "Si vuole iniziare il test con queste impostazioni?",
            kAttenzione, Icona::Avviso, Pulsanti::SiNo, Risposta::No);
        if (risposta != Risposta::Si)
            return;
    }

    if (!perStampa) {
        std::string ore;
        std::string minuti;
        // With the time off, both texts stay empty and give 0 hours and 0 minutes.
        if (ckAbilitaTempo->isChecked()) {
            ore = TestoSenzaSpazi(txtOre);
            minuti = TestoSenzaSpazi(txtMin);
        }
        const auto h = LeggiDecimale(ore);
        // An empty field counts as 0, but text that is not a number, such as "abc", stops the
        // start.
        if (!ore.empty() && !h) {
            box.Mostra("Ore non indicate correttamente!", kAttenzione, Icona::Errore);
            return;
        }
        const auto m = LeggiDecimale(minuti);
        if (!minuti.empty() && !m) {
            box.Mostra("Minuti non indicati correttamente!", kAttenzione, Icona::Errore);
            return;
        }
        // Whole hours carry out of the minutes first and only then is each
        // part rounded: "1.5" hours and "90" minutes are 2.5 hours and 30
        // minutes, so 2 h 30 min. Huge values stop at the largest limit.
        double oreTotali = h.value_or(0);
        double minutiResto = m.value_or(0);
        // The carry uses the rounded minutes: 59.6 rounds to 60, so one hour carries and -0.4
        // minutes are left for ArrotondaPari, rather than a count of 60 minutes.
        if (const double minutiInteri = std::nearbyint(minutiResto); minutiInteri >= 60) {
            const double oreRiportate = std::floor(minutiInteri / 60);
            minutiResto -= oreRiportate * 60;
            oreTotali += oreRiportate;
        }
        TestCorrente.Minuti = ArrotondaPari(minutiResto);
        TestCorrente.Ore = ArrotondaPari(oreTotali);
    }

    TestCorrente.NonMescolare = ckDontMixAnswers->isChecked();
    TestCorrente.RegistraErrate = ckRecordBad->isChecked();
    // The order code is stored, not the list index: "Ripasso programmato" gives 6.
    TestCorrente.Ordine = cbOrdine->currentIndex() < 0 ? -1 : OrdineDaIndice(cbOrdine->currentIndex());
    LeggiArgomento();
    // "Tutti" is not an integer and gives 0.
    TestCorrente.NumeroQuesiti = LeggiIntero(AUtf8(cbNumero->currentText())).value_or(0);
    // An empty or non-numeric start field gives 1.
    TestCorrente.NumeroIniziale = LeggiIntero(TestoSenzaSpazi(txtNumeroIniziale)).value_or(1);

    // The review takes only what is due and the day's new questions: the user
    // hears before it starts that there is nothing, or less than asked.
    if (TestCorrente.Ordine == kOrdineRipasso && MemoriaRipasso()) {
        const auto impostazioniRipasso = ImpostazioniRipassoConcorso(ConcorsoCorrente());
        const int32_t oggi = OggiAndamento();
        const auto codici = CodiciArgomento(*bancaRipasso_, std::max(0, TestCorrente.IndiceArgomento));
        const auto scelti
            = SelezionaRipasso(*memoriaRipasso_, impostazioniRipasso, oggi, codici, TestCorrente.NumeroQuesiti);
        if (scelti.empty()) {
            box.Mostra(TestoNessunRipasso(Riepiloga(*memoriaRipasso_, impostazioniRipasso, oggi, codici)), kAttenzione,
                Icona::Informazione);
            return;
        }
        // A count of 0 ("Tutti") never triggers the shortage warning.
        if (TestCorrente.NumeroQuesiti > 0 && static_cast<int32_t>(scelti.size()) < TestCorrente.NumeroQuesiti)
            box.Mostra("Oggi il ripasso programmato ha " + std::to_string(scelti.size()) + " quesiti su "
                    + std::to_string(TestCorrente.NumeroQuesiti) + " richiesti: il test sarà più breve.",
                kAttenzione, Icona::Informazione);
    }

    // On return, QuesitiTest holds the questions that were built, or nothing.
    EseguiModale(*this);

    // A new test starts with no resume point and no correct answers.
    TestCorrente.QuesitoRipresa = -1;
    TestCorrente.RisposteEsatte = 0;
    // The window may save the settings again when it closes.
    NonSalvare = false;

    if (!QuesitiTest || QuesitiTest->Count() == 0) {
        box.Mostra("Nessun quesito trovato per i filtri impostati!", kAttenzione, Icona::Avviso);
        // On an empty result the window does not stay as it is: it replaces itself through the
        // restart timer.
        Riavvia();
        return;
    }

    if (!perStampa) {
        // The quiz window comes first, so the program never finds itself without a window.
        finestre::MostraQuiz();
        close();
        return;
    }

    // A print over the limit saves nothing, and the window still restarts.
    if (QuesitiTest->Count() > kMassimoStampa) {
        box.Mostra("E' possibile stampare solo fino a " + std::to_string(kMassimoStampa) + " quesiti per volta.",
            kAttenzione, Icona::Avviso);
    } else if (SalvaSessione(PercorsoStampa(), 0)) {
        // Only a hand-off file written now is handed over: after a failure (already
        // reported by SalvaSessione) an older file must not reach the generator.
        TestCorrente.StampaRichiesta = true;
    }
    // Both print outcomes restart. Only when the save succeeded does the new window's print timer
    // find StampaRichiesta set.
    Riavvia();
}

void frmStart::Riavvia()
{
    // Deferred to the event loop, so the replacement is built after AvviaTest has returned.
    timRestarter->start();
}

void frmStart::RiavviaOra()
{
    // Stopped at once, so the repeating timer yields one replacement. The new window is shown
    // before this one closes.
    timRestarter->stop();
    auto* nuova = new frmStart;
    nuova->show();
    close();
}

void frmStart::LanciaStampaOra()
{
    timLanciaStampa->stop();
    // The flag is cleared before the launch, so no later window launches the same file again, even
    // if this launch fails.
    if (!TestCorrente.StampaRichiesta)
        return;
    TestCorrente.StampaRichiesta = false;
    LanciaStampa(PercorsoStampa());
}

void frmStart::LanciaStampa(const std::string& percorso)
{
    // Handles pending events, such as the painting of the new window, before the external program
    // starts.
    QCoreApplication::processEvents();
    const std::string programma = cFileSystem::Unisci(FileSystem().CartellaProgramma(), kGeneratore);
    std::vector<std::string> argomenti;
    // Mixed answers put "*" before the path, giving ["*", path]; unmixed answers pass [path]
    // alone.
    if (!TestCorrente.NonMescolare)
        argomenti.push_back("*");
    argomenti.push_back(percorso);
    // On failure the message names the full path of the program that could not start.
    if (!piattaforma::ProgramLauncher().Avvia(programma, argomenti)) {
        piattaforma::MessageBox().Mostra(
            "Errore inaspettato nell'avvio della stampa: impossibile avviare " + programma + ".", "Tessalio",
            Icona::Errore);
    }
}

void frmStart::CaricaTestInSospeso()
{
    // Gives CaricaSessione the text of a topic row, or an empty text for a row the list lacks.
    const auto testoRiga = [this](int32_t riga) -> std::string {
        const QListWidgetItem* voce = lstArgomenti->item(riga);
        return voce ? AUtf8(voce->text()) : std::string();
    };
    // On false this window stays open as it is.
    if (!CaricaSessione(testoRiga))
        return;
    // The controls do not describe the loaded test, so they are not saved.
    NonSalvare = true;
    // The quiz is shown before this window closes.
    finestre::MostraQuiz();
    close();
}

void frmStart::AvviaSimulazioneEsame()
{
    // The simulation window comes first, so the program never finds itself without a window.
    if (AvviaSimulazione(this))
        close();
}

void frmStart::MostraStatistiche()
{
    // The current topic is stored in TestCorrente first. exec then blocks until the statistics
    // window closes.
    LeggiArgomento();
    frmStatistiche finestra(this);
    finestra.exec();
}
