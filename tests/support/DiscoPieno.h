#pragma once

// A full disk, for real: `prova` runs in a child process with its own view of
// the mounts, where `cartella` is a tmpfs of `byte` bytes, so that writing past
// them fails with ENOSPC as on a full disk. Nothing of it outlives the child.
// Gives what `prova` returned, or nothing where no file system can be mounted
// (not root, no mount namespaces): the caller skips the test then.

#include "Figlio.h"

#include <functional>
#include <optional>
#include <string>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

inline std::optional<std::string> ConDiscoPieno(
    const std::string& cartella, size_t byte, const std::function<std::string()>& prova)
{
    int tubo[2];
    if (pipe(tubo) != 0)
        return std::nullopt;
    const pid_t figlio = fork();
    if (figlio < 0) {
        close(tubo[0]);
        close(tubo[1]);
        return std::nullopt;
    }
    if (figlio == 0) {
        close(tubo[0]);
        const std::string opzioni = "size=" + std::to_string(byte);
        // The first byte says whether the disk could be had.
        std::string esito = "-";
        if (unshare(CLONE_NEWNS) == 0 && mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0
            && mount("tmpfs", cartella.c_str(), "tmpfs", 0, opzioni.c_str()) == 0)
            esito = "+" + prova();
        const char* da = esito.data();
        for (size_t resto = esito.size(); resto > 0;) {
            const ssize_t scritti = write(tubo[1], da, resto);
            if (scritti <= 0)
                break;
            da += scritti;
            resto -= static_cast<size_t>(scritti);
        }
        _exit(0);
    }
    close(tubo[1]);
    int stato = 0;
    const std::string esito = UscitaDelFiglio(tubo[0], figlio, stato);
    if (esito.empty() || esito[0] != '+')
        return std::nullopt;
    return esito.substr(1);
}
