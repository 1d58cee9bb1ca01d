#pragma once

#include "generator/ucsPasso.h"

class QLabel;

namespace lastrafo {

// Step 7, the end: only "&Fine" leaves it, and that ends the program. It names
// the document written, so a user whose desktop could not open it still finds it.
class ucsFine : public ucsPasso {
    Q_OBJECT

public:
    explicit ucsFine(QWidget* parent = nullptr);

    std::string AHeader() const override;
    std::string ADescription() const override;
    bool ForwardOnly() const override { return true; }
    void Enter() override;

private:
    QLabel* lbPercorso = nullptr;
};

} // namespace lastrafo
