#pragma once

#include <string>

namespace piattaforma {

// Current date and time as text. Neither form contains "|", since both end up
// inside "|"-separated lines (session parameter line, usage log).
class IClock {
public:
    virtual ~IClock() = default;
    virtual std::string DataOraBreve() = 0;   // e.g. "12/12/2026 21:49"
    virtual std::string DataOraGenerale() = 0; // e.g. "12/12/2026 21:49:52"
};

} // namespace piattaforma
