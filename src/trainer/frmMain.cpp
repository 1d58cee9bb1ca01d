/*
 * Runs the quiz window. It builds a fixed set of coloured panels, labels and buttons, and drives a
 * cMotoreQuiz engine that supplies the questions, the counters and the marks. Control goes from
 * MostraFinestraQuiz to Carica, then InizializzaTest, ProssimoQuesito and MostraQuesito. Each
 * answer goes through Rispondi and a modal frmMessage, then on to the next question, until Avanza
 * fails, FineTest closes the window and closeEvent releases the test. Two flags are shared by
 * every handler: inAttesa_ (a question awaits an answer) and chiusa_ (the window has closed).
 * Handlers check chiusa_ again after any modal message or nested event loop, because the window
 * may close while one runs. timUI_ polls the pointer to colour the answer boxes, and timCountDown_
 * runs the clock.
 */
#include "trainer/frmMain.h"

#include "model/cQuesiti.h"
#include "model/cQuesito.h"
#include "platform/Piattaforma.h"
#include "platform/QtTesto.h"
#include "platform/cFileSystem.h"
#include "quiz/cMotoreQuiz.h"
#include "stats/cRecordBase.h"
#include "trainer/Finestre.h"
#include "trainer/ModSessione.h"
#include "trainer/ModTessalio.h"
#include "trainer/frmMessage.h"

#include <QCloseEvent>
#include <QCursor>
#include <QEventLoop>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <limits>
#include <string>

namespace {

// Colours of the answer boxes by state: side strip, letter, box.
struct ColoriStato {
    QColor lato;
    QColor lettera;
    QColor box;
};
// Rows are indexed directly by the StatoRisposta value, so they must stay in the enum's order.
// StatoColore also needs the three box colours to differ, because it maps a box colour back to its
// state.
const ColoriStato kColoriStato[] = {
    { QColor(255, 255, 192), QColor(192, 192, 192), QColor(255, 224, 192) }, // normal
    { QColor(0, 255, 0), QColor(255, 255, 255), QColor(160, 255, 160) }, // pointed
    { QColor(96, 255, 255), QColor(255, 0, 0), QColor(192, 255, 255) }, // highlighted
};

// Resting colour of the "Rispondi DOPO" button, put back when its pause ends; the green below
// shows only during the pause.
const QColor kColoreRispDopo(255, 224, 192);
const QColor kVerdeRispDopo(0, 255, 0);
// Length of the pause between pressing "Rispondi DOPO" and the next question.
constexpr int kAttesaRispDopoMs = 250;

// The stored answer-box height before any adjustment.
constexpr int kAltezzaBox = 1335;

// Maps 1..26 to A..Z, for example 3 gives 'A' + 2 = 'C'. Anything outside that range, including 0,
// shows as "?".
QString Lettera(int32_t numero)
{
    if (numero < 1 || numero > 26)
        return QStringLiteral("?");
    return QString(QChar(static_cast<char16_t>(u'A' + numero - 1)));
}

// The family is only a request: the system may substitute another font, which is why
// AdattaCarattere exists.
QFont FontControllo(const char* famiglia, double punti, bool grassetto, bool sottolineato = false)
{
    QFont font { QString::fromLatin1(famiglia) };
    font.setPointSizeF(punti);
    font.setBold(grassetto);
    font.setUnderline(sottolineato);
    return font;
}

// These are functions so that AdattaCarattere can restart from the designed size for every
// question, not from a size already shrunk.
QFont FontNumero()
{
    return FontControllo("Tahoma", 9.75, true);
}
QFont FontDifficolta()
{
    return FontControllo("Tahoma", 8.25, true);
}

// Puts back the designed font, then shrinks it while the text runs past
// `larghezza` pixels: the font the system substitutes for the designed one may
// be wider, and these labels must end before the next control.
void AdattaCarattere(QLabel* etichetta, QFont font, int larghezza)
{
    // Steps down by 0.25 pt and stops at 6 pt even if the text is still too wide. For example,
    // 9.75 pt that needs four steps ends at 8.75. A width of zero or less shrinks the font all the
    // way to 6 pt.
    while (font.pointSizeF() > 6.0 && QFontMetrics(font).horizontalAdvance(etichetta->text()) > larghezza)
        font.setPointSizeF(font.pointSizeF() - 0.25);
    // Assigned only when it differs, so an unchanged label is not laid out again.
    if (etichetta->font() != font)
        etichetta->setFont(font);
}

// Compares first and calls setPalette only on a change. ColoraRisposta relies on this, since it
// runs on every 40 ms tick.
void ImpostaColore(QWidget* controllo, QPalette::ColorRole ruolo, const QColor& colore)
{
    if (controllo->palette().color(ruolo) == colore)
        return;
    QPalette p = controllo->palette();
    p.setColor(ruolo, colore);
    controllo->setPalette(p);
}

// A plain widget whose background is painted in `sfondo`; autoFill is needed for the Window colour
// to show at all.
QWidget* Pannello(QWidget* genitore, const char* nome, const QColor& sfondo)
{
    auto* p = new QWidget(genitore);
    p->setObjectName(QString::fromLatin1(nome));
    p->setAutoFillBackground(true);
    ImpostaColore(p, QPalette::Window, sfondo);
    return p;
}

// Same as Pannello but with a sunken one-pixel frame, as used by the answer boxes and the mark
// panel.
QFrame* PannelloBordato(QWidget* genitore, const QString& nome, const QColor& sfondo)
{
    auto* p = new QFrame(genitore);
    p->setObjectName(nome);
    p->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    p->setLineWidth(1);
    p->setAutoFillBackground(true);
    ImpostaColore(p, QPalette::Window, sfondo);
    return p;
}

// A transparent label that shows its text as it is: "&" stays "&" and nothing
// is read as markup.
QLabel* Etichetta(QWidget* genitore, const QString& nome, const QString& testo, const QColor& colore, const QFont& font)
{
    auto* l = new QLabel(genitore);
    l->setObjectName(nome);
    l->setTextFormat(Qt::PlainText);
    l->setFont(font);
    ImpostaColore(l, QPalette::WindowText, colore);
    l->setText(testo);
    return l;
}

// A coloured button whose caption wraps inside it, as the narrow buttons of the
// side panel need. The caption is a child label named "<button>_testo".
QPushButton* PulsanteColorato(
    QWidget* genitore, const char* nome, const QString& testo, const QColor& colore, const QFont& font, QStyle* stile)
{
    auto* b = new QPushButton(genitore);
    b->setObjectName(QString::fromLatin1(nome));
    // The coloured look needs a style that paints the button in its palette colour.
    b->setStyle(stile);
    ImpostaColore(b, QPalette::Button, colore);
    // The layout inside the button holds the wrapping caption, with small margins so the text
    // stays clear of the button's edge.
    auto* disposizione = new QHBoxLayout(b);
    disposizione->setContentsMargins(3, 2, 3, 2);
    auto* didascalia = new QLabel(testo, b);
    didascalia->setObjectName(QString::fromLatin1(nome) + QStringLiteral("_testo"));
    didascalia->setTextFormat(Qt::PlainText);
    didascalia->setWordWrap(true);
    didascalia->setAlignment(Qt::AlignCenter);
    didascalia->setFont(font);
    // Clicks pass through the caption to the button under it, so clicked still fires when the
    // caption itself is hit.
    didascalia->setAttribute(Qt::WA_TransparentForMouseEvents);
    disposizione->addWidget(didascalia);
    return b;
}

// Relies on the caption being the button's QLabel child as PulsanteColorato makes it; a button
// with no such child keeps its text.
void ImpostaTestoPulsante(QPushButton* pulsante, const QString& testo)
{
    if (auto* didascalia = pulsante->findChild<QLabel*>())
        didascalia->setText(testo);
}

// One pixel wider and taller than QRect::contains. For r.x() = 10 and width 20, x = 30 counts as
// inside here, while contains stops at 29.
bool Dentro(const QPoint& p, const QRect& r)
{
    // Edges count as inside: left to left + width, top to top + height.
    return p.x() >= r.x() && p.x() <= r.x() + r.width() && p.y() >= r.y() && p.y() <= r.y() + r.height();
}

} // namespace

