#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace banca {

// Runs one command of the tool. Running out of memory ends the command with
// "Memoria insufficiente per ..." and exit code 1 rather than an abort; every
// file a command writes goes through a new file that is dropped on the way
// out, so nothing is left half-written.
int SenzaAbortire(const std::string& comando, const std::function<int()>& esegui, std::ostream& errori);

} // namespace banca
