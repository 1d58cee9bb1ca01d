#pragma once

#include <cstdint>
#include <string>

// The countdown of a test: hours, minutes and seconds left, taken down one
// second at a time. A limit given as negative hours or minutes counts down as
// if it went below zero and back, never past 00:00:00.
class cCronometro {
public:
    void Imposta(int32_t ore, int32_t minuti);
    // One second less. True when the clock has just reached 00:00:00.
    bool Scatta();
    bool Scaduto() const { return ore_ == 0 && minuti_ == 0 && secondi_ == 0; }

    int32_t Ore() const { return ore_; }
    int32_t Minuti() const { return minuti_; }
    int32_t Secondi() const { return secondi_; }
    // Seconds taken down since Imposta.
    int64_t Trascorsi() const { return trascorsi_; }
    // "01:05:09": each part at least two digits, the sign in front ("-01").
    std::string Testo() const;

private:
    int32_t ore_ = 0;
    int32_t minuti_ = 0;
    int32_t secondi_ = 0;
    int64_t trascorsi_ = 0;
};
