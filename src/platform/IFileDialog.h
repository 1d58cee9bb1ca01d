#pragma once

#include <optional>
#include <string>

namespace piattaforma {

// Open and save dialogs. The filter is written as "Descrizione (*.ext)|*.ext|".
// No value comes back when the user cancels.
class IFileDialog {
public:
    virtual ~IFileDialog() = default;
    virtual std::optional<std::string> ApriFile(const std::string& titolo, const std::string& filtro) = 0;
    virtual std::optional<std::string> SalvaFile(const std::string& titolo, const std::string& filtro) = 0;
};

} // namespace piattaforma
