#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace banca {

// tessalio-banca import SOURCE BANK [--format F] [--answers N] [--skip-bad] [--columns a,b,...]:
// another program's question file to a bank file. `parole` are the words after
// "import". Returns 0 when the bank was written, 1 when not.
int Import(const std::vector<std::string>& parole, std::ostream& uscita, std::ostream& errori);

} // namespace banca
