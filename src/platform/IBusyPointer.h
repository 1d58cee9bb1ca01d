#pragma once

namespace piattaforma {

// The screen's mouse pointer. Codes are the classic screen pointer codes:
// 0 default, 11 busy.
class IBusyPointer {
public:
    virtual ~IBusyPointer() = default;
    virtual int Attuale() = 0;
    virtual void Imposta(int codice) = 0;
};

} // namespace piattaforma