frmMain::frmMain(QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("frmMain"));
    // The window deletes itself after closing; cmdRispDopo_Click guards against that with a
    // QPointer.
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    ImpostaColore(this, QPalette::Window, QColor(0, 0, 128));

    // Without a store the engine works on a closed one: it reads zeros and
    // drops writes, so presenting and answering go on.
    numRisposte_ = Documento ? Documento->NumRisposte() : 4;
    // The engine is built from the globals QuesitiTest and StatisticheBase, with the answer count
    // and the log function; the window owns it alone.
    motore_ = std::make_unique<cMotoreQuiz>(QuesitiTest, StatisticheBase, numRisposte_, ScriviLog);

    // Must come before the filter loop below, which reaches only the children that exist by then.
    CreaControlli();

    timUI_ = new QTimer(this);
    timUI_->setObjectName(QStringLiteral("timUI"));
    // 40 ms gives 25 pointer checks a second, enough for the boxes to follow the mouse.
    timUI_->setInterval(40);
    connect(timUI_, &QTimer::timeout, this, &frmMain::timUI_Timer);

    timCountDown_ = new QTimer(this);
    timCountDown_->setObjectName(QStringLiteral("timCountDown"));
    timCountDown_->setInterval(1000);
    connect(timCountDown_, &QTimer::timeout, this, &frmMain::timCountDown_Timer);

    // The window sees keys before its controls, whichever of them has the focus.
    installEventFilter(this);
    // Widgets added after this point get no filter, so their keys and clicks bypass GestisciTasto
    // and eventFilter.
    for (QWidget* figlio : findChildren<QWidget*>())
        figlio->installEventFilter(this);
    // Lets the window itself hold the focus when no child takes it, so keys still arrive.
    setFocusPolicy(Qt::StrongFocus);
}

frmMain::~frmMain() = default;

// These three getters read straight from the engine; the window keeps no copy of the counters.
int32_t frmMain::Posizione() const
{
    return motore_->Posizione();
}
int32_t frmMain::NumEsatte() const
{
    return motore_->NumEsatte();
}
int32_t frmMain::Superati() const
{
    return motore_->Superati();
}

