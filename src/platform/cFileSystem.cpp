#include "platform/cFileSystem.h"

#include "platform/FileDellaBanca.h"

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder is private when it is a real folder (not a link), owned by us, and
// nobody else can write into it.
bool CartellaPrivata(const std::string& percorso)
{
    struct stat info { };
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

void cFileSystem::ImpostaCartellaProgramma(const std::string& cartella)
{
    cartellaProgramma_ = cartella;
}

std::string cFileSystem::CartellaTemporanea() const
{
    if (!cartellaTemporanea_.empty())
        return cartellaTemporanea_;
    return CercaCartellaTemporanea();
}

void cFileSystem::ImpostaCartellaTemporanea(const std::string& cartella)
{
    cartellaTemporanea_ = cartella;
}

std::string cFileSystem::CartellaDatiUtente() const
{
    if (!cartellaDatiUtente_.empty())
        return cartellaDatiUtente_;
    if (const char* dati = std::getenv("XDG_DATA_HOME"); dati && dati[0] == '/')
        return Unisci(dati, "Tessalio");
    const char* casa = std::getenv("HOME");
    if (!casa || casa[0] != '/')
        return {};
    return Unisci(Unisci(casa, ".local/share"), "Tessalio");
}

void cFileSystem::ImpostaCartellaDatiUtente(const std::string& cartella)
{
    cartellaDatiUtente_ = cartella;
}

std::string cFileSystem::CartellaDatiInstallati() const
{
    if (cartellaDatiInstallati_)
        return *cartellaDatiInstallati_;
#ifdef TESSALIO_CARTELLA_DATI_INSTALLATI
    return TESSALIO_CARTELLA_DATI_INSTALLATI;
#else
    return {};
#endif
}

void cFileSystem::ImpostaCartellaDatiInstallati(const std::string& cartella)
{
    cartellaDatiInstallati_ = cartella;
}

std::string cFileSystem::PercorsoBanca(const std::string& fileBanca) const
{
    if (!fileBanca.empty() && fileBanca.front() == '/')
        return fileBanca;
    // A relative name, with or without folders, belongs to the program folder, as it
    // always has; only a bare name may come from the installed data folder.
    const std::string nelProgramma = Unisci(CartellaProgramma(), fileBanca);
    if (fileBanca.find('/') != std::string::npos || Esiste(nelProgramma))
        return nelProgramma;
    const std::string installati = CartellaDatiInstallati();
    if (!installati.empty() && Esiste(Unisci(installati, fileBanca)))
        return Unisci(installati, fileBanca);
    return nelProgramma;
}

std::string cFileSystem::CartellaLavoroBanca(const std::string& fileBanca) const
{
    namespace fs = std::filesystem;
    std::string cartellaBanca = fs::path(PercorsoBanca(fileBanca)).parent_path().string();
    if (cartellaBanca.empty())
        cartellaBanca = ".";
    // The installed banks belong to the package: even root, who could write there,
    // keeps its work in its own data folder, so removing the package finds the
    // folder as it left it.
    const std::string installati = CartellaDatiInstallati();
    std::error_code errore;
    const bool installata = !installati.empty() && fs::equivalent(cartellaBanca, installati, errore);
    if (!installata && access(cartellaBanca.c_str(), W_OK) == 0)
        return cartellaBanca;

    const std::string utente = CartellaDatiUtente();
    if (utente.empty())
        return {};
    fs::create_directories(fs::path(utente).parent_path(), errore);
    mkdir(utente.c_str(), 0700); // an existing folder is checked below like a new one
    struct stat info { };
    if (stat(utente.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || access(utente.c_str(), W_OK | X_OK) != 0)
        return {};
    return utente;
}

std::string cFileSystem::PercorsoStatistiche(const std::string& fileBanca) const
{
    const std::string cartella = CartellaLavoroBanca(fileBanca);
    if (cartella.empty())
        return {};
    return Unisci(cartella, NomeFileDellaBanca(fileBanca, FileDellaBanca::Statistiche));
}

std::string cFileSystem::PercorsoLog(const std::string& fileBanca) const
{
    const std::string cartella = CartellaLavoroBanca(fileBanca);
    if (cartella.empty())
        return {};
    return Unisci(cartella, NomeFileDellaBanca(fileBanca, FileDellaBanca::Log));
}

std::string cFileSystem::Unisci(const std::string& cartella, const std::string& nome)
{
    // A whole path stays as it is: a user's bank is named by its full path.
    if (cartella.empty() || (!nome.empty() && nome.front() == '/'))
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
    struct stat info { };
    return stat(percorso.c_str(), &info) == 0;
}

cFileSystem& FileSystem()
{
    static cFileSystem servizio;
    return servizio;
}
