#pragma once

#include "model/Esito.h"

#include <cstdint>
#include <string>

// What was last selected in the application (Selection): a span, or a row or
// a column of a table.
class IWordSelection {
public:
    virtual ~IWordSelection() = default;

    // ParagraphFormat.Style: the named style on the selected paragraphs.
    virtual Esito SetStyle(const std::string& nomeStile) = 0;
    // ParagraphFormat.Alignment (word::wdAlign...) on the selected paragraphs.
    virtual Esito SetAlignment(int32_t allineamento) = 0;
};
