#pragma once

#include <QWidget>
#include <cstdint>

namespace lastrafo {

// The building step's progress bar: a light-grey frame (barOuter) with a
// lilac bar (barInner) whose width shows the position on a scale 0..upper.
// It keeps its designed size of 6015 x 375 twips whatever its container does.
class ProgressSlider : public QWidget {
    Q_OBJECT

public:
    explicit ProgressSlider(QWidget* parent = nullptr);

    // Stores the upper end of the scale; nothing is redrawn.
    void SetBarUpper(int32_t nUpper);
    // Sizes the bar for the value (not clamped to the scale) and lets the window
    // repaint and take input. A width that cannot be had leaves the bar as it is.
    void SetBarValue(int32_t nValue);

    int LarghezzaBarra() const;

private:
    QWidget* barOuter = nullptr;
    QWidget* barInner = nullptr;
    int32_t larghezzaMinima_ = 0;
    int32_t larghezzaPiena_ = 0;
    int32_t massimo_ = 0;
};

} // namespace lastrafo
