#include "platform/FileDellaBanca.h"

#include "platform/cFileSystem.h"

#include <filesystem>

std::string NomeFileDellaBanca(const std::string& fileBanca, FileDellaBanca quale)
{
    // Statistics and fingerprint follow the whole file name, log and results its
    // name without extension, as the first editions named them.
    const std::string file = std::filesystem::path(fileBanca).filename().string();
    switch (quale) {
    case FileDellaBanca::Statistiche:
        return file + ".rec";
    case FileDellaBanca::Log:
        return cFileSystem::NomeBase(fileBanca) + ".log";
    case FileDellaBanca::Risultati:
        return cFileSystem::NomeBase(fileBanca) + ".sim";
    case FileDellaBanca::Impronta:
        return file + ".impronta";
    }
    return file;
}

std::string PercorsoFileDellaBanca(const std::string& fileBanca, FileDellaBanca quale)
{
    const std::string cartella = FileSystem().CartellaLavoroBanca(fileBanca);
    if (cartella.empty())
        return {};
    return cFileSystem::Unisci(cartella, NomeFileDellaBanca(fileBanca, quale));
}
