#pragma once

#include "import/Lettura.h"

#include <string_view>

namespace importa {

// Moodle XML: every "multichoice" question with one answer of fraction 100
// becomes a question (other answers' partial credit is dropped with a warning);
// category entries name the topic of the questions after them; HTML texts are
// reduced to the bank's mark-up, the images and formulas they lose counted in one
// warning. Questions of other kinds, with several right answers or partial
// credit only are left out with a warning each. A document with a DTD is refused.
Lettura LeggiMoodle(std::string_view byte);

} // namespace importa
