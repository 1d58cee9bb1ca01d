#pragma once

#include "model/Esito.h"

#include <cstdint>
#include <string>

// A paragraph style of a document (Style): its font and paragraph format.
// Lengths are in points. Each setter fails alone; the builder ignores such
// failures one by one.
class IWordStyle {
public:
    virtual ~IWordStyle() = default;

    // Font.Name, Font.Bold, Font.Size, Font.Italic
    virtual Esito SetFontName(const std::string& nome) = 0;
    virtual Esito SetFontBold(bool grassetto) = 0;
    virtual Esito SetFontSize(double punti) = 0;
    virtual Esito SetFontItalic(bool corsivo) = 0;

    // ParagraphFormat.SpaceBefore, SpaceAfter, LeftIndent, FirstLineIndent,
    // Alignment (word::wdAlign...)
    virtual Esito SetSpaceBefore(double punti) = 0;
    virtual Esito SetSpaceAfter(double punti) = 0;
    virtual Esito SetLeftIndent(double punti) = 0;
    virtual Esito SetFirstLineIndent(double punti) = 0;
    virtual Esito SetAlignment(int32_t allineamento) = 0;

    // NextParagraphStyle: a built-in style index (word::wdStyleNormal).
    virtual Esito SetNextParagraphStyle(int32_t stileIncorporato) = 0;
};
