#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace banca {

// "stampa BANK OUT [options]": printable tests (.docx or .pdf by OUT's
// extension) built without any window, by the same test builder and document
// builder as the programs, with an optional answer key in JSON. Everything is
// made in a private folder beside OUT and moved into place only when all of it
// is done. `argomenti` are the words after "stampa".
int Stampa(const std::vector<std::string>& argomenti, std::ostream& uscita, std::ostream& errori);

} // namespace banca
