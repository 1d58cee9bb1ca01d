/*
 * Builds and fills the answer-outcome dialog. The constructor lays out a coloured band with the
 * verdict line, a second line for the right letter, an OK button and a hidden scrolling
 * explanation. Carica() places the window near MainForm and picks the band colour and the texts
 * from RispostaData, RispostaCorretta and NumeroRisposte; only for a non-blank Spiegazione does
 * FaiPostoAllaSpiegazione() resize the window to fit it. MostraModale() runs Carica() before
 * exec(), and queues the observer set by ImpostaAllaApertura(), if any, to run once the dialog's
 * loop has started. done() lets go of MainForm on every way of closing.
 */
#include "trainer/frmMessage.h"

#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"

#include <QFont>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace {

// Keeps the observer in a function-local static, so it exists from first use and is shared by
// every frmMessage; an empty function means no observer.
std::function<void(frmMessage&)>& AllaApertura()
{
    static std::function<void(frmMessage&)> osservatore;
    return osservatore;
}

// Changes only the Window role of the palette; it shows as background because picBand_ fills its
// background automatically.
void ImpostaColoreSfondo(QWidget* controllo, const QColor& colore)
{
    QPalette p = controllo->palette();
    p.setColor(QPalette::Window, colore);
    controllo->setPalette(p);
}

} // namespace

frmMessage::frmMessage(QWidget* parent)
    : QDialog(parent,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmMessage"));
    setWindowTitle(QStringLiteral("Esito risposta"));
    // The design size. FaiPostoAllaSpiegazione() replaces it when an explanation is shown, and its
    // formulas repeat these 1575 twips and the button's 1110 and 345.
    setFixedSize(Twips(2595), Twips(1575));
    setModal(true);

    picBand_ = new QWidget(this);
    picBand_->setObjectName(QStringLiteral("picBand"));
    picBand_->setAutoFillBackground(true);
    // Starts left of the window and runs past its right edge, so the colour spans the whole width
    // with no visible ends.
    picBand_->setGeometry(Twips(-390), Twips(150), Twips(5295), Twips(495));

    lbRiga1_ = new QLabel(picBand_);
    lbRiga1_->setObjectName(QStringLiteral("lbRiga1"));
    lbRiga1_->setTextFormat(Qt::PlainText);
    lbRiga1_->setFont(Carattere("Tahoma", 14.25, true));
    lbRiga1_->move(Twips(540), Twips(60));

    lbRiga2_ = new QLabel(this);
    lbRiga2_->setObjectName(QStringLiteral("lbRiga2"));
    lbRiga2_->setTextFormat(Qt::PlainText);
    lbRiga2_->setFont(Carattere("Tahoma", 8.25, true));
    lbRiga2_->move(Twips(90), Twips(750));

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(Twips(600), Twips(1110), Twips(1365), Twips(345));
    cmdOK_->setDefault(true);
    connect(cmdOK_, &QPushButton::clicked, this, &QDialog::accept);

    // Hidden until a question brings an explanation; a long one scrolls
    // rather than push the button off the screen, and a word wider than the
    // window (an address) scrolls sideways rather than being cut.
    scrSpiegazione_ = new QScrollArea(this);
    scrSpiegazione_->setObjectName(QStringLiteral("scrSpiegazione"));
    scrSpiegazione_->setFrameShape(QFrame::NoFrame);
    // With widget resizing on, the label is stretched to the viewport width, so its word wrap
    // works on that width.
    scrSpiegazione_->setWidgetResizable(true);
    scrSpiegazione_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scrSpiegazione_->setFocusPolicy(Qt::NoFocus);
    // Created without a parent; setWidget() below gives the scroll area ownership of it.
    lbSpiegazione_ = new QLabel;
    lbSpiegazione_->setObjectName(QStringLiteral("lbSpiegazione"));
    lbSpiegazione_->setTextFormat(Qt::PlainText);
    lbSpiegazione_->setWordWrap(true);
    lbSpiegazione_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lbSpiegazione_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lbSpiegazione_->setFont(Carattere("Tahoma", 9.75));
    scrSpiegazione_->setWidget(lbSpiegazione_);
    scrSpiegazione_->hide();
    // Esc and the close box reject the dialog, which closes it just the same.
}

void frmMessage::Carica()
{
    // With no MainForm, or one already destroyed (the QPointer then reads null), the window keeps
    // the position the dialog system gives it.
    if (MainForm) {
        const QPoint origine = MainForm->frameGeometry().topLeft();
        move(origine.x() + Twips(100), origine.y() + Twips(3200));
    }

    // Only equal values count as right; anything else, including a RispostaCorretta left at 0,
    // takes the wrong branch.
    if (RispostaData == RispostaCorretta) {
        ImpostaColoreSfondo(picBand_, QColor(192, 255, 192));
        lbRiga1_->setText(QStringLiteral("Risposta esatta!"));
        lbRiga2_->clear();
    } else {
        ImpostaColoreSfondo(picBand_, QColor(255, 32, 32));
        lbRiga1_->setText(QStringLiteral("Risposta errata!"));
        // Maps 1..min(NumeroRisposte, 26) to a letter, e.g. 3 -> 'C'. A value of 0, a negative
        // one, or one past the offered answers (5 with NumeroRisposte 4) gives '?'.
        const QString lettera = RispostaCorretta >= 1 && RispostaCorretta <= std::min(NumeroRisposte, 26)
            ? QString(QChar(u'A' + RispostaCorretta - 1))
            : QStringLiteral("?");
        lbRiga2_->setText(QStringLiteral("La risposta corretta è la '") + lettera + QStringLiteral("'"));
    }
    // The band's text starts 150 twips into the window; the second line at 90.
    AdattaAllaLarghezza(lbRiga1_, width() - Twips(150) - 4);
    AdattaAllaLarghezza(lbRiga2_, width() - Twips(90) - 4);
    // A blank or whitespace-only explanation leaves the window at its design size.
    if (!Spiegazione.trimmed().isEmpty())
        FaiPostoAllaSpiegazione();
}