void frmMain::CreaControlli()
{
    // Parented to the window, so the style lives as long as the buttons that use it.
    auto* stile = QStyleFactory::create(QStringLiteral("Fusion"));
    if (stile)
        stile->setParent(this);

    picSide_ = Pannello(this, "picSide", QColor(0, 0, 96));

    // The header strip uses the palette's Base colour; DisponiControlli stretches it across the
    // full window width.
    picTop_ = Pannello(this, "picTop", QPalette().color(QPalette::Base));
    Label2_ = Etichetta(picTop_, QStringLiteral("Label2"), QStringLiteral("tessalio"), QColor(160, 160, 160),
        FontControllo("Arial", 12.75, true));
    Label2_->move(Twips(330), Twips(75));
    Label2_->adjustSize();
    lbNumero_ = Etichetta(picTop_, QStringLiteral("lbNumero"), {}, QPalette().color(QPalette::Text), FontNumero());
    lbNumero_->move(Twips(2220), Twips(90));
    lbDifficolta_
        = Etichetta(picTop_, QStringLiteral("lbDifficolta"), {}, QPalette().color(QPalette::Text), FontDifficolta());
    // The difficulty label's geometry is fixed: its width bounds its own font in MostraQuesito,
    // and its x bounds how wide lbNumero_ may grow.
    lbDifficolta_->setGeometry(Twips(6840), Twips(120), Twips(660), Twips(195));
    lbDifficolta_->setAlignment(Qt::AlignCenter);
    lbContaRisposte_ = Etichetta(
        picTop_, QStringLiteral("lbContaRisposte"), {}, QColor(0, 128, 128), FontControllo("Tahoma", 9.75, true));
    lbContaRisposte_->move(Twips(7590), Twips(90));

    // The statistics panel belongs to the side panel from the start.
    picStatDomanda_ = Pannello(picSide_, "picStatDomanda", QColor(0, 0, 96));
    picStatDomanda_->setGeometry(0, Twips(840), Twips(1650), Twips(1005));
    const QFont piccolo = FontControllo("Arial", 9, false);
    const QFont numero = FontControllo("Arial", 11.25, true);
    auto* label1 = Etichetta(
        picStatDomanda_, QStringLiteral("Label1"), QStringLiteral("Visualizzazioni:"), QColor(255, 255, 128), piccolo);
    label1->move(Twips(90), Twips(30));
    lbnVisual_ = Etichetta(picStatDomanda_, QStringLiteral("lbnVisual"), QStringLiteral("0"), Qt::white, numero);
    lbnVisual_->move(Twips(90), Twips(210));
    auto* label4 = Etichetta(
        picStatDomanda_, QStringLiteral("Label4"), QStringLiteral("Esatte:"), QColor(192, 255, 192), piccolo);
    label4->move(Twips(90), Twips(510));
    lbnEsatte_
        = Etichetta(picStatDomanda_, QStringLiteral("lbnEsatte"), QStringLiteral("0"), QColor(192, 255, 192), numero);
    lbnEsatte_->move(Twips(90), Twips(690));
    auto* label6 = Etichetta(
        picStatDomanda_, QStringLiteral("Label6"), QStringLiteral("Errate:"), QColor(255, 128, 128), piccolo);
    label6->move(Twips(930), Twips(510));
    lbnErrate_
        = Etichetta(picStatDomanda_, QStringLiteral("lbnErrate"), QStringLiteral("0"), QColor(255, 128, 128), numero);
    lbnErrate_->move(Twips(930), Twips(690));
    // Sized to their first text; MostraQuesito sizes the three number labels again each time it
    // changes them.
    for (QLabel* l : { label1, lbnVisual_, label4, lbnEsatte_, label6, lbnErrate_ })
        l->adjustSize();

    // Buttons without a font of their own take the one every control starts with.
    const QFont pulsante = FontControllo("MS Sans Serif", 8.25, false);
    cmdSalva_ = PulsanteColorato(
        picSide_, "cmdSalva", QStringLiteral("Registra sessione"), QColor(255, 192, 192), pulsante, stile);
    cmdRispDopo_ = PulsanteColorato(
        picSide_, "cmdRispDopo", QStringLiteral("F3 - Rispondi DOPO"), kColoreRispDopo, pulsante, stile);
    connect(cmdSalva_, &QPushButton::clicked, this, &frmMain::cmdSalva_Click);
    connect(cmdRispDopo_, &QPushButton::clicked, this, &frmMain::cmdRispDopo_Click);

    // The clock header and value are hidden by InizializzaTest when the test has no time limit.
    lbHdrTempo_ = Etichetta(picSide_, QStringLiteral("lbHdrTempo"), QStringLiteral("TEMPO"), QColor(255, 240, 240),
        FontControllo("Arial", 9.75, true, true));
    lbHdrTempo_->move(0, Twips(990));
    lbHdrTempo_->adjustSize();
    lbTempo_ = Etichetta(picSide_, QStringLiteral("lbTempo"), {}, Qt::white, FontControllo("Arial", 18.75, true));
    lbTempo_->move(0, Twips(1200));

    // Hovering over this button lights the correct box through VerificaPuntatore; clicking it
    // shows the letter in a message.
    cmdRispostaCorretta_ = PulsanteColorato(picSide_, "cmdRispostaCorretta",
        QStringLiteral("Spostare QUI il mouse per visualizzare la Risposta Corretta !"), QColor(255, 128, 255),
        FontControllo("MS Sans Serif", 8.25, true), stile);
    // DisponiControlli later resets the width and position but keeps this height.
    cmdRispostaCorretta_->resize(Twips(1800), Twips(1035));
    connect(cmdRispostaCorretta_, &QPushButton::clicked, this, &frmMain::cmdRispostaCorretta_Click);

    // A child of the window, not of the side panel; DisponiControlli places it over the side panel
    // and the raise below keeps it on top.
    picErrata_ = PannelloBordato(this, QStringLiteral("picErrata"), QColor(0, 0, 128));
    picErrata_->resize(Twips(1800), Twips(1605));
    lbDaRipetere_ = Etichetta(
        picErrata_, QStringLiteral("lbDaRipetere"), {}, QColor(255, 0, 0), FontControllo("Arial", 9, false));
    lbDaRipetere_->setGeometry(Twips(30), Twips(30), Twips(1725), Twips(705));
    lbDaRipetere_->setWordWrap(true);
    lbDaRipetere_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    cmdAddRipetere_ = PulsanteColorato(
        picErrata_, "cmdAddRipetere", {}, QColor(192, 192, 255), FontControllo("Arial", 8.25, false), stile);
    // The button starts over the whole panel, covering the label; MostraContrassegno moves it down
    // when the question is marked.
    cmdAddRipetere_->setGeometry(Twips(30), Twips(30), Twips(1725), Twips(1515));
    connect(cmdAddRipetere_, &QPushButton::clicked, this, &frmMain::cmdAddRipetere_Click);

    lbArgomento_ = Etichetta(
        this, QStringLiteral("lbArgomento"), {}, QColor(255, 255, 192), FontControllo("Tahoma", 8.25, true));
    lbQuesito_ = Etichetta(this, QStringLiteral("lbQuesito"), {}, Qt::white, FontControllo("Verdana", 12, true));
    lbQuesito_->setWordWrap(true);
    lbQuesito_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // Builds kRisposte boxes, each with a side strip, a letter and a text label, all in the normal
    // colours.
    for (int i = 0; i < kRisposte; ++i) {
        auto& r = risposte_[static_cast<size_t>(i)];
        const QString indice = QStringLiteral("_%1").arg(i);
        r.picBoxRisposta = PannelloBordato(this, QStringLiteral("picBoxRisposta") + indice, kColoriStato[0].box);
        r.picBoxRisposta->resize(Twips(12000), Twips(kAltezzaBox));
        r.picRispSide = PannelloBordato(r.picBoxRisposta, QStringLiteral("picRispSide") + indice, kColoriStato[0].lato);
        // Starts at negative x and y so that the box clips the strip; the extra 60 twips of height
        // let it spill past both the top and bottom edges.
        r.picRispSide->setGeometry(Twips(-360), Twips(-30), Twips(1005), Twips(kAltezzaBox + 60));
        r.lbLetter = Etichetta(r.picRispSide, QStringLiteral("lbLetter") + indice, Lettera(i + 1),
            kColoriStato[0].lettera, FontControllo("Arial Black", 33.75, true));
        r.lbLetter->move(Twips(390), Twips(120));
        r.lbLetter->adjustSize();
        r.lbRisposta = Etichetta(r.picBoxRisposta, QStringLiteral("lbRisposta") + indice, {}, QColor(0, 0, 128),
            FontControllo("Tahoma", 11, true));
        r.lbRisposta->move(Twips(720), Twips(30));
        r.lbRisposta->setWordWrap(true);
        r.lbRisposta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }

    // The header strip lies over the side panel, the mark panel too.
    picTop_->raise();
    picErrata_->raise();
}

