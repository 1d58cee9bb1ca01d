#pragma once

#include <cstdint>

// The values of the word processor's object model that the builder passes.
namespace word {

inline constexpr int32_t wdPageBreak = 7;
inline constexpr int32_t wdStyleNormal = -1;

inline constexpr int32_t wdAlignParagraphLeft = 0;
inline constexpr int32_t wdAlignParagraphCenter = 1;
inline constexpr int32_t wdAlignParagraphRight = 2;
inline constexpr int32_t wdAlignParagraphJustify = 3;

inline constexpr int32_t wdOrientPortrait = 0;
inline constexpr int32_t wdOrientLandscape = 1;
inline constexpr int32_t wdPrinterDefaultBin = 0;
inline constexpr int32_t wdSectionNewPage = 2;
inline constexpr int32_t wdAlignVerticalTop = 0;
inline constexpr int32_t wdGutterPosLeft = 0;

inline constexpr int32_t wdBorderTop = -1;
inline constexpr int32_t wdBorderLeft = -2;
inline constexpr int32_t wdBorderBottom = -3;
inline constexpr int32_t wdBorderRight = -4;
inline constexpr int32_t wdBorderHorizontal = -5;
inline constexpr int32_t wdBorderVertical = -6;
inline constexpr int32_t wdBorderDiagonalDown = -7;
inline constexpr int32_t wdBorderDiagonalUp = -8;

inline constexpr int32_t wdLineStyleNone = 0;
inline constexpr int32_t wdLineStyleSingle = 1;
inline constexpr int32_t wdLineWidth050pt = 4; // eighths of a point
inline constexpr int32_t wdColorAutomatic = -16777216;

inline constexpr int32_t wdAutoFitFixed = 0;
inline constexpr int32_t wdAutoFitContent = 1;
inline constexpr int32_t wdAutoFitWindow = 2;
inline constexpr int32_t wdAdjustNone = 0;

// Inside a paragraph's text: no line may break here, and nothing is printed.
// Windows-1252 has no such character; a control code no bank text needs
// stands for it, and each writer puts its own in its place.
inline constexpr char wdUnione = '\x02';

} // namespace word
