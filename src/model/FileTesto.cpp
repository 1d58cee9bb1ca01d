#include "model/FileTesto.h"

#include <cstdio>
#include <sys/stat.h>

bool LeggiFile(const std::string& percorso, std::string& contenuto)
{
    contenuto.clear();
    std::FILE* file = std::fopen(percorso.c_str(), "rb");
    if (!file)
        return false;
    struct stat info {};
    if (fstat(fileno(file), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            std::fclose(file);
            return false;
        }
        if (info.st_size > 0)
            contenuto.reserve(static_cast<size_t>(info.st_size));
    }
    char blocco[1 << 16];
    size_t letti = 0;
    while ((letti = std::fread(blocco, 1, sizeof blocco, file)) > 0)
        contenuto.append(blocco, letti);
    const bool ok = !std::ferror(file);
    std::fclose(file);
    return ok;
}
