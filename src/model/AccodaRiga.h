#pragma once

#include <string>
#include <string_view>

// Appends `riga` and CR LF to the file at `percorso`, made (0644) when missing,
// in one write: with O_APPEND the line lands whole at the end even when another
// process appends to the same file, and a short write is not completed with a
// second one, which could land after someone else's line. Only a regular file
// takes the line; a FIFO at that name does not hold the caller, and a link is
// followed only when it belongs to the user (who may keep the file elsewhere). False when the line did not
// reach the file whole.
[[nodiscard]] bool AccodaRiga(const std::string& percorso, std::string_view riga);
