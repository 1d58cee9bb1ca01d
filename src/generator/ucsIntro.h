#pragma once

#include "generator/ucsPasso.h"

namespace lastrafo {

// Step 2: the welcome. Forward-only, so the reading step cannot be reached again.
class ucsIntro : public ucsPasso {
    Q_OBJECT

public:
    explicit ucsIntro(QWidget* parent = nullptr);

    std::string AHeader() const override;
    std::string ADescription() const override;
    bool ForwardOnly() const override { return true; }
};

} // namespace lastrafo
