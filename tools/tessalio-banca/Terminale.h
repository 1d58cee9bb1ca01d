#pragma once

#include <string>
#include <string_view>

namespace banca {

// A text the tool did not write itself (a value read from the settings or the
// catalogue), for one line of the terminal: control characters (C0, DEL, C1)
// bytes that are not UTF-8, and the invisible characters that reorder, break or
// hide text (bidirectional controls, line separators, zero-width characters)
// become "?", so a damaged or hostile value can neither break the line, nor show
// other than it is, nor send the terminal escape sequences.
std::string Stampabile(std::string_view utf8);

// The same for a message that quotes free text of a question (its explanation,
// a line of the source): a tab reads as the blank it stands for, any other
// control as "?". For the terminal only: what is stored keeps its tabs.
std::string MessaggioStampabile(std::string_view utf8);

} // namespace banca
