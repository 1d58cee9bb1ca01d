/*
 * Runs a simulated exam over the built test in a maximized top-level window. cMotoreQuiz holds the
 * questions, the answers, the current position and the review flags. Every input goes to Scegli,
 * Vai or InvertiDaRivedere, which update the engine and then repaint through Mostra: an answer
 * button, a navigation button, a number in the grid, or a key caught by the event filter. The
 * constructor builds the controls, and Carica must follow to set the clock and start the
 * one-second timer. Consegna hands the answers to the engine, opens the outcome window and closes;
 * from then on, consegnata_ and chiusa_ turn every action into a no-op.
 */
#include "quiz/frmSimulazione.h"

#include "platform/Piattaforma.h"
#include "platform/QtTesto.h"
#include "quiz/cMotoreQuiz.h"
#include "quiz/cRisultatiSimulazione.h"
#include "quiz/frmEsitoSimulazione.h"
#include "stats/ModStatistiche.h"
#include "trainer/Finestre.h"
#include "trainer/ModSessione.h"
#include "trainer/ModTessalio.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>
#include <QVBoxLayout>

namespace {

using piattaforma::Icona;
using piattaforma::Pulsanti;
using piattaforma::Risposta;

// The quiz window's look: dark blue ground, white question, answer boxes in
// its normal and highlighted colours.
const QColor kSfondo(0, 0, 128);
// The chosen answer is told apart by more than its hue: a dark ground under
// white text, and a tick before its letter.
const QColor kRispostaNormale(255, 224, 192);
const QColor kRispostaScelta(0, 90, 120);
const QColor kTestoRisposta(0, 0, 128);
const QColor kTestoScelta(255, 255, 255);
const QString kSpunta = QStringLiteral("\u2714 ");
const QColor kNumeroVuoto(255, 255, 255);
const QColor kNumeroRisposto(160, 255, 160);
// Also the ground of the F2 button, tying the button to the flags it sets.
const QColor kNumeroDaRivedere(255, 192, 64);
// A flag is a thick orange border, so the ground still says answered or not.
const QColor kBordoDaRivedere(255, 128, 0);
const QColor kTempoNormale(255, 255, 255);
const QColor kTempoInScadenza(255, 64, 64);
// With 60 seconds or fewer left, the clock turns red.
constexpr int kSecondiInScadenza = 60;
// Question 26 goes to row 1, column 0 of the grid.
constexpr int kNumeriPerRiga = 25;

// Bit flags combined for each number button: an answered, flagged, current question is 1 | 2 | 4 =
// 7.
enum StatoNumero { Vuoto = 0, Risposto = 1, DaRivedere = 2, Corrente = 4 };

void Colora(QWidget* controllo, QPalette::ColorRole ruolo, const QColor& colore)
{
    // Skips an unchanged colour, so the frequent repaints from Mostra and the timer do not reset
    // palettes.
    if (controllo->palette().color(ruolo) == colore)
        return;
    QPalette p = controllo->palette();
    p.setColor(ruolo, colore);
    controllo->setPalette(p);
}

QLabel* Etichetta(QWidget* genitore, const char* nome, const QColor& colore, int punti, bool grassetto)
{
    auto* l = new QLabel(genitore);
    l->setObjectName(QString::fromLatin1(nome));
    l->setTextFormat(Qt::PlainText);
    QFont f = l->font();
    f.setPointSize(punti);
    f.setBold(grassetto);
    l->setFont(f);
    Colora(l, QPalette::WindowText, colore);
    return l;
}

// Index 0 gives "A".
QString Lettera(int indice)
{
    return QString(QChar(static_cast<char16_t>(u'A' + indice)));
}

} // namespace

