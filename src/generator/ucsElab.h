#pragma once

#include "generator/ucsPasso.h"

#include <memory>

class CLastrafo;
class QTimer;

namespace lastrafo {

class ProgressSlider;

// Step 6: builds the document with the settings of the wizard and moves on by
// itself, to the end step also after a failure, which it reports first. The
// work starts from a short one-shot timer, so the step is painted first; all
// buttons stay off meanwhile, and the frame refuses to close.
class ucsElab : public ucsPasso {
    Q_OBJECT

public:
    explicit ucsElab(QWidget* parent = nullptr);
    ~ucsElab() override;

    std::string AHeader() const override;
    std::string ADescription() const override;
    bool ForwardOnly() const override { return true; }
    void Enter() override;

private:
    void CreaDocumento();
    // Holds the builder with its progress events connected to the bar, or
    // (nullptr) lets it go with them disconnected.
    void ImpostaPrinter(std::shared_ptr<CLastrafo> printer);

    ProgressSlider* slider = nullptr;
    QTimer* timStarter = nullptr;
    std::shared_ptr<CLastrafo> m_oPrinter;
};

} // namespace lastrafo
