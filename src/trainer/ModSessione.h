#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Session files: a test written to disk to be resumed later, and the hand-off
// file the generator reads.

inline constexpr const char* kFirmaSessione = "tessalio ORV1 SaveFile";
inline constexpr const char* kFirmaLegacy = "__ts_dummyORV1 SaveFile";
inline constexpr const char* kFiltroSessioni = "Test in sospeso (*.test)|*.test|";

// The name a suspended test is saved under: the one chosen, with ".test" added
// when its file name has no extension, so that "Carica un test in sospeso",
// which lists *.test, finds it again.
std::string NomeFileSessione(const std::string& scelto);

// The ten "|"-separated fields of TestCorrente (Windows-1252 bytes).
std::string RigaParametri();

// Writes QuesitiTest and TestCorrente to `percorso`. The file is written beside
// the target and renamed over it when complete, so a failure leaves the old file
// intact. On failure it shows the error message and returns false.
bool SalvaSessione(const std::string& percorso, int32_t quesitoCorrente);

// The hand-off file: "tsprint.tmp" in the user's private temporary folder;
// empty when no private folder can be had (SalvaSessione then fails with its
// message).
std::string PercorsoStampa();

// Asks for a session file and restores its test into TestCorrente and
// QuesitiTest; true when a test was restored. `testoRigaArgomento(i)` gives the
// text of row i of the set-up window's topic list (for NomeArgomento); it gets
// the position the file holds, which may name no row (a damaged file): it then
// gives an empty text. Every refusal and failure has shown its message.
bool CaricaSessione(const std::function<std::string(int32_t)>& testoRigaArgomento);

// What the generator takes from a session file: the bank file name (field 2 of
// line 2, trimmed) and the question codes of line 4 in order; entries that are
// not numbers (the empty one after the last ";" among them) are kept as nullopt
// so the caller can skip them. A first line other than the current signature
// gives an empty result (no bank, no codes): the generator goes on with no
// questions. No value when the file cannot be read or is cut short before line 4
// or field 2 of line 2: the generator then ends.
struct SessioneGeneratore {
    std::string NomeBanca;
    std::vector<std::optional<int32_t>> Codici;
};
std::optional<SessioneGeneratore> LeggiSessioneGeneratore(const std::string& percorso);
