#pragma once

#include "model/Esito.h"

#include <string>

namespace banca {

// The bank a command line names, found the same way by every command that
// reads one: a path that exists (absolute, or relative to the current folder)
// is that file; otherwise a bare file name is looked up in the program folder,
// then in the installed banks' folder; otherwise a competition code (a built-in
// one or one of the user's, letter case ignored) names its bank. `percorso` gets
// a path that can be opened from the current folder.
Esito TrovaBanca(const std::string& nome, std::string& percorso);

} // namespace banca