// ---------------------------------------------------------------------------
// Engine

void frmMain::Carica()
{
    // InizializzaTest can end and close the window if there is no question, so the title and
    // layout are set only while it is still open.
    InizializzaTest();
    if (chiusa_)
        return;
    setWindowTitle(QStringLiteral("Tessalio - ") + DaUtf8(TestCorrente.DescrizioneConcorso));
    DisponiControlli();
}

void frmMain::InizializzaTest()
{
    lunghezzaTesto_ = 0;
    // Polling stays off until ProssimoQuesito has a question waiting.
    timUI_->stop();

    // Presents the first question normally, that is, with nonContare false.
    ProssimoQuesito(false);
    if (chiusa_)
        return;

    // A limit applies when either hours or minutes are non-zero. The clock labels move 2500 twips
    // below their designed place, for example 990 becomes 3490.
    if (TestCorrente.Ore != 0 || TestCorrente.Minuti != 0) {
        lbHdrTempo_->move(0, Twips(990 + 2500));
        lbTempo_->move(0, Twips(1200 + 2500));
        lbHdrTempo_->show();
        lbTempo_->show();
        cronometro_.Imposta(TestCorrente.Ore, TestCorrente.Minuti);
        // With iniziale true, the first display skips the expiry check, so no "time up" message
        // appears before the first tick.
        AggiornaTempo(true);
        timCountDown_->start();
    } else {
        lbHdrTempo_->hide();
        lbTempo_->hide();
        timCountDown_->stop();
    }

    // With five answers the first box loses 4 pixels. DisponiControlli reads every box's height
    // from box 0, so all boxes follow.
    if (numRisposte_ >= 5) {
        QFrame* primo = risposte_[0].picBoxRisposta;
        primo->resize(primo->width(), primo->height() - 4);
    }

    // -1 means there is no session to resume.
    if (TestCorrente.QuesitoRipresa != -1) {
        // A damaged session may carry a position before the start or past the
        // end, or more right answers than the test holds: the test resumes
        // within its questions and counts only answers that are right.
        motore_->Riprendi(TestCorrente.QuesitoRipresa, TestCorrente.RisposteEsatte);
        inAttesa_ = false;
        timUI_->stop();
        // The question resumed at is presented with nonContare true, unlike the first call above.
        ProssimoQuesito(true);
    }
}

// May return null; every caller checks before using the result.
std::shared_ptr<cQuesito> frmMain::QuesitoCorrente() const
{
    return motore_->Corrente();
}

void frmMain::ProssimoQuesito(bool nonContare)
{
    // Avanza failing means the questions have run out; ending the test closes the window.
    if (!motore_->Avanza()) {
        if (!chiusa_) // a closed window has let go of its test: there is nothing to end
            FineTest();
        return;
    }
    MostraQuesito(motore_->Posizione(), nonContare);
    // MostraQuesito may show a modal message during which the window can close.
    if (chiusa_)
        return;
    // Only now does the window wait for an answer and start following the pointer.
    inAttesa_ = true;
    timUI_->start();
}

