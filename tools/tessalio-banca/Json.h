#pragma once

#include <string>
#include <string_view>

namespace banca {

// A UTF-8 text as a JSON string, quotes included: the bank tool's commands that
// print JSON all escape the same way.
std::string Json(std::string_view utf8);

} // namespace banca
