/*
 * Takes and releases an exclusive flock on a lock file. Prendi opens the file without following
 * links and without blocking, and refuses anything that is not a regular file. It then retries a
 * non-blocking lock until its deadline and keeps the descriptor only once the lock is held. Lascia
 * and the destructor close that descriptor.
 */
#include "platform/cBloccoFile.h"

#include "model/FileTesto.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

cBloccoFile::~cBloccoFile()
{
    Lascia();
}

void cBloccoFile::Lascia()
{
    if (handle_ < 0)
        return;
    (void)close(handle_); // closing drops the lock
    handle_ = -1;
}

Esito cBloccoFile::Prendi(const std::string& percorso, int attesaMs)
{
    // A lock already held is released first, so a second Prendi never keeps two descriptors open.
    Lascia();
    conteso_ = false;
    // O_NONBLOCK: a FIFO planted at the name must not hold the program at open().
    const int handle = open(percorso.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (handle < 0)
        return Esito::Fallito("impossibile aprire il file di blocco " + percorso + ": " + CausaSistema(errno));
    struct stat info { };
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        (void)close(handle);
        return Esito::Fallito("il file di blocco " + percorso + " non è un file normale");
    }
    using namespace std::chrono;
    const auto limite = steady_clock::now() + milliseconds(attesaMs);
    // EINTR retries at once and EWOULDBLOCK sleeps 20 ms until the deadline; with attesaMs 0 the
    // first busy answer fails.
    while (flock(handle, LOCK_EX | LOCK_NB) != 0) {
        const int errore = errno;
        if (errore == EINTR)
            continue;
        if (errore != EWOULDBLOCK || steady_clock::now() >= limite) {
            (void)close(handle);
            // Set only when time ran out against another holder, not for other errors.
            conteso_ = errore == EWOULDBLOCK;
            if (errore == EWOULDBLOCK)
                return Esito::Fallito(
                    percorso + " è bloccato da un altro programma (Tessalio o tessalio-banca): riprovare tra poco");
            return Esito::Fallito("impossibile bloccare " + percorso + ": " + CausaSistema(errore));
        }
        std::this_thread::sleep_for(milliseconds(20));
    }
    handle_ = handle;
    return Esito::Ok();
}