void frmMain::MostraQuesito(int32_t posizione, bool nonContare)
{
    const auto q = motore_->Quesito(posizione);
    // With no question at this position, nothing on screen changes.
    if (!q)
        return;

    // The panel shows the counters as they were before this presentation.
    const cRecordSpec r = motore_->Presenta(nonContare);
    lbnVisual_->setText(QString::number(r.nVisualizzate));
    lbnEsatte_->setText(QString::number(r.nEsatte));
    lbnErrate_->setText(QString::number(r.nSbagliate));
    for (QLabel* l : { lbnVisual_, lbnEsatte_, lbnErrate_ })
        l->adjustSize();

    AggiornaConteggio();

    // For example: "Quesito n.3 su 40 totali - (codice 123)".
    lbNumero_->setText(QStringLiteral("Quesito n.%1 su %2 totali - (codice %3)")
                           .arg(posizione)
                           .arg(motore_->Count())
                           .arg(q->IDGazzetta));
    // Room is the gap from this label's left edge to the difficulty label's left edge, less 4
    // pixels.
    AdattaCarattere(lbNumero_, FontNumero(), lbDifficolta_->x() - lbNumero_->x() - 4);
    lbNumero_->adjustSize();
    // Only 1, 2 and 3 show a word and colour; any other value leaves the label empty.
    switch (q->Difficolta) {
    case 1:
        lbDifficolta_->setText(QStringLiteral("facile"));
        ImpostaColore(lbDifficolta_, QPalette::WindowText, QColor(0, 192, 0));
        break;
    case 2:
        lbDifficolta_->setText(QStringLiteral("media"));
        ImpostaColore(lbDifficolta_, QPalette::WindowText, QColor(192, 192, 0));
        break;
    case 3:
        lbDifficolta_->setText(QStringLiteral("difficile"));
        ImpostaColore(lbDifficolta_, QPalette::WindowText, QColor(192, 0, 0));
        break;
    default:
        lbDifficolta_->clear();
        break;
    }
    AdattaCarattere(lbDifficolta_, FontDifficolta(), lbDifficolta_->width());

    const std::string testo = q->VisualDescrizione();
    // A byte count of the raw text, which AdattaFontQuesito compares with 300, 500 and 720.
    lunghezzaTesto_ = static_cast<int32_t>(testo.size());
    // A question with no topic shows an empty line.
    lbArgomento_->setText(q->Argomento ? DaCp1252(q->Argomento->Descrizione) : QString());
    lbArgomento_->adjustSize();
    lbQuesito_->setText(DaCp1252(testo));
    AdattaFontQuesito();
    // Only the question's own answers have a box: a question with fewer
    // answers than the bank shows no empty one.
    const int32_t offerte = motore_->NumRisposte(*q);
    for (int i = 0; i < kRisposte; ++i)
        risposte_[static_cast<size_t>(i)].picBoxRisposta->setVisible(i < offerte);
    // Starts at 100 and ends as the smallest size FontRisposta gives over all boxes, hidden ones
    // included. So one long answer shrinks them all: in a wide window, one answer over 200
    // characters makes every answer 9 pt instead of 11.
    int minimo = 100;
    for (int i = 0; i < kRisposte; ++i)
        MostraRisposta(i, i + 1, *q, minimo);
    for (int i = 0; i < kRisposte; ++i)
        ImpostaFontRisposta(i, minimo);

    MostraContrassegno(*q);

    // Difficolta 9 brings up the message below, which names the correct letter. It is modal, so
    // the caller checks chiusa_ afterwards.
    if (q->Difficolta == 9)
        piattaforma::MessageBox().Mostra(
            "Il quesito attualmente visualizzato è stato ufficialmente annullato.\n"
            "Esso NON verrà proposto in sede d'esame, e quindi NON è necessario memorizzarlo.\n\n"
            "In questo test la risposta esatta è la lettera  --"
                + AUtf8(Lettera(q->RispostaCorretta)) + "--",
            "Quesito annullato", piattaforma::Icona::Informazione);
}

void frmMain::Rispondi(int indiceRisposta)
{
    // Answers count only while a question is waiting and the window is open.
    const auto q = inAttesa_ && !chiusa_ ? QuesitoCorrente() : nullptr;
    // A letter the question does not have is no answer.
    if (!q || indiceRisposta < 0 || indiceRisposta >= motore_->NumRisposte(*q))
        return;
    // Cleared before the outcome window opens, so further keys or clicks during it do nothing.
    inAttesa_ = false;
    timUI_->stop();
    // The chosen box stays highlighted and the others go normal; polling has stopped, so nothing
    // repaints them.
    for (int i = 0; i < kRisposte; ++i)
        ColoraRisposta(i, i == indiceRisposta ? Evidenziata : Normale);

    (void)motore_->Rispondi(indiceRisposta); // the outcome window compares the letters itself

    {
        // Shown modally and destroyed at the end of this block, before the next question appears.
        frmMessage esito(this);
        esito.MainForm = this;
        esito.RispostaCorretta = q->RispostaCorretta;
        esito.RispostaData = q->RispostaData;
        esito.NumeroRisposte = motore_->NumRisposte(*q);
        esito.Spiegazione = DaCp1252(q->VisualSpiegazione());
        esito.MostraModale();
    }
    // The window may have closed while the outcome window was open.
    if (chiusa_)
        return;
    ProssimoQuesito(false);
}

