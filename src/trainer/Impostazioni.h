#pragma once

// The keys the trainer keeps in its per-user settings (application "Tessalio",
// section "ORV1"), with the defaults their readers supply.
namespace impostazioni {

inline constexpr const char* kApplicazione = "Tessalio";
inline constexpr const char* kSezione = "ORV1";

inline constexpr const char* kCodConcorso = "CodConcorso";   // default ""
inline constexpr const char* kArgomento = "Argomento";       // default "0"
inline constexpr const char* kArea = "Area";                 // written, never read
inline constexpr const char* kNumero = "Numero";             // default "Tutti"
inline constexpr const char* kOrdine = "Ordine";             // default "0"
inline constexpr const char* kIDIniziale = "IDIniziale";     // default "1"
inline constexpr const char* kDontMixAnswers = "DontMixAnswers"; // default "False"
inline constexpr const char* kRecordErrors = "RecordErrors"; // default "True"
inline constexpr const char* kLowerCase = "LowerCase";       // default "False"

} // namespace impostazioni
