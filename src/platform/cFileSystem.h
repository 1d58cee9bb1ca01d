#pragma once

#include <optional>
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

    // The user's own data folder: $XDG_DATA_HOME/Tessalio when that variable holds an
    // absolute path, otherwise ~/.local/share/Tessalio. Only named here, never made.
    std::string CartellaDatiUtente() const;
    void ImpostaCartellaDatiUtente(const std::string& cartella);

    // The folder where an installed copy keeps its banks (empty for a build that has
    // none, or when a test cleared it).
    std::string CartellaDatiInstallati() const;
    void ImpostaCartellaDatiInstallati(const std::string& cartella);

    // Where a bank named in the catalogue is read: an absolute path stays as it is, a
    // relative one with a folder is the program folder's; a bare name is looked up in
    // the program folder, then in the installed data folder, and is the program
    // folder's when neither has it.
    std::string PercorsoBanca(const std::string& fileBanca) const;

    // The folder of the files the user's work creates for a bank (statistics and
    // usage log): the bank's own folder when this user can write it (a portable copy,
    // or a bank of the user's own) and it is not the installed data folder, otherwise
    // the user data folder, made private (0700) when missing. Empty when neither can
    // be had. Files an older copy left beside a bank it can no longer use stay there,
    // untouched.
    std::string CartellaLavoroBanca(const std::string& fileBanca) const;
    // <folder>/<bank file name>.rec and <folder>/<bank name>.log in that folder;
    // empty when there is no such folder.
    std::string PercorsoStatistiche(const std::string& fileBanca) const;
    std::string PercorsoLog(const std::string& fileBanca) const;

    // `nome` within `cartella`; a `nome` that is an absolute path stays as it is.
    static std::string Unisci(const std::string& cartella, const std::string& nome);
    // "name.dat" -> "name"; "name" -> "name"; only the last extension goes.
    static std::string NomeBase(const std::string& nomeFile);
    static bool Esiste(const std::string& percorso);

private:
    std::string cartellaProgramma_;
    std::string cartellaTemporanea_;
    std::string cartellaDatiUtente_;
    std::optional<std::string> cartellaDatiInstallati_;
};

// The process-wide service.
cFileSystem& FileSystem();