void frmMain::AggiornaConteggio()
{
    // Never more right answers than questions passed, so never above 100%.
    const int32_t esatte = motore_->EsattePassate();
    const int32_t superati = motore_->Superati();
    QString testo = QStringLiteral("Risposte esatte: %1 su %2").arg(esatte).arg(superati);
    // With nothing passed yet, the line shows no percentage and avoids a division by zero.
    if (superati > 0)
        testo += QStringLiteral("  (%1%)").arg(static_cast<int64_t>(esatte) * 100 / superati);
    lbContaRisposte_->setText(testo);
    lbContaRisposte_->adjustSize();
}

void frmMain::FineTest()
{
    inAttesa_ = false;
    timUI_->stop();
    const int32_t totale = motore_->Count();
    // Clamped so the figure lies between 0 and the number of questions.
    const int32_t esatte = std::clamp(motore_->NumEsatte(), 0, totale);
    // A test always holds a question; an empty one that slipped through reads 0%.
    const int64_t percentuale = totale > 0 ? static_cast<int64_t>(esatte) * 100 / totale : 0;
    piattaforma::MessageBox().Mostra("  TEST COMPLETATO!\n\nSono stati indovinati " + std::to_string(esatte)
            + " quesiti, pari al " + std::to_string(percentuale) + "% delle " + std::to_string(totale)
            + " domande totali.",
        "Tessalio", piattaforma::Icona::Avviso);
    // Closing runs closeEvent, which sets chiusa_ and releases the test; callers return on
    // chiusa_.
    close();
}

void frmMain::timCountDown_Timer()
{
    (void)cronometro_.Scatta(); // AggiornaTempo sees the clock at zero
    // Refreshes the display and, past the first tick, announces expiry.
    AggiornaTempo(false);
}

void frmMain::AggiornaTempo(bool iniziale)
{
    lbTempo_->setText(QString::fromLatin1(cronometro_.Testo()));
    lbTempo_->adjustSize();
    // Expiry only stops the clock and warns; answers are still taken afterwards.
    if (!iniziale && cronometro_.Scaduto()) {
        // Stopped before the message, so a tick during it cannot run the clock below zero.
        timCountDown_->stop();
        piattaforma::MessageBox().Mostra("\n!!! TEMPO SCADUTO !!!\n \n", "Attenzione!", piattaforma::Icona::Errore);
    }
}

void frmMain::timUI_Timer()
{
    // The global cursor position is mapped into window coordinates, where the boxes' geometry
    // lives.
    if (isVisible())
        VerificaPuntatore(mapFromGlobal(QCursor::pos()));
}

void frmMain::VerificaPuntatore(const QPoint& punto)
{
    const auto q = QuesitoCorrente();
    // RispostaCorretta is 1-based; it becomes a box index, or -1 with no question.
    const int corretta = q ? q->RispostaCorretta - 1 : -1;
    // The button's geometry is relative to the side panel; shifting it by the panel's x gives
    // window coordinates. The panel sits at y 0, so no vertical shift is needed.
    const QRect pulsante = cmdRispostaCorretta_->geometry().translated(picSide_->x(), 0);
    const bool suPulsante = Dentro(punto, pulsante) && corretta >= 0 && corretta < kRisposte;
    if (suPulsante)
        ColoraRisposta(corretta, Evidenziata);
    for (int i = 0; i < kRisposte; ++i) {
        if (suPulsante && i == corretta)
            continue;
        // A box under the pointer is Puntata and the rest are Normale; for example, hovering over
        // box B lights only B.
        ColoraRisposta(
            i, Dentro(punto, risposte_[static_cast<size_t>(i)].picBoxRisposta->geometry()) ? Puntata : Normale);
    }
}

void frmMain::MostraContrassegno(const cQuesito& quesito)
{
    if (motore_->Marcata(quesito)) {
        lbDaRipetere_->setText(QStringLiteral("Questa domanda è contrassegnata come \"ERRATA\"."));
        ImpostaTestoPulsante(cmdAddRipetere_, QStringLiteral("Clicca qui per rimuoverla dalla lista"));
        // When marked, the button moves under the label: 750 + 795 = 1545 twips, the same bottom
        // edge as 30 + 1515 in the unmarked layout.
        cmdAddRipetere_->setGeometry(cmdAddRipetere_->x(), Twips(750), cmdAddRipetere_->width(), Twips(795));
    } else {
        lbDaRipetere_->clear();
        ImpostaTestoPulsante(
            cmdAddRipetere_, QStringLiteral("Clicca qui per contrassegnare questo quesito come \"ERRATO\""));
        cmdAddRipetere_->setGeometry(cmdAddRipetere_->x(), Twips(30), cmdAddRipetere_->width(), Twips(1515));
    }
}

bool frmMain::GestisciTasto(QKeyEvent* evento)
{
    switch (evento->key()) {
    case Qt::Key_A:
    case Qt::Key_B:
    case Qt::Key_C:
        // A to C are always consumed, even when Rispondi ignores them because no question waits.
        // Qt's letter keys are consecutive, so A gives 0, B gives 1 and C gives 2.
        Rispondi(evento->key() - Qt::Key_A);
        return true;
    case Qt::Key_D:
    case Qt::Key_E: {
        const auto q = QuesitoCorrente();
        const int indice = evento->key() - Qt::Key_A;
        // D and E (indices 3 and 4) are consumed only when the question has that many answers;
        // otherwise the key passes on to the control.
        if (!q || indice >= motore_->NumRisposte(*q))
            return false;
        Rispondi(indice);
        return true;
    }
    case Qt::Key_F3:
        // Only a plain F3 skips the question; with a modifier the key goes on.
        if (evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier))
            return false;
        cmdRispDopo_Click();
        return true;
    default:
        return false;
    }
}

