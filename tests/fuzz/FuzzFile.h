#pragma once

// Fuzz targets hand their input to the readers as a file, since files are what
// the readers take. The files live in one private folder per process, on a
// memory file system when there is one.

#include "platform/cFileSystem.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

inline const std::string& CartellaFuzz()
{
    static const std::string cartella = [] {
        const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        const auto percorso = base / ("tessalio-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(percorso);
        FileSystem().ImpostaCartellaProgramma(percorso.string());
        FileSystem().ImpostaCartellaTemporanea(percorso.string());
        return percorso.string();
    }();
    return cartella;
}

inline std::string ScriviFileFuzz(const std::string& nome, const uint8_t* dati, size_t dimensione)
{
    const std::string percorso = CartellaFuzz() + "/" + nome;
    if (std::FILE* file = std::fopen(percorso.c_str(), "wb")) {
        std::fwrite(dati, 1, dimensione, file);
        std::fclose(file);
    }
    return percorso;
}
