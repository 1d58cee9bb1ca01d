#pragma once

#include "import/Lettura.h"

#include <string_view>

namespace importa {

// Aiken: the question on one or more lines, its answers on lines "A. text" or
// "A) text" (the blank after the sign may be missing), then "ANSWER: X";
// questions separated by blank lines.
Lettura LeggiAiken(std::string_view byte);

} // namespace importa