frmSimulazione::frmSimulazione(const cRegoleProva& regole, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , regole_(regole)
{
    setObjectName(QStringLiteral("frmSimulazione"));
    setAttribute(Qt::WA_DeleteOnClose);
    setAutoFillBackground(true);
    Colora(this, QPalette::Window, kSfondo);
    // The engine works on the shared QuesitiTest and StatisticheBase. Without a loaded Documento
    // it assumes 4 answers.
    motore_ = std::make_unique<cMotoreQuiz>(QuesitiTest, StatisticheBase, Documento ? Documento->NumRisposte() : 4,
        ScriviLog, cMotoreQuiz::Modo::Simulazione);
    CreaControlli();

    timCountDown_ = new QTimer(this);
    timCountDown_->setObjectName(QStringLiteral("timCountDown"));
    timCountDown_->setInterval(1000);
    connect(timCountDown_, &QTimer::timeout, this, &frmSimulazione::timCountDown_Timer);

    // The window sees keys before its controls, whichever of them has the focus.
    installEventFilter(this);
    // Filters are installed after CreaControlli, so every control already exists. A widget created
    // later would not be filtered.
    for (QWidget* figlio : findChildren<QWidget*>())
        figlio->installEventFilter(this);
    // The window takes the focus, and with it the keys, since the buttons refuse focus.
    setFocusPolicy(Qt::StrongFocus);
}

frmSimulazione::~frmSimulazione() = default;

void frmSimulazione::CreaControlli()
{
    // Coloured buttons need a style that paints them in their palette colour.
    auto* stile = QStyleFactory::create(QStringLiteral("Fusion"));
    // The style is parented to the window, so it is deleted with it. When Fusion is not available,
    // the buttons keep the default style.
    if (stile)
        stile->setParent(this);
    auto pulsante = [&](const char* nome, const QString& testo) {
        auto* b = new QPushButton(testo, this);
        b->setObjectName(QString::fromLatin1(nome));
        if (stile)
            b->setStyle(stile);
        // No button takes focus, so Space or Enter can never press the answer or hand-in button
        // that last had the focus.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        return b;
    };

    lbNumero_ = Etichetta(this, "lbNumero", Qt::white, 12, true);
    lbTempo_ = Etichetta(this, "lbTempo", Qt::white, 18, true);
    lbArgomento_ = Etichetta(this, "lbArgomento", QColor(255, 255, 192), 9, true);
    lbQuesito_ = Etichetta(this, "lbQuesito", Qt::white, 12, true);
    lbQuesito_->setWordWrap(true);
    lbQuesito_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    auto* testata = new QHBoxLayout;
    testata->addWidget(lbNumero_);
    testata->addStretch();
    auto* hdrTempo = Etichetta(this, "lbHdrTempo", QColor(255, 240, 240), 10, true);
    hdrTempo->setText(QStringLiteral("TEMPO"));
    testata->addWidget(hdrTempo);
    testata->addSpacing(8);
    testata->addWidget(lbTempo_);

    auto* risposte = new QVBoxLayout;
    for (int i = 0; i < kRisposte; ++i) {
        auto* b = pulsante(qPrintable(QStringLiteral("cmdRisposta_%1").arg(i)), QString());
        b->setMinimumHeight(54);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        QFont f = b->font();
        f.setPointSize(11);
        f.setBold(true);
        b->setFont(f);
        Colora(b, QPalette::Button, kRispostaNormale);
        // The text wraps in a label laid over the button.
        auto* testo = new QLabel(b);
        testo->setObjectName(QStringLiteral("lbRisposta_%1").arg(i));
        testo->setTextFormat(Qt::PlainText);
        testo->setWordWrap(true);
        // Clicks pass through the label to the button beneath it.
        testo->setAttribute(Qt::WA_TransparentForMouseEvents);
        // Inside a button a label would draw in the button's text colour.
        testo->setForegroundRole(QPalette::WindowText);
        Colora(testo, QPalette::WindowText, kTestoRisposta);
        auto* dentro = new QHBoxLayout(b);
        dentro->setContentsMargins(12, 4, 12, 4);
        dentro->addWidget(testo);
        // i is zero-based: the first button chooses index 0, which the engine records as answer 1.
        connect(b, &QPushButton::clicked, this, [this, i] { Scegli(i); });
        cmdRisposta_[static_cast<size_t>(i)] = b;
        risposte->addWidget(b);
    }

    cmdIndietro_ = pulsante("cmdIndietro", QStringLiteral("< Precedente (PagSu)"));
    cmdAvanti_ = pulsante("cmdAvanti", QStringLiteral("Successivo (PagGiù) >"));
    cmdRivedi_ = pulsante("cmdRivedi", QStringLiteral("F2 - Da rivedere"));
    cmdConsegna_ = pulsante("cmdConsegna", QStringLiteral("Consegna la prova (Ctrl+Invio)"));
    Colora(cmdRivedi_, QPalette::Button, kNumeroDaRivedere);
    Colora(cmdConsegna_, QPalette::Button, QColor(255, 192, 192));
    // Vai drops targets outside 1..Count, so Previous on the first question does nothing. The
    // buttons are also disabled there.
    connect(cmdIndietro_, &QPushButton::clicked, this, [this] { Vai(motore_->Posizione() - 1); });
    connect(cmdAvanti_, &QPushButton::clicked, this, [this] { Vai(motore_->Posizione() + 1); });
    connect(cmdRivedi_, &QPushButton::clicked, this, &frmSimulazione::InvertiDaRivedere);
    connect(cmdConsegna_, &QPushButton::clicked, this, [this] { Consegna(true); });
    auto* comandi = new QHBoxLayout;
    comandi->addWidget(cmdIndietro_);
    comandi->addWidget(cmdAvanti_);
    comandi->addStretch();
    comandi->addWidget(cmdRivedi_);
    comandi->addWidget(cmdConsegna_);

    auto* griglia = new QGridLayout;
    griglia->setSpacing(3);
    const int32_t totale = motore_->Count();
    numeri_.reserve(static_cast<size_t>(totale));
    // -1 matches no real state, so each number is painted the first time AggiornaNumero reaches
    // it.
    statoNumeri_.assign(static_cast<size_t>(totale), -1);
    for (int32_t n = 1; n <= totale; ++n) {
        auto* b = pulsante(qPrintable(QStringLiteral("cmdNumero_%1").arg(n)), QString::number(n));
        b->setFixedSize(38, 26);
        // n is one-based, like positions in the engine.
        connect(b, &QPushButton::clicked, this, [this, n] { Vai(n); });
        griglia->addWidget(b, (n - 1) / kNumeriPerRiga, (n - 1) % kNumeriPerRiga);
        numeri_.push_back(b);
    }
    auto* legenda = Etichetta(this, "lbLegenda", QColor(224, 224, 224), 9, false);
    legenda->setText(QStringLiteral("Verde: risposta data    Bianco: senza risposta    Bordo arancione: da rivedere    "
                                    "A-E: risposta (di nuovo per toglierla)    \u2190 \u2192: quesito precedente e "
                                    "successivo"));

    auto* disposizione = new QVBoxLayout(this);
    disposizione->setContentsMargins(24, 12, 24, 12);
    disposizione->addLayout(testata);
    disposizione->addWidget(lbArgomento_);
    disposizione->addWidget(lbQuesito_);
    disposizione->addSpacing(8);
    disposizione->addLayout(risposte);
    disposizione->addStretch(1);
    disposizione->addLayout(comandi);
    disposizione->addSpacing(8);
    disposizione->addLayout(griglia);
    disposizione->addWidget(legenda);
}

void frmSimulazione::Carica()
{
    setWindowTitle(QStringLiteral("Simulazione d'esame - ") + DaUtf8(TestCorrente.DescrizioneConcorso));
    // The countdown starts from the limit split into hours and minutes, for example 90 into 1 and
    // 30. Without a limit the clock shows 00:00:00 and counts up. A one-minute limit starts red,
    // since 60 is not above kSecondiInScadenza.
    cronometro_.Imposta(regole_.Minuti / 60, regole_.Minuti % 60);
    lbTempo_->setText(regole_.Minuti > 0 ? QString::fromLatin1(cronometro_.Testo()) : QStringLiteral("00:00:00"));
    Colora(lbTempo_, QPalette::WindowText,
        regole_.Minuti > 0 && regole_.Minuti * 60 <= kSecondiInScadenza ? kTempoInScadenza : kTempoNormale);
    secondi_ = 0;
    timCountDown_->start();
    Mostra();
}

void frmSimulazione::Mostra()
{
    // Nothing is drawn when the engine has no current question.
    const auto q = motore_->Corrente();
    if (!q)
        return;
    const int32_t posizione = motore_->Posizione();
    lbNumero_->setText(QStringLiteral("Quesito %1 di %2").arg(posizione).arg(motore_->Count())
        + (motore_->DaRivedere(posizione) ? QStringLiteral("  -  da rivedere") : QString()));
    lbArgomento_->setText(q->Argomento ? DaCp1252(q->Argomento->Descrizione) : QString());
    lbQuesito_->setText(DaCp1252(q->VisualDescrizione()));
    const int offerte = motore_->NumRisposte(*q);
    for (int i = 0; i < kRisposte; ++i) {
        QPushButton* b = cmdRisposta_[static_cast<size_t>(i)];
        // Buttons past this question's answer count are hidden.
        b->setVisible(i < offerte);
        if (i >= offerte)
            continue;
        // RispostaData is one-based, with 0 meaning no answer, so button i matches answer i + 1.
        const bool scelta = q->RispostaData == i + 1;
        if (auto* testo = b->findChild<QLabel*>()) {
            testo->setText((scelta ? kSpunta : QString()) + Lettera(i) + QStringLiteral("   ")
                + DaCp1252(q->VisualRisposta(i + 1)));
            Colora(testo, QPalette::WindowText, scelta ? kTestoScelta : kTestoRisposta);
        }
        Colora(b, QPalette::Button, scelta ? kRispostaScelta : kRispostaNormale);
    }
    cmdIndietro_->setEnabled(posizione > 1);
    cmdAvanti_->setEnabled(posizione < motore_->Count());
    // Only the previous and the current numbers are restyled, not the whole grid. The previous one
    // is repainted so it drops its current mark.
    const int32_t prima = mostrata_;
    mostrata_ = posizione;
    if (prima != posizione)
        AggiornaNumero(prima);
    AggiornaNumero(posizione);
}

void frmSimulazione::AggiornaNumero(int32_t posizione)
{
    // Positions outside the grid, such as 0, are ignored.
    if (posizione < 1 || posizione > static_cast<int32_t>(numeri_.size()))
        return;
    const auto q = motore_->Quesito(posizione);
    int stato = q && q->RispostaData != 0 ? Risposto : Vuoto;
    if (motore_->DaRivedere(posizione))
        stato |= DaRivedere;
    if (posizione == mostrata_)
        stato |= Corrente;
    const auto indice = static_cast<size_t>(posizione - 1);
    // An unchanged state leaves the style sheet untouched.
    if (statoNumeri_[indice] == stato)
        return; // nothing to repaint
    statoNumeri_[indice] = stato;
    QPushButton* b = numeri_[indice];
    // The ground says whether the question is answered. The border says whether it is flagged: 4px
    // orange if so, 1px grey otherwise. The current question is also bold and underlined.
    b->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: black; border: %2; }")
                         .arg((stato & Risposto) ? kNumeroRisposto.name() : kNumeroVuoto.name(),
                             (stato & DaRivedere) ? QStringLiteral("4px solid %1").arg(kBordoDaRivedere.name())
                                                  : QStringLiteral("1px solid #808080")));
    QFont f = b->font();
    f.setBold(stato & Corrente);
    f.setUnderline(stato & Corrente);
    b->setFont(f);
}