void frmMain::cmdRispDopo_Click()
{
    if (!inAttesa_ || chiusa_)
        return;
    // Cleared first, so a second F3 or an answer during the pause does nothing.
    inAttesa_ = false;
    // The window deletes itself on close, and that can happen inside the nested loop below; the
    // QPointer turns null if it does.
    QPointer<frmMain> finestra(this);

    ImpostaColore(cmdRispDopo_, QPalette::Button, kVerdeRispDopo);
    // Painted at once so the green shows before the loop starts.
    cmdRispDopo_->repaint();
    // The screen and the timers go on during the pause; what the user types or
    // clicks waits for its end, so it cannot land on the question being left.
    QEventLoop attesa;
    QTimer::singleShot(kAttesaRispDopoMs, &attesa, &QEventLoop::quit);
    attesa.exec(QEventLoop::ExcludeUserInputEvents);
    if (!finestra || chiusa_)
        return;
    ImpostaColore(cmdRispDopo_, QPalette::Button, kColoreRispDopo);
    cmdRispDopo_->repaint();
    // The skipped question is left unanswered, and the next one is presented normally.
    ProssimoQuesito(false);
}

void frmMain::cmdSalva_Click()
{
    if (chiusa_)
        return;
    // A cancelled dialog returns nothing or an empty name; either way nothing is saved.
    const auto nome = piattaforma::FileDialog().SalvaFile("Registra sessione", kFiltroSessioni);
    if (!nome || nome->empty())
        return;
    const std::string percorso = NomeFileSessione(*nome);
    // The dialog asked about replacing the name typed, not the one with ".test" added.
    if (percorso != *nome && cFileSystem::Esiste(percorso)
        && piattaforma::MessageBox().Mostra("Il file " + percorso + " esiste già. Sostituirlo?", "Registra sessione",
               piattaforma::Icona::Avviso, piattaforma::Pulsanti::SiNo, piattaforma::Risposta::No)
            != piattaforma::Risposta::Si)
        return;
    // SalvaSessione shows its own message when it fails; the test goes on either way.
    (void)SalvaSessione(percorso, motore_->Posizione());
}

// The click form of the hint; hovering over the same button lights the box instead.
void frmMain::cmdRispostaCorretta_Click()
{
    const auto q = QuesitoCorrente();
    if (!q || chiusa_)
        return;
    piattaforma::MessageBox().Mostra(
        "La risposta corretta per questa domanda è la '" + AUtf8(Lettera(q->RispostaCorretta)) + "'.", "Tessalio",
        piattaforma::Icona::Informazione);
}

void frmMain::cmdAddRipetere_Click()
{
    const auto q = QuesitoCorrente();
    if (!q || chiusa_)
        return;
    // Flips the current question's mark in the engine, then refreshes the panel to match.
    motore_->InvertiMarcatura();
    MostraContrassegno(*q);
}

// ---------------------------------------------------------------------------
// Layout and display

void frmMain::DisponiControlli()
{
    // Done first, because the question font depends on the frame width that has just changed.
    AdattaFontQuesito();
    // Every box takes box 0's height, including the 4-pixel cut InizializzaTest may apply.
    const int h0 = risposte_[0].picBoxRisposta->height();
    const int W = width();
    const int H = height();

    picSide_->setGeometry(Twips(300), 0, Twips(1800), H);
    picErrata_->setGeometry(Twips(300), Twips(5000), picSide_->width(), picErrata_->height());
    picTop_->setGeometry(0, Twips(30), W, Twips(435));
    lbArgomento_->move(Twips(2415), Twips(495));
    // The question spans from 2400 twips to 300 twips short of the right edge, with a fixed height
    // of 2100 twips.
    lbQuesito_->setGeometry(Twips(2400), Twips(690), W - Twips(2400) - Twips(300), Twips(2100));
    cmdSalva_->setGeometry(0, Twips(2260), picSide_->width(), Twips(390));
    cmdRispDopo_->setGeometry(0, Twips(2840), picSide_->width(), Twips(390));
    cmdRispostaCorretta_->setGeometry(0, Twips(7000), picSide_->width(), cmdRispostaCorretta_->height());

    // Box 0's current colours are read here and given to every box and text label.
    const QColor sfondo = risposte_[0].picBoxRisposta->palette().color(QPalette::Window);
    const QColor testo = risposte_[0].lbRisposta->palette().color(QPalette::WindowText);
    int minimo = 100;
    for (int i = 0; i < kRisposte; ++i) {
        auto& r = risposte_[static_cast<size_t>(i)];
        minimo = std::min(minimo, FontRisposta(i));
        // Boxes stack below the question: 60 twips of gap, then h0 plus 30 twips per box. Box 2
        // starts at the question's bottom + 60 + 2 × (h0 + 30).
        const int sopra = lbQuesito_->y() + lbQuesito_->height() + Twips(60) + (h0 + Twips(30)) * i;
        r.picBoxRisposta->setGeometry(Twips(2700), sopra, W - Twips(3300), h0);
        ImpostaColore(r.picBoxRisposta, QPalette::Window, sfondo);
        // The side strip reaches past the box's top and bottom edges.
        r.picRispSide->resize(r.picRispSide->width(), h0 + Twips(60));
        ImpostaColore(r.lbRisposta, QPalette::WindowText, testo);
        // The text fills its box, with a 90-twip margin on the right and at the bottom.
        r.lbRisposta->resize(r.picBoxRisposta->width() - r.lbRisposta->x() - Twips(90),
            r.picBoxRisposta->height() - r.lbRisposta->y() - Twips(90));
        r.lbLetter->setText(Lettera(i + 1));
    }
    for (int i = 0; i < kRisposte; ++i)
        ImpostaFontRisposta(i, minimo);
}

