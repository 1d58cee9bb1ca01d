#pragma once

#include "import/Lettura.h"
#include "import/Tabella.h"

#include <string>
#include <string_view>
#include <vector>

namespace importa {

// The questions of an .xlsx workbook. Every worksheet whose header names the
// question and the answers is read; with `colonne` (the columns in order, as for
// CSV) every worksheet where some row has a question and two answers in them.
// `foglio` reads one sheet only: its name, or its number (1 = the first). When
// more than one sheet is read and there is no topic column, each sheet's name is
// its questions' topic. A sheet left out is named in a warning. Cells read as
// Excel shows them (dates, percentages, numbers in the Italian form, VERO and
// FALSO), the number, difficulty and correct-answer columns their stored value.
// A file that is no readable workbook, or a damaged part, gives one error naming it.
// With `inizio`, the first rows of the first sheet read go there (of the first
// sheet with rows when none is read), for a preview of its columns.
Lettura LeggiXlsx(std::string_view byte, const std::vector<std::string>& colonne = {}, const std::string& foglio = {},
    Tabella* inizio = nullptr);

// How an Italian Excel shows the number `valore` with the number format
// `formato`: decimal comma, thousands point where the format groups, dates as
// dd/mm/yyyy (from the 1904 date system when `data1904`).
std::string NumeroComeExcel(double valore, std::string_view formato, bool data1904 = false);

} // namespace importa