void frmSimulazione::Scegli(int indice)
{
    // Once the test is handed in or closed, clicks and keys still queued change nothing.
    if (consegnata_ || chiusa_)
        return;
    motore_->Scegli(indice);
    Mostra();
}

void frmSimulazione::Vai(int32_t posizione)
{
    if (consegnata_ || chiusa_ || posizione < 1 || posizione > motore_->Count())
        return;
    motore_->VaiA(posizione);
    Mostra();
}

void frmSimulazione::InvertiDaRivedere()
{
    if (consegnata_ || chiusa_)
        return;
    motore_->InvertiDaRivedere();
    Mostra();
}

void frmSimulazione::timCountDown_Timer()
{
    if (consegnata_ || chiusa_)
        return;
    // secondi_ counts elapsed seconds in both modes. It becomes the time taken on hand-in.
    ++secondi_;
    // Elapsed time as hh:mm:ss: 3725 seconds shows 01:02:05.
    if (regole_.Minuti <= 0) {
        // Without a limit the clock shows the time taken.
        lbTempo_->setText(QStringLiteral("%1:%2:%3")
                              .arg(secondi_ / 3600, 2, 10, QLatin1Char('0'))
                              .arg(secondi_ / 60 % 60, 2, 10, QLatin1Char('0'))
                              .arg(secondi_ % 60, 2, 10, QLatin1Char('0')));
        return;
    }
    // Scatta advances the countdown and reports when it reaches zero. The label is updated first,
    // then the clock hands in without asking.
    const bool scaduto = cronometro_.Scatta();
    lbTempo_->setText(QString::fromLatin1(cronometro_.Testo()));
    const int64_t resta = int64_t(cronometro_.Ore()) * 3600 + cronometro_.Minuti() * 60 + cronometro_.Secondi();
    Colora(lbTempo_, QPalette::WindowText, resta <= kSecondiInScadenza ? kTempoInScadenza : kTempoNormale);
    if (scaduto)
        Consegna(false);
}

