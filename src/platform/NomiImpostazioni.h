#pragma once

// Where the settings store lives: Qt's INI file of the user scope for this
// organisation and application, every key in the group of the edition. The
// programs open it, and the bank tool names it in "--paths".
namespace impostazioni {

inline constexpr const char* kOrganizzazione = "Tessalio";
inline constexpr const char* kApplicazione = "Tessalio";
inline constexpr const char* kGruppo = "ORV1";

} // namespace impostazioni
