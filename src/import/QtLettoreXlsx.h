#pragma once

#include "import/Tabella.h"

#include <string_view>

namespace importa {

// The first worksheet of an .xlsx workbook as rows of cells (shared strings,
// inline strings, numbers; a cell reference that skips columns leaves empty
// cells). A file that is no readable workbook gives one error for the whole file.
Tabella LeggiXlsx(std::string_view byte);

} // namespace importa