void frmSimulazione::Consegna(bool chiedi)
{
    if (consegnata_ || chiusa_)
        return;
    if (chiedi) {
        // The message box runs its own event loop, during which the window could be deleted. The
        // QPointer detects that.
        QPointer<frmSimulazione> finestra(this);
        const Risposta risposta = piattaforma::MessageBox().Mostra(
            "Consegnare la prova? Quesiti senza risposta: " + std::to_string(motore_->Omesse()), "Consegna della prova",
            Icona::Domanda, Pulsanti::SiNo, Risposta::Si);
        // The time may have run out, and handed in, while the question was open.
        if (!finestra || consegnata_ || chiusa_ || risposta != Risposta::Si)
            return;
    }
    consegnata_ = true;
    timCountDown_->stop();
    // The time taken never exceeds the limit: with 30 minutes and secondi_ at 1801, the outcome
    // records 1800.
    const int64_t secondi = regole_.Minuti > 0 ? std::min<int64_t>(secondi_, int64_t(regole_.Minuti) * 60) : secondi_;
    // The statistics file is opened, and made when missing, only now: an
    // abandoned simulation leaves no trace.
    ApriStatistiche();
    auto esito = motore_->Consegna(regole_, secondi, "DOM:" + RigaParametri(),
        cRisultatiSimulazione::Percorso(TestCorrente.FileBanca), StatisticheBase);
    esito.tempoScaduto = !chiedi; // only the clock hands in without asking
    MostraEsitoSimulazione(esito, QuesitiTest, TestCorrente.DescrizioneConcorso);
    // close() runs closeEvent with consegnata_ already set. No question is asked, the test is
    // released, and showing the set-up window is left to the outcome window.
    close();
}

