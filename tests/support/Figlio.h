#pragma once

// What a child process of a test wrote to its pipe, once it has ended.

#include <string>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

// Reads `lettura` (the parent's end of the pipe) to its end, closes it, waits
// for `figlio` and gives its status in `stato`.
inline std::string UscitaDelFiglio(int lettura, pid_t figlio, int& stato)
{
    std::string uscita;
    char blocco[4096];
    for (ssize_t letti; (letti = read(lettura, blocco, sizeof blocco)) > 0;)
        uscita.append(blocco, static_cast<size_t>(letti));
    close(lettura);
    stato = 0;
    waitpid(figlio, &stato, 0);
    return uscita;
}
