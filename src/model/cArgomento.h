#pragma once

#include <cstdint>
#include <string>

// One topic of a bank. `Codice` is its 1-based position in the topic list.
class cArgomento {
public:
    int32_t Codice = 0;
    std::string Descrizione; // as written in the bank, Windows-1252
};
