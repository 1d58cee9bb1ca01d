#pragma once

#include "generator/ucsPasso.h"

class QCheckBox;
class QLabel;
class QRadioButton;

namespace lastrafo {

// Step 4, the document's options. The topic and difficulty options stay hidden
// and off: the step offers the number option alone. Choices reach the settings
// only when the user goes forward. Below them, the kind of file to write:
// "Word (.docx)" or "PDF". The solutions with their reasons after the grid
// are one more choice, remembered for the next run.
class ucsOpzioni1 : public ucsPasso {
    Q_OBJECT

public:
    explicit ucsOpzioni1(QWidget* parent = nullptr);

    std::string AHeader() const override;
    std::string ADescription() const override;
    void Enter() override;
    bool Validate() override;

private:
    QCheckBox* ckArgomenti = nullptr;
    QCheckBox* ckNumeri = nullptr;
    QCheckBox* ckDifficolta = nullptr;
    QCheckBox* ckSoluzioni = nullptr;
    QLabel* lbFormatoDocumento = nullptr;
    QRadioButton* optDocx = nullptr;
    QRadioButton* optPdf = nullptr;
};

} // namespace lastrafo
