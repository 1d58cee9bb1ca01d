#pragma once

#include <cstdint>

// Changes the screen's pointer for as long as the object lives: the pointer
// shown before the last change comes back when it goes.
class cMousePointer {
public:
    static constexpr int16_t kAttesa = 11; // the busy pointer

    cMousePointer() = default;
    ~cMousePointer();
    cMousePointer(const cMousePointer&) = delete;
    cMousePointer& operator=(const cMousePointer&) = delete;

    int16_t Pointer() const;
    // Saves the pointer shown now, then shows `codice`. A second write saves
    // the pointer the first one showed.
    void SetPointer(int16_t codice);
    void SetWait() { SetPointer(kAttesa); }

private:
    int16_t salvato_ = -1; // -1: nothing to restore
};
