#pragma once

#include <iosfwd>
#include <string>
#include <vector>

// The user's competitions from the command line. Each takes the words after
// its command's name and returns the exit status.
namespace banca {

int Add(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori);
int List(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori);
int Remove(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori);

} // namespace banca