bool frmSimulazione::GestisciTasto(QKeyEvent* evento)
{
    // Shift is not in the mask, so Shift+A still chooses A. With Ctrl, Alt or Meta held, keys pass
    // on, except Ctrl+Enter.
    const auto modificatori = evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const int tasto = evento->key();
    if ((tasto == Qt::Key_Return || tasto == Qt::Key_Enter) && modificatori == Qt::ControlModifier) {
        Consegna(true);
        return true;
    }
    if (modificatori != Qt::NoModifier)
        return false;
    switch (tasto) {
    case Qt::Key_A:
    case Qt::Key_B:
    case Qt::Key_C:
    case Qt::Key_D:
    case Qt::Key_E: {
        const auto q = motore_->Corrente();
        const int indice = tasto - Qt::Key_A;
        // A letter past the offered answers is not consumed and goes on to its target.
        if (!q || indice >= motore_->NumRisposte(*q))
            return false;
        Scegli(indice);
        return true;
    }
    case Qt::Key_Right:
    case Qt::Key_PageDown:
        // Consumed even at either end, where Vai does nothing, so the arrows never reach a
        // control.
        Vai(motore_->Posizione() + 1);
        return true;
    case Qt::Key_Left:
    case Qt::Key_PageUp:
        Vai(motore_->Posizione() - 1);
        return true;
    case Qt::Key_F2:
        InvertiDaRivedere();
        return true;
    default:
        return false;
    }
}

bool frmSimulazione::eventFilter(QObject* oggetto, QEvent* evento)
{
    // Runs for the window and for every child, so the keys work whichever control has the focus. A
    // consumed key stops here.
    if (evento->type() == QEvent::KeyPress && GestisciTasto(static_cast<QKeyEvent*>(evento)))
        return true;
    return QWidget::eventFilter(oggetto, evento);
}

void frmSimulazione::closeEvent(QCloseEvent* evento)
{
    // A close arriving after the first accepted one goes straight through.
    if (chiusa_) {
        evento->accept();
        return;
    }
    if (!consegnata_) {
        QPointer<frmSimulazione> finestra(this);
        // The default answer is No, so Enter on the box keeps the simulation running.
        const Risposta risposta
            = piattaforma::MessageBox().Mostra("Abbandonare la simulazione? Le risposte date non saranno registrate.",
                "Simulazione d'esame", Icona::Domanda, Pulsanti::SiNo, Risposta::No);
        // The window was deleted while the box was open, so there is nothing more to do.
        if (!finestra)
            return;
        if (consegnata_) { // handed in by the clock meanwhile: that close goes on
            evento->accept();
            return;
        }
        if (risposta != Risposta::Si) {
            // Ignoring the event keeps the window open and the test running.
            evento->ignore();
            return;
        }
    }
    evento->accept();
    chiusa_ = true;
    timCountDown_->stop();
    // Let go of the test first, so RilasciaTest closes the statistics file.
    motore_->Rilascia();
    RilasciaTest();
    // After a hand-in the outcome window brings the set-up window back.
    if (!consegnata_)
        finestre::MostraImpostazioni();
}

void MostraFinestraSimulazione(const cRegoleProva& regole)
{
    auto* finestra = new frmSimulazione(regole);
    // The window first takes the primary screen's available area and is then maximized. Without a
    // screen it is only maximized.
    if (const QScreen* schermo = QGuiApplication::primaryScreen())
        finestra->setGeometry(schermo->availableGeometry());
    finestra->showMaximized();
    // Carica comes after show, so the clock starts with the window on screen.
    finestra->Carica();
}
