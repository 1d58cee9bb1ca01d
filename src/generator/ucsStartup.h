#pragma once

#include "generator/ucsPasso.h"

class QTimer;

namespace lastrafo {

// Step 1: reads the session file into a new builder and moves on by itself.
// The reading starts from a short one-shot timer, so the step is painted first;
// a session that cannot be read ends the program at once, without a message.
class ucsStartup : public ucsPasso {
    Q_OBJECT

public:
    explicit ucsStartup(QWidget* parent = nullptr);

    std::string AHeader() const override;
    std::string ADescription() const override;
    void Initialize() override;
    void Enter() override;

private:
    void AvviaLettura();

    QTimer* timStarter = nullptr;
};

} // namespace lastrafo