void frmMain::AdattaFontQuesito()
{
    // Sizes depend on the outer frame width, with 1100 pixels marking a wide window.
    const bool largo = frameGeometry().width() > 1100;
    int dimensione = largo ? 12 : 10;
    if (lunghezzaTesto_ > 300)
        --dimensione;
    if (lunghezzaTesto_ > 500)
        --dimensione;
    // In a wide window, 600 characters go 12 → 11 → 10 and 750 go on to 9. In a narrow one, 750
    // characters go 10 → 9 → 8 and stop there.
    if (lunghezzaTesto_ > 720 && dimensione > 8)
        --dimensione;
    // Only the point size changes; the family and weight set in CreaControlli stay.
    if (lbQuesito_->font().pointSize() != dimensione) {
        QFont f = lbQuesito_->font();
        f.setPointSize(dimensione);
        lbQuesito_->setFont(f);
    }
}

int frmMain::FontRisposta(int indice) const
{
    // More than 200 characters takes the smaller size. The width threshold here is 1000, not the
    // 1100 used for the question.
    const bool lunga = risposte_[static_cast<size_t>(indice)].lbRisposta->text().size() > 200;
    if (frameGeometry().width() > 1000)
        return lunga ? 9 : 11;
    return lunga ? 8 : 10;
}

void frmMain::ImpostaFontRisposta(int indice, int dimensione)
{
    QLabel* l = risposte_[static_cast<size_t>(indice)].lbRisposta;
    if (l->font().pointSize() == dimensione)
        return;
    QFont f = l->font();
    f.setPointSize(dimensione);
    l->setFont(f);
}

// `lettera` is 1-based and `indice` 0-based. `minimo` carries the smallest size across the calls
// in MostraQuesito.
void frmMain::MostraRisposta(int indice, int32_t lettera, const cQuesito& quesito, int& minimo)
{
    risposte_[static_cast<size_t>(indice)].lbRisposta->setText(DaCp1252(quesito.VisualRisposta(lettera)));
    minimo = std::min(minimo, FontRisposta(indice));
}

void frmMain::ColoraRisposta(int indice, StatoRisposta stato)
{
    // Out-of-range indices are ignored, so VerificaPuntatore and Rispondi need no extra check
    // here.
    if (indice < 0 || indice >= kRisposte)
        return;
    const auto& r = risposte_[static_cast<size_t>(indice)];
    const ColoriStato& c = kColoriStato[stato];
    // ImpostaColore assigns only a colour that differs, so a still pointer
    // repaints nothing.
    ImpostaColore(r.picRispSide, QPalette::Window, c.lato);
    ImpostaColore(r.lbLetter, QPalette::WindowText, c.lettera);
    ImpostaColore(r.picBoxRisposta, QPalette::Window, c.box);
}

// Reads the state back from the box colour; a colour matching no row counts as Normale.
frmMain::StatoRisposta frmMain::StatoColore(int indice) const
{
    const QColor box = risposte_[static_cast<size_t>(indice)].picBoxRisposta->palette().color(QPalette::Window);
    for (int s = Normale; s <= Evidenziata; ++s)
        if (kColoriStato[s].box == box)
            return static_cast<StatoRisposta>(s);
    return Normale;
}

// ---------------------------------------------------------------------------
// Events

void frmMain::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The layout is redone on every size change, including the maximising in MostraFinestraQuiz.
    DisponiControlli();
}

bool frmMain::eventFilter(QObject* oggetto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress) {
        // Handled keys stop here, so the focused control never sees them.
        if (GestisciTasto(static_cast<QKeyEvent*>(evento)))
            return true;
        return QWidget::eventFilter(oggetto, evento);
    }
    if (evento->type() == QEvent::MouseButtonRelease) {
        const auto* mouse = static_cast<QMouseEvent*>(evento);
        auto* controllo = qobject_cast<QWidget*>(oggetto);
        // Only a left-button release that lands inside the control counts, so dragging off a box
        // before letting go gives no answer.
        if (mouse->button() != Qt::LeftButton || !controllo || !controllo->rect().contains(mouse->position().toPoint()))
            return QWidget::eventFilter(oggetto, evento);
        for (int i = 0; i < kRisposte; ++i) {
            const auto& r = risposte_[static_cast<size_t>(i)];
            // Any of a box's four parts answers with that box's letter.
            if (oggetto == r.picBoxRisposta || oggetto == r.picRispSide || oggetto == r.lbLetter
                || oggetto == r.lbRisposta) {
                Rispondi(i);
                return true;
            }
        }
    }
    return QWidget::eventFilter(oggetto, evento);
}

void frmMain::closeEvent(QCloseEvent* evento)
{
    evento->accept();
    // A second close does nothing, so the test is released only once.
    if (chiusa_)
        return;
    // Set before anything else, so handlers returning from modal windows or the pause loop stop at
    // their chiusa_ checks.
    chiusa_ = true;
    inAttesa_ = false;
    timUI_->stop();
    timCountDown_->stop();
    // Let go of the test first, so RilasciaTest closes the statistics file.
    motore_->Rilascia();
    RilasciaTest();
    // Leaving the quiz brings back the settings window.
    finestre::MostraImpostazioni();
}

void MostraFinestraQuiz()
{
    // Has no parent; WA_DeleteOnClose frees it when it closes.
    auto* finestra = new frmMain;
    // Without a window manager "maximised" means nothing: the window then
    // starts over the whole available screen instead of at its minimum size.
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        finestra->setGeometry(schermo->availableGeometry());
    // Shown before Carica, so the font sizing in Carica sees the maximised frame width.
    finestra->showMaximized();
    finestra->Carica();
}