void frmMessage::FaiPostoAllaSpiegazione()
{
    // Measures against MainForm's screen when there is one, else the dialog's own screen; with no
    // screen at all, a 1024x768 area is assumed.
    const QScreen* schermo = MainForm ? MainForm->screen() : screen();
    const QRect area = schermo ? schermo->availableGeometry() : QRect(0, 0, 1024, 768);
    // Room for the frame the window manager adds around the client area.
    constexpr int kCornice = 40;
    const int margine = Twips(90);
    // Never narrower than the design width. Otherwise the width is up to 8400 twips, or the screen
    // width less the frame allowance if that is smaller.
    const int larghezza = std::max(width(), std::min(Twips(8400), area.width() - kCornice));
    lbSpiegazione_->setText(Spiegazione);
    // Leaves room for the vertical scroll bar up front, so the wrapped height computed here still
    // holds if the bar appears.
    const int larghezzaTesto = larghezza - 2 * margine - scrSpiegazione_->verticalScrollBar()->sizeHint().width();
    const int altezzaTesto = lbSpiegazione_->heightForWidth(larghezzaTesto);
    // The specified lines stay where they are; a blank line, then the reason.
    const int riga = QFontMetrics(lbRiga2_->font()).lineSpacing();
    // Top of the explanation: the bottom of the second line, counted as at least one line high
    // even when it is empty, plus a blank line.
    const int cima = lbRiga2_->y() + std::max(lbRiga2_->height(), riga) + riga;
    const int spazioSotto = Twips(1575) - Twips(1110) - Twips(345); // below the button, as designed
    const int pulsante = Twips(345);
    // The tallest window allowed is the screen height less the frame. It is never less than the
    // room needed for one text line, so altezzaArea below keeps at least one line.
    const int altezzaMassima = std::max(cima + riga + Twips(150) + pulsante + spazioSotto, area.height() - kCornice);
    // A short text takes its own height; a longer one is cut to the room left and scrolls.
    // Example: with maximum 660, cima 80, band gap 10, button 23 and space below 8, the room is
    // 660-80-10-23-8 = 539.
    const int altezzaArea = std::min(altezzaTesto, altezzaMassima - cima - Twips(150) - pulsante - spazioSotto);
    const int altezza = cima + altezzaArea + Twips(150) + pulsante + spazioSotto;

    setFixedSize(larghezza, altezza);
    // Widened by 390 twips on each side, so the band still spans the new width.
    picBand_->setGeometry(Twips(-390), Twips(150), larghezza + 2 * Twips(390), Twips(495));
    scrSpiegazione_->setGeometry(margine, cima, larghezza - 2 * margine, altezzaArea);
    scrSpiegazione_->show();
    // Centred across the new width, and kept as far above the bottom as in the design.
    cmdOK_->move((larghezza - cmdOK_->width()) / 2, altezza - spazioSotto - pulsante);

    // Kept where it is designed to open, unless the taller window would leave the screen.
    QRect posto = frameGeometry();
    // Estimates the framed size from the new client size plus the kCornice allowance.
    posto.setSize(QSize(larghezza + kCornice / 2, altezza + kCornice));
    if (posto.right() > area.right())
        posto.moveRight(area.right());
    if (posto.bottom() > area.bottom())
        posto.moveBottom(area.bottom());
    // Right and bottom are pulled in first, then left and top win, so a window larger than the
    // area is pinned at the area's top-left corner.
    move(std::max(posto.left(), area.left()), std::max(posto.top(), area.top()));
}

void frmMessage::MostraModale()
{
    // Texts and size are set before exec(), so the window opens already laid out.
    Carica();
    if (AllaApertura()) {
        // Copies the observer, so the queued call keeps its own copy even if ImpostaAllaApertura()
        // replaces or clears it in the meantime.
        const auto osservatore = AllaApertura();
        // A zero-delay single shot runs only after exec() has started its loop, so the observer
        // finds the dialog open and modal. Because it is bound to this, the call is dropped if the
        // dialog is destroyed first.
        QTimer::singleShot(0, this, [this, osservatore] { osservatore(*this); });
    }
    exec();
}

void frmMessage::ImpostaAllaApertura(std::function<void(frmMessage&)> osservatore)
{
    AllaApertura() = std::move(osservatore);
}

void frmMessage::done(int esito)
{
    // accept() and reject() both end here, so the placing window is released whether the dialog
    // closes by OK, Esc or the close box.
    MainForm.clear();
    QDialog::done(esito);
}
