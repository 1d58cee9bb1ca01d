#pragma once

// A fresh temporary folder for one test, removed with everything in it when the
// test ends. It also serves as the program folder while it lives, and holds the
// user data folder ("dati-utente", not made).

#include "platform/cFileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class TempDir {
public:
    TempDir()
    {
        std::string modello = (std::filesystem::temp_directory_path() / "tessalio-test-XXXXXX").string();
        percorso_ = mkdtemp(modello.data()) ? modello : std::string();
        FileSystem().ImpostaCartellaProgramma(percorso_);
        FileSystem().ImpostaCartellaTemporanea(percorso_);
        // Tests never reach the real user's data or an installed copy's banks.
        FileSystem().ImpostaCartellaDatiUtente(percorso_ + "/dati-utente");
        FileSystem().ImpostaCartellaDatiInstallati({});
    }
    ~TempDir()
    {
        std::error_code ignorato;
        std::filesystem::permissions(percorso_, std::filesystem::perms::owner_all, ignorato);
        std::filesystem::remove_all(percorso_, ignorato);
        FileSystem().ImpostaCartellaProgramma({});
        FileSystem().ImpostaCartellaTemporanea({});
        FileSystem().ImpostaCartellaDatiUtente({});
        FileSystem().ImpostaCartellaDatiInstallati({});
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Percorso() const { return percorso_; }
    std::string File(const std::string& nome) const { return percorso_ + "/" + nome; }

    // Writes bytes as they are (no line-end translation).
    void Scrivi(const std::string& nome, const std::string& contenuto) const
    {
        std::ofstream(File(nome), std::ios::binary) << contenuto;
    }
    std::string Leggi(const std::string& nome) const
    {
        std::ifstream file(File(nome), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

private:
    std::string percorso_;
};
