#pragma once

#include "model/Esito.h"

#include <string>

// An exclusive advisory lock (flock) on a small lock file beside the file it
// guards, so that two programs of ours (the trainer and the bank tool, or two
// runs of the bank tool) never read, change and rewrite that file at the same
// time. The lock goes with the object, or with the process if it dies.
class cBloccoFile {
public:
    cBloccoFile() = default;
    cBloccoFile(const cBloccoFile&) = delete;
    cBloccoFile& operator=(const cBloccoFile&) = delete;
    ~cBloccoFile();

    // Takes the lock on `percorso` (made, mode 0600, when missing), waiting up to
    // `attesaMs` milliseconds for whoever holds it. A lock file that is no regular
    // file (a link, a FIFO, a folder) is refused.
    Esito Prendi(const std::string& percorso, int attesaMs = 15000);
    void Lascia();
    bool Preso() const { return handle_ >= 0; }
    // The last Prendi waited in vain: another program held the lock all along.
    bool Conteso() const { return conteso_; }

private:
    int handle_ = -1;
    bool conteso_ = false;
};
