#pragma once

#include "platform/IBusyPointer.h"

// The screen pointer as the application's override cursor: code 11 shows the
// wait cursor, any other code the normal pointer.
class QtBusyPointer : public piattaforma::IBusyPointer {
public:
    static constexpr int kNormale = 0;
    static constexpr int kAttesa = 11;

    int Attuale() override;
    void Imposta(int codice) override;

private:
    int codice_ = kNormale;
    int sovrapposti_ = 0; // override cursors this object has pushed
};
