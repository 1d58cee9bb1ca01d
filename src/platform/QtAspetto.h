#pragma once

#include <QColor>
#include <QFont>

class QLabel;
class QPushButton;
class QWidget;

// The look of the windows, written as the windows are designed: fonts by
// family and point size, colours per control, windows centred on the screen.

QFont Carattere(
    const char* famiglia, double punti, bool grassetto = false, bool corsivo = false, bool sottolineato = false);

// Text colour of a label, check box or button.
void ColoreTesto(QWidget* controllo, const QColor& colore);
// Solid background of a window, panel, label or check box.
void ColoreSfondo(QWidget* controllo, const QColor& colore);
// A label sized to its text that must end before the next control: where the
// font the system substitutes for the designed one runs wider, the label's
// font shrinks until the text fits `larghezza` pixels.
void AdattaAllaLarghezza(QLabel* etichetta, int larghezza);

// Face colour of a push button (text stays black).
void ColorePulsante(QWidget* pulsante, const QColor& colore);

// Centres a top-level window on the screen it will show on.
void CentraSulloSchermo(QWidget* finestra);
// Makes a window no larger than the screen's free area, its frame included.
void AdattaAlloSchermo(QWidget* finestra);

// Enter on a push button that has the focus presses that button, as Space
// does, whatever the window's default button; Enter on any other control still
// reaches the default button.
void InvioPremeIlPulsante(QPushButton* pulsante);
