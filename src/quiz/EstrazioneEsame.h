#pragma once

#include "model/cQuesiti.h"
#include "model/cSetEsame.h"

#include <cstdint>
#include <memory>
#include <vector>

// The questions of a simulated exam, drawn set by set from the questions that
// can be asked: an annulled question is never drawn, so a set gives the number
// it asks for whenever the bank holds that many, and a question two sets could
// both take goes to the first and leaves the second its own number to fill.
std::shared_ptr<cQuesiti> EstraiProvaEsame(const cQuesiti& banca, const std::vector<cSetEsame>& insiemi);

// How many questions of the bank a set could give: those it takes that are not annulled.
int32_t QuesitiDaPorre(const cQuesiti& banca, const cSetEsame& insieme);
