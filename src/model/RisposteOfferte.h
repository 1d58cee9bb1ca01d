#pragma once

#include "model/cQuesito.h"

#include <cstdint>

// How many answers a question offers in a bank whose NR: is `numRisposte`, the
// one rule the quiz, its review and the bank check share: its own answer lines,
// no more than the bank allows (a bank that says 0 or less allows three); a
// question without any answer line of its own (built in memory, or damaged)
// offers the bank's number.
int32_t RisposteOfferte(const cQuesito& quesito, int32_t numRisposte);
