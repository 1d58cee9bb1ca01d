#include "platform/QtAspetto.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QPalette>
#include <QScreen>
#include <QWidget>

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
    controllo->setAutoFillBackground(true);
}

void AdattaAllaLarghezza(QLabel* etichetta, int larghezza)
{
    QFont carattere = etichetta->font();
    while (carattere.pointSizeF() > 6.0 && QFontMetrics(carattere).horizontalAdvance(etichetta->text()) > larghezza)
        carattere.setPointSizeF(carattere.pointSizeF() - 0.25);
    etichetta->setFont(carattere);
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
    finestra->move(area.center() - QPoint(finestra->width() / 2, finestra->height() / 2));
}
