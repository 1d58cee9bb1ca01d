#include "platform/cFileSystem.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder is private when it is a real folder (not a link), owned by us, and
// nobody else can write into it.
bool CartellaPrivata(const std::string& percorso)
{
    struct stat info {};
    if (lstat(percorso.c_str(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == getuid() && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

std::string CercaCartellaTemporanea()
{
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime && CartellaPrivata(runtime))
        return runtime;

    const char* tmp = std::getenv("TMPDIR");
    std::string base = (tmp && *tmp) ? tmp : "/tmp";
    std::string nostra = cFileSystem::Unisci(base, "tessalio-" + std::to_string(getuid()));
    mkdir(nostra.c_str(), 0700); // an existing folder is checked below like a new one
    if (CartellaPrivata(nostra))
        return nostra;
    return {};
}

} // namespace

std::string cFileSystem::CartellaProgramma() const
{
    if (!cartellaProgramma_.empty())
        return cartellaProgramma_;
    std::error_code errore;
    const auto eseguibile = std::filesystem::read_symlink("/proc/self/exe", errore);
    if (errore)
        return std::filesystem::current_path(errore).string();
    return eseguibile.parent_path().string();
}

void cFileSystem::ImpostaCartellaProgramma(const std::string& cartella) { cartellaProgramma_ = cartella; }

std::string cFileSystem::CartellaTemporanea() const
{
    if (!cartellaTemporanea_.empty())
        return cartellaTemporanea_;
    return CercaCartellaTemporanea();
}

void cFileSystem::ImpostaCartellaTemporanea(const std::string& cartella) { cartellaTemporanea_ = cartella; }

std::string cFileSystem::Unisci(const std::string& cartella, const std::string& nome)
{
    if (cartella.empty())
        return nome;
    if (cartella.back() == '/')
        return cartella + nome;
    return cartella + '/' + nome;
}

std::string cFileSystem::NomeBase(const std::string& nomeFile)
{
    const auto barra = nomeFile.find_last_of('/');
    const std::string nome = barra == std::string::npos ? nomeFile : nomeFile.substr(barra + 1);
    const auto punto = nome.find_last_of('.');
    return punto == std::string::npos ? nome : nome.substr(0, punto);
}

bool cFileSystem::Esiste(const std::string& percorso)
{
    struct stat info {};
    return stat(percorso.c_str(), &info) == 0;
}

cFileSystem& FileSystem()
{
    static cFileSystem servizio;
    return servizio;
}
