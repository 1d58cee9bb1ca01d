#pragma once

#include <string>

namespace piattaforma {

// The per-user settings store of one application and section. Values are text;
// a key never written reads as the default given.
class ISettings {
public:
    virtual ~ISettings() = default;
    virtual std::string Leggi(const std::string& chiave, const std::string& predefinito) = 0;
    virtual void Scrivi(const std::string& chiave, const std::string& valore) = 0;
};

} // namespace piattaforma
