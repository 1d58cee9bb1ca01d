/*
 * Opens a file with POSIX calls and reads by explicit offset, so PerOgniRiga can make any number
 * of passes without seeking; the descriptor is closed by the destructor or by the next Apri.
 */
#include "model/cLettoreRighe.h"

#include "model/FileTesto.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

cLettoreRighe::~cLettoreRighe()
{
    if (fd_ >= 0)
        close(fd_);
}

Esito cLettoreRighe::Apri(const std::string& percorso, bool* mancante)
{
    // Reopening closes the earlier file and clears the size first, so a failed Apri leaves nothing
    // open.
    if (fd_ >= 0)
        close(fd_);
    fd_ = -1;
    dimensione_ = 0;
    if (mancante)
        *mancante = false;
    // Without blocking: opening a pipe that nobody writes must not wait for a writer.
    const int fd = open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int errore = errno;
        if (mancante)
            *mancante = errore == ENOENT;
        return Esito::Fallito(CausaSistema(errore));
    }
    struct stat info { };
    // If fstat itself fails, info stays zeroed and the reason given is the not-regular one.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        return Esito::Fallito(S_ISDIR(info.st_mode) ? "è una cartella" : "non è un file regolare");
    }
    fd_ = fd;
    dimensione_ = static_cast<uint64_t>(info.st_size);
    return Esito::Ok();
}

int64_t cLettoreRighe::Leggi(char* destinazione, size_t quanti, uint64_t posizione)
{
    if (fd_ < 0) {
        errno = EBADF;
        return -1;
    }
    for (;;) {
        // The explicit offset needs no shared file position; a read cut short by a signal is
        // retried.
        const ssize_t n = pread(fd_, destinazione, quanti, static_cast<off_t>(posizione));
        if (n >= 0)
            return n;
        if (errno != EINTR)
            return -1;
    }
}

Esito cLettoreRighe::ErroreLettura() const
{
    return Esito::Fallito(CausaSistema(errno));
}
