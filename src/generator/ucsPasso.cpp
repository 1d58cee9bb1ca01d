/*
 * Gives every step the same size and blue background, plus two label factories; each factory
 * parents the new label to the step and places it in twips.
 */
#include "generator/ucsPasso.h"

#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"

#include <QLabel>

namespace lastrafo {

ucsPasso::ucsPasso(QWidget* parent)
    : QWidget(parent)
{
    resize(Twips(7920), Twips(4005));
    ColoreSfondo(this, QColor(0, 96, 160));
}

QLabel* ucsPasso::AggiungiTitolo(const char* nome, const char* testo, int sinistraTwips, int altoTwips)
{
    auto* etichetta = new QLabel(DaUtf8(testo), this);
    etichetta->setObjectName(QString::fromLatin1(nome));
    // Calling adjustSize after the font and position are set makes the title just as wide as its
    // text.
    etichetta->setFont(Carattere("Arial", 14.25, true));
    ColoreTesto(etichetta, Qt::white);
    etichetta->move(Twips(sinistraTwips), Twips(altoTwips));
    etichetta->adjustSize();
    return etichetta;
}

QLabel* ucsPasso::AggiungiCorpo(const char* nome, const char* testo, int altoTwips, int altezzaTwips)
{
    auto* etichetta = new QLabel(DaUtf8(testo), this);
    etichetta->setObjectName(QString::fromLatin1(nome));
    etichetta->setFont(Carattere("Arial", 12));
    ColoreTesto(etichetta, QColor(224, 224, 224));
    etichetta->setWordWrap(true);
    etichetta->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Unlike the title, the body label keeps the given height, and its text wraps inside the
    // 5925-twip width.
    etichetta->setGeometry(Twips(780), Twips(altoTwips), Twips(5925), Twips(altezzaTwips));
    return etichetta;
}

} // namespace lastrafo
