#pragma once

#include "import/Lettura.h"

#include <string_view>

namespace importa {

// Moodle XML: every "multichoice" question with one answer of fraction 100
// becomes a question; category entries name the topic of the questions after
// them; HTML texts are reduced to the bank's mark-up. Questions of other types
// are reported and left out.
Lettura LeggiMoodle(std::string_view byte);

} // namespace importa
