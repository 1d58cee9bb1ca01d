#pragma once

#include "model/Esito.h"

#include <cstdint>

// A table of a document. Lengths are in points; rows and columns count from 1.
// Selecting a row or a column moves the application's Selection there.
class IWordTable {
public:
    virtual ~IWordTable() = default;

    // TopPadding, BottomPadding, LeftPadding, RightPadding: cell margins.
    virtual Esito SetTopPadding(double punti) = 0;
    virtual Esito SetBottomPadding(double punti) = 0;
    virtual Esito SetLeftPadding(double punti) = 0;
    virtual Esito SetRightPadding(double punti) = 0;
    // Spacing: room between cells.
    virtual Esito SetSpacing(double punti) = 0;

    // Rows.AllowBreakAcrossPages
    virtual Esito SetRowsAllowBreakAcrossPages(bool consentito) = 0;
    // Rows(n).Select, Columns(n).Select: fail for a row or column that is not there.
    virtual Esito SelectRow(int32_t riga) = 0;
    virtual Esito SelectColumn(int32_t colonna) = 0;

    // Columns.Count
    virtual int32_t ColumnsCount() const = 0;
    // Columns(n).SetWidth with a ruler style (word::wdAdjustNone keeps the
    // other columns as they are).
    virtual Esito SetColumnWidth(int32_t colonna, double punti, int32_t righello) = 0;
    // AutoFitBehavior (word::wdAutoFitContent), AllowAutoFit
    virtual Esito AutoFitBehavior(int32_t comportamento) = 0;
    virtual Esito SetAllowAutoFit(bool consentito) = 0;

    // Borders(index).LineStyle, .LineWidth, .Color (word::wdBorder...,
    // word::wdLine...); Borders.Shadow
    virtual Esito SetBorderLineStyle(int32_t bordo, int32_t stile) = 0;
    virtual Esito SetBorderLineWidth(int32_t bordo, int32_t spessore) = 0;
    virtual Esito SetBorderColor(int32_t bordo, int32_t colore) = 0;
    virtual Esito SetBordersShadow(bool ombra) = 0;
};
