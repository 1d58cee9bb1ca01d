#pragma once

#include <string>

// The file-system service of both programs: where the program and the user's
// private temporary folder are, and how names are joined and split. Paths are
// native (UTF-8) strings.
class cFileSystem {
public:
    // The folder of the running executable, unless a test set another one.
    std::string CartellaProgramma() const;
    void ImpostaCartellaProgramma(const std::string& cartella);

    // A folder that only this user can write: the runtime folder the session
    // gives when it is safe, otherwise a private folder made under the system's
    // temporary folder. Empty when no such folder can be had.
    std::string CartellaTemporanea() const;
    void ImpostaCartellaTemporanea(const std::string& cartella);

    static std::string Unisci(const std::string& cartella, const std::string& nome);
    // "name.dat" -> "name"; "name" -> "name"; only the last extension goes.
    static std::string NomeBase(const std::string& nomeFile);
    static bool Esiste(const std::string& percorso);

private:
    std::string cartellaProgramma_;
    std::string cartellaTemporanea_;
};

// The process-wide service.
cFileSystem& FileSystem();
