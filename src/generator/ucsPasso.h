#pragma once

#include "generator/IStep.h"

#include <QWidget>

class QLabel;

namespace lastrafo {

// What the seven wizard steps have in common: a panel of 7920 x 4005 twips in
// the steps' blue, stretched by the frame over its container, and the two kinds
// of label every step uses. A step that needs nothing more leaves Enter and
// Initialize empty and validates.
class ucsPasso : public QWidget, public IStep {
    Q_OBJECT

public:
    explicit ucsPasso(QWidget* parent = nullptr);

    bool ForwardOnly() const override { return false; }
    void Enter() override { }
    void Initialize() override { }
    bool Validate() override { return true; }

protected:
    // The white, bold, auto-sized title line (left 780, top 630 unless told).
    QLabel* AggiungiTitolo(const char* nome, const char* testo, int sinistraTwips = 780, int altoTwips = 630);
    // Light-grey body text, word-wrapped in a box 5925 twips wide.
    QLabel* AggiungiCorpo(const char* nome, const char* testo, int altoTwips, int altezzaTwips);
};

} // namespace lastrafo
