#pragma once

#include "generator/IWordParagraph.h"
#include "generator/IWordTable.h"
#include "model/Esito.h"

#include <cstdint>
#include <memory>
#include <string>

// A span of a document between two character positions (Range).
class IWordRange {
public:
    virtual ~IWordRange() = default;

    // End: the position after the span's last character.
    virtual int32_t End() const = 0;
    // Paragraphs.Add: a new, empty paragraph after the range.
    virtual Esito ParagraphsAdd(std::unique_ptr<IWordParagraph>& nuovo) = 0;
    // ConvertToTable: the paragraphs of the range become the rows of a new
    // table, in order, one cell per field between separators.
    virtual Esito ConvertToTable(const std::string& separatore, std::unique_ptr<IWordTable>& tabella) = 0;
    // Select: the application's Selection becomes this span.
    virtual Esito Select() = 0;
};
