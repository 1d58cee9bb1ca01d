/*
 * Sets fonts, palette colours, sizes and positions of Qt widgets, and adds an event filter that
 * lets Enter click a focused push button. Each colour helper copies the widget's palette, changes
 * some roles and sets it back, so the other roles keep their values. The sizing helpers read the
 * primary screen's available area and do nothing when there is no screen.
 */
#include "platform/QtAspetto.h"

#include <algorithm>

#include <QEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QWidget>

namespace {

class InvioSulPulsante : public QObject {
public:
    using QObject::QObject;

protected:
    // The cast to QPushButton holds because this filter is only installed on push buttons, by
    // InvioPremeIlPulsante.
    bool eventFilter(QObject* oggetto, QEvent* evento) override
    {
        if (evento->type() != QEvent::KeyPress)
            return false;
        const auto* tasto = static_cast<QKeyEvent*>(evento);
        // Keypad Enter carries KeypadModifier, which is masked out so it counts as plain Enter;
        // Shift+Enter or Ctrl+Enter passes on untouched.
        if ((tasto->key() != Qt::Key_Return && tasto->key() != Qt::Key_Enter)
            || (tasto->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
            return false;
        auto* pulsante = static_cast<QPushButton*>(oggetto);
        if (pulsante->isEnabled() && pulsante->isVisible())
            pulsante->click();
        // The key is consumed even when the button is disabled or hidden, so it never reaches the
        // window's default button.
        return true;
    }
};

} // namespace

QFont Carattere(const char* famiglia, double punti, bool grassetto, bool corsivo, bool sottolineato)
{
    QFont carattere(QString::fromLatin1(famiglia));
    carattere.setPointSizeF(punti);
    carattere.setBold(grassetto);
    carattere.setItalic(corsivo);
    carattere.setUnderline(sottolineato);
    return carattere;
}

void ColoreTesto(QWidget* controllo, const QColor& colore)
{
    QPalette tavolozza = controllo->palette();
    tavolozza.setColor(QPalette::WindowText, colore);
    tavolozza.setColor(QPalette::ButtonText, colore);
    controllo->setPalette(tavolozza);
}

void ColoreSfondo(QWidget* controllo, const QColor& colore)
{
    QPalette tavolozza = controllo->palette();
    tavolozza.setColor(QPalette::Window, colore);
    // Buttons and check boxes fill with their own background role.
    tavolozza.setColor(controllo->backgroundRole(), colore);
    controllo->setPalette(tavolozza);
    // Without auto-fill a child widget does not paint its Window role, and the colour would not
    // show.
    controllo->setAutoFillBackground(true);
}

void AdattaAllaLarghezza(QLabel* etichetta, int larghezza)
{
    QFont carattere = etichetta->font();
    // Shrinks 0.25 points a step while the text is wider than allowed, stopping at 6 points even
    // if it still does not fit: a 10-point label takes at most 16 steps.
    while (carattere.pointSizeF() > 6.0 && QFontMetrics(carattere).horizontalAdvance(etichetta->text()) > larghezza)
        carattere.setPointSizeF(carattere.pointSizeF() - 0.25);
    etichetta->setFont(carattere);
    // Resizes the label to the smaller font's text.
    etichetta->adjustSize();
}

void ColorePulsante(QWidget* pulsante, const QColor& colore)
{
    QPalette tavolozza = pulsante->palette();
    tavolozza.setColor(QPalette::Button, colore);
    tavolozza.setColor(QPalette::ButtonText, Qt::black);
    pulsante->setPalette(tavolozza);
}

void CentraSulloSchermo(QWidget* finestra)
{
    QScreen* schermo = QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    const QRect area = schermo->availableGeometry();
    // Moves by the widget's own size, without a frame, so the centring is approximate once the
    // desktop adds one.
    finestra->move(area.center() - QPoint(finestra->width() / 2, finestra->height() / 2));
}

void AdattaAlloSchermo(QWidget* finestra)
{
    QScreen* schermo = QGuiApplication::primaryScreen();
    if (!schermo)
        return;
    // The frame is not known before the window is shown: a title bar and borders as most desktops draw them.
    constexpr int kCornice = 8;
    constexpr int kTitolo = 32;
    const QRect area = schermo->availableGeometry();
    // With an available area of 1366 by 728, the window becomes at most 1350 wide (two borders)
    // and 688 tall (title bar and one border); a smaller window keeps its size.
    finestra->resize(std::min(finestra->width(), area.width() - 2 * kCornice),
        std::min(finestra->height(), area.height() - kTitolo - kCornice));
}

void InvioPremeIlPulsante(QPushButton* pulsante)
{
    // The filter is parented to the button, so it is deleted with it.
    pulsante->installEventFilter(new InvioSulPulsante(pulsante));
}
