#pragma once

#include "import/Lettura.h"

#include <string_view>

namespace importa {

// GIFT (Moodle's text format): multiple-choice questions "text {=right ~wrong
// ~wrong}" become questions; "$CATEGORY:" lines name the topic of the questions
// after them. Questions of other kinds (true/false, short answer, numeric,
// matching, essay, description) are reported and left out.
Lettura LeggiGift(std::string_view byte);

} // namespace importa
