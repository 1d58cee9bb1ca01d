#pragma once

#include <cstdint>

// One set of an exam simulation.
class cSetEsame {
public:
    int32_t IDArgomento = 0;   // topic code; 0 = any topic
    int32_t Difficolta = 0;    // 0 = any difficulty
    int32_t NumeroDomande = 0; // questions the set gives to the simulated exam
};
