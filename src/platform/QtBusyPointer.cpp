#include "platform/QtBusyPointer.h"

#include <QApplication>
#include <QCursor>

int QtBusyPointer::Attuale()
{
    return codice_;
}

void QtBusyPointer::Imposta(int codice)
{
    // Only the cursors pushed here are taken back, so a cursor some Qt widget
    // overrode for itself is left alone.
    while (sovrapposti_ > 0) {
        QApplication::restoreOverrideCursor();
        --sovrapposti_;
    }
    codice_ = codice;
    if (codice == kAttesa) {
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        ++sovrapposti_;
    }
}
