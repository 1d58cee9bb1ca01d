#pragma once

#include "model/Esito.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace piattaforma {

// The per-user settings store of one application and section. Values are text;
// a key never written reads as the default given.
class ISettings {
public:
    virtual ~ISettings() = default;
    virtual std::string Leggi(const std::string& chiave, const std::string& predefinito) = 0;
    virtual void Scrivi(const std::string& chiave, const std::string& valore) = 0;
    // A value that is there but does not read as text (Qt's "@Invalid()",
    // "@Variant(...)"), which Leggi gives as the default: its text as written.
    // None for a missing key, a text value, or a store that keeps only text.
    virtual std::optional<std::string> NonTesto(const std::string& chiave)
    {
        (void)chiave;
        return std::nullopt;
    }
    // Several values that belong together: a store that can write them in one
    // step writes all or none and says why it failed.
    virtual Esito ScriviInsieme(const std::vector<std::pair<std::string, std::string>>& valori)
    {
        for (const auto& [chiave, valore] : valori)
            Scrivi(chiave, valore);
        return Esito::Ok();
    }
};

} // namespace piattaforma
