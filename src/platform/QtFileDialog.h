#pragma once

#include "platform/IFileDialog.h"

#include <QString>

// Open and save dialogs as QFileDialog. No default suffix is added: a name
// typed without extension is returned as typed.
class QtFileDialog : public piattaforma::IFileDialog {
public:
    std::optional<std::string> ApriFile(const std::string& titolo, const std::string& filtro) override;
    std::optional<std::string> SalvaFile(const std::string& titolo, const std::string& filtro) override;

    // "Desc (*.x)|*.x|Altro (*.y)|*.y|" -> "Desc (*.x);;Altro (*.y)". Each
    // description is followed by its pattern list; Qt takes the patterns from
    // the parentheses, so the pattern itself is written into them when the
    // description does not already show it.
    static QString FiltroQt(const std::string& filtro);
};
