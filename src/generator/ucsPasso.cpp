#include "generator/ucsPasso.h"

#include "platform/QtTesto.h"

#include <QLabel>
#include <QPalette>

namespace lastrafo {

ucsPasso::ucsPasso(QWidget* parent) : QWidget(parent)
{
    resize(Twips(7920), Twips(4005));
    ImpostaSfondo(this, QColor(0, 96, 160));
}

QFont ucsPasso::Carattere(double punti, bool grassetto)
{
    QFont carattere(QStringLiteral("Arial"));
    carattere.setPointSizeF(punti);
    carattere.setBold(grassetto);
    return carattere;
}

void ucsPasso::ImpostaSfondo(QWidget* controllo, const QColor& colore)
{
    QPalette tavolozza = controllo->palette();
    tavolozza.setColor(QPalette::Window, colore);
    controllo->setPalette(tavolozza);
    controllo->setAutoFillBackground(true);
}

void ucsPasso::ImpostaColoreTesto(QWidget* controllo, const QColor& colore)
{
    QPalette tavolozza = controllo->palette();
    tavolozza.setColor(QPalette::WindowText, colore);
    tavolozza.setColor(QPalette::Text, colore);
    tavolozza.setColor(QPalette::ButtonText, colore);
    controllo->setPalette(tavolozza);
}

QLabel* ucsPasso::AggiungiTitolo(const char* nome, const char* testo, int sinistraTwips, int altoTwips)
{
    auto* etichetta = new QLabel(DaUtf8(testo), this);
    etichetta->setObjectName(QString::fromLatin1(nome));
    etichetta->setFont(Carattere(14.25, true));
    ImpostaColoreTesto(etichetta, Qt::white);
    etichetta->move(Twips(sinistraTwips), Twips(altoTwips));
    etichetta->adjustSize();
    return etichetta;
}

QLabel* ucsPasso::AggiungiCorpo(const char* nome, const char* testo, int altoTwips, int altezzaTwips)
{
    auto* etichetta = new QLabel(DaUtf8(testo), this);
    etichetta->setObjectName(QString::fromLatin1(nome));
    etichetta->setFont(Carattere(12));
    ImpostaColoreTesto(etichetta, QColor(224, 224, 224));
    etichetta->setWordWrap(true);
    etichetta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    etichetta->setGeometry(Twips(780), Twips(altoTwips), Twips(5925), Twips(altezzaTwips));
    return etichetta;
}

} // namespace lastrafo
