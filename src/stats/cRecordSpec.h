#pragma once

#include <cstdint>

// One statistics record: five signed 32-bit counters, stored little-endian in
// this order. A new record is all zero, which is how a full reset is written.
class cRecordSpec {
public:
    int32_t nVisualizzate = 0;  // times presented
    int32_t nTralasciate = 0;   // skipped; nothing advances it, every rewrite keeps it
    int32_t nEsatte = 0;        // times answered right
    int32_t nSbagliate = 0;     // times answered wrong
    int32_t bnUltimoEsito = 0;  // 2 = marked wrong; 0 and 1 = not marked

    static constexpr int kMarcata = 2;
    static constexpr int kDimensione = 20;
};
