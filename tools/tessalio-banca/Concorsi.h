#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The user's competitions from the command line: add, list, remove.
namespace banca {

// `argomenti` are the command line words after the program name, the command
// ("add", "list" or "remove") first. Returns the exit status, or -1 when the
// words do not make a valid command (the caller prints the usage).
int Catalogo(const std::vector<std::string>& argomenti, std::ostream& uscita, std::ostream& errori);

} // namespace banca
