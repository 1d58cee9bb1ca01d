#include "platform/QtAspetto.h"

#include <QGuiApplication>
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
    tavolozza.setColor(QPalette::Text, colore);
    controllo->setPalette(tavolozza);
}

void ColoreSfondo(QWidget* controllo, const QColor& colore)
{
    QPalette tavolozza = controllo->palette();
    tavolozza.setColor(QPalette::Window, colore);
    controllo->setPalette(tavolozza);
    controllo->setAutoFillBackground(true);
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
