#pragma once

#include "generator/ucsPasso.h"

namespace lastrafo {

// Step 5: the last chance to go back before the document is built.
class ucsConferma : public ucsPasso {
    Q_OBJECT

public:
    explicit ucsConferma(QWidget* parent = nullptr);

    std::string AHeader() const override;
    std::string ADescription() const override;
    // The body names the kind of document the options step chose.
    void Enter() override;

private:
    QLabel* Label3 = nullptr;
};

} // namespace lastrafo
