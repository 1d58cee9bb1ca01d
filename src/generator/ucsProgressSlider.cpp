/*
 * Shows progress as an inner widget whose width grows from a minimum as the value rises; the outer
 * widget around it gives a 30-twip grey border.
 */
#include "generator/ucsProgressSlider.h"

#include "platform/QtAspetto.h"
#include "platform/QtTesto.h"

#include <QCoreApplication>
#include <cmath>

namespace lastrafo {

ProgressSlider::ProgressSlider(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(Twips(6015), Twips(375));
    barOuter = new QWidget(this);
    barOuter->setObjectName(QStringLiteral("barOuter"));
    barOuter->setGeometry(0, 0, width(), height());
    ColoreSfondo(barOuter, QColor(224, 224, 224));
    barInner = new QWidget(barOuter);
    barInner->setObjectName(QStringLiteral("barInner"));
    barInner->setGeometry(Twips(30), Twips(30), Twips(5925), Twips(285));
    ColoreSfondo(barInner, QColor(192, 192, 255));

    // At value 0 the bar has this minimum width, so it never vanishes; the full width is the inner
    // bar's designed width.
    larghezzaMinima_ = Twips(15);
    larghezzaPiena_ = barInner->width();
    SetBarUpper(100);
    SetBarValue(0);
}

void ProgressSlider::SetBarUpper(int32_t nUpper)
{
    massimo_ = nUpper;
}

void ProgressSlider::SetBarValue(int32_t nValue)
{
    // With an upper of 0 the width is not computed, so there is no division by zero.
    if (massimo_ != 0) {
        // For example, with a full width of 400, a minimum of 1 and upper 100, value 50 gives 399
        // / 100 * 50 + 1 = 200.5, which rounds to 201.
        const double larghezza
            = static_cast<double>(larghezzaPiena_ - larghezzaMinima_) / massimo_ * nValue + larghezzaMinima_;
        // A width out of range leaves the bar as it was.
        if (std::isfinite(larghezza) && larghezza >= 0.0 && larghezza <= QWIDGETSIZE_MAX)
            barInner->resize(static_cast<int>(std::lround(larghezza)), barInner->height());
    }
    QCoreApplication::processEvents();
}

int ProgressSlider::LarghezzaBarra() const
{
    return barInner->width();
}

} // namespace lastrafo
