#pragma once

#include "model/Esito.h"

#include <cstdint>
#include <string>

// One paragraph of a document, reached through its Range.
class IWordParagraph {
public:
    virtual ~IWordParagraph() = default;

    // Range.InsertBefore: puts the text (Windows-1252) at the start of the
    // paragraph. A tab separates fields for a later ConvertToTable.
    virtual Esito InsertBefore(const std::string& testo) = 0;
    // Range.ParagraphFormat.Style: fails when the document has no such style.
    virtual Esito SetStyle(const std::string& nomeStile) = 0;
    // Range.InsertBreak (word::wdPageBreak).
    virtual Esito InsertBreak(int32_t tipo) = 0;
    // Range.ParagraphFormat.KeepWithNext: the paragraph goes on the page of the
    // next one. A word processor without it keeps its own page breaks.
    virtual Esito SetKeepWithNext(bool /*conSuccessivo*/) { return Esito::Fallito("KeepWithNext non disponibile"); }
};
