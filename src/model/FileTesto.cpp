/*
 * Reads whole regular files and words system failures in Italian. Apri opens without blocking,
 * rejects non-regular files and sizes over the limit, then runs the test seam. LeggiFile copies
 * the bytes into a string in 64 KiB chunks, and LeggiFileCondiviso reads them straight into a
 * shared block sized from stat. FileAperto closes the handle on every return.
 */
#include "model/FileTesto.h"

#include "model/BloccoMemoria.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Function-local static, empty until prova::ImpostaPrimaDiLeggere sets it; Apri calls it only
// after the file is open and checked, so a test can change the file between opening and reading.
std::function<void()>& PrimaDiLeggere()
{
    static std::function<void()> azione;
    return azione;
}

// Only called with a mode that is not a regular file; a type it does not name gets the generic
// message.
std::string TipoNonRegolare(mode_t modo)
{
    if (S_ISDIR(modo))
        return "è una cartella, non un file";
    if (S_ISFIFO(modo))
        return "è una FIFO, non un file";
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return "è un dispositivo, non un file";
    if (S_ISSOCK(modo))
        return "è un socket, non un file";
    return "non è un file normale";
}

} // namespace

// Empty when the path is a regular file; stat follows symbolic links, so a link to a regular file
// passes, and a failed stat gives the system's reason instead.
std::string PercheNonUnFile(const std::string& percorso)
{
    struct stat info { };
    if (stat(percorso.c_str(), &info) != 0)
        return CausaSistema(errno);
    return S_ISREG(info.st_mode) ? std::string() : TipoNonRegolare(info.st_mode);
}

std::string CausaSistema(int errore)
{
    // The system's own texts are English (and "Unknown error" for what it has
    // no words for): the usual reasons are said here in the user's language.
    switch (errore) {
    case EACCES:
    case EPERM:
        return "accesso negato";
    case ENOENT:
        return "il file non esiste";
    case ENOTDIR:
        return "la cartella non esiste";
    case ENOSPC:
        return "il disco è pieno";
    case EDQUOT:
        return "lo spazio su disco concesso all'utente è esaurito";
    case EFBIG:
        return "il file supera la dimensione consentita";
    case EROFS:
        return "il disco è di sola lettura";
    case EISDIR:
        return "al posto del file c'è una cartella";
    case ENAMETOOLONG:
        return "il nome del file è troppo lungo";
    case ELOOP:
        return "troppi collegamenti simbolici";
    case EIO:
        return "errore di lettura o scrittura sul disco";
    case ENOMEM:
        return "memoria insufficiente";
    case EXDEV:
        return "i due percorsi sono su dischi diversi";
    case EEXIST:
        return "il file esiste già";
    case EBUSY:
    case ETXTBSY:
        return "il file è in uso";
    case EMFILE:
    case ENFILE:
        return "troppi file aperti";
    case EMLINK:
        return "troppi collegamenti al file";
    case ENXIO:
    case ENODEV:
        return "il dispositivo non è disponibile";
    case ESTALE:
        return "il file su disco di rete non è più disponibile";
    case EAGAIN:
        return "risorsa temporaneamente non disponibile";
    case EINVAL:
    case EOPNOTSUPP:
        return "operazione non consentita su questo file";
    case ENOTEMPTY:
        return "la cartella non è vuota";
    case EOVERFLOW:
        return "il file è troppo grande";
    default:
        // Codes without a phrase of their own keep their number beside the system's text, so the
        // cause can still be looked up.
        return "errore di sistema " + std::to_string(errore) + ": " + std::strerror(errore);
    }
}

// The largest unit that divides the count exactly: 3145728 gives "3 MiB", 2048 gives "2 KiB", and
// 1536 gives "1536 byte" since it is no whole number of KiB.
std::string DimensioneLeggibile(uint64_t byte)
{
    if (byte >= (uint64_t { 1 } << 20) && byte % (uint64_t { 1 } << 20) == 0)
        return std::to_string(byte >> 20) + " MiB";
    if (byte >= 1024 && byte % 1024 == 0)
        return std::to_string(byte >> 10) + " KiB";
    return std::to_string(byte) + " byte";
}

void prova::ImpostaPrimaDiLeggere(std::function<void()> azione)
{
    PrimaDiLeggere() = std::move(azione);
}

namespace {

// A regular file opened for reading, with its size; -1 with the reason when it
// cannot be read. The seam is called once the file is open.
struct FileAperto {
    int handle = -1;
    uint64_t dimensione = 0;
    ~FileAperto()
    {
        if (handle >= 0)
            close(handle);
    }
};

bool Apri(const std::string& percorso, FileAperto& file, std::string* motivo, uint64_t limite)
{
    auto fallisce = [&](const std::string& perche) {
        if (motivo)
            *motivo = perche;
        return false;
    };
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    file.handle = open(percorso.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (file.handle < 0)
        return fallisce(CausaSistema(errno));
    struct stat info { };
    if (fstat(file.handle, &info) != 0)
        return fallisce(CausaSistema(errno));
    if (!S_ISREG(info.st_mode))
        return fallisce(TipoNonRegolare(info.st_mode));
    // A negative stat size counts as 0; the limit is checked against this size before a byte is
    // read.
    file.dimensione = info.st_size > 0 ? static_cast<uint64_t>(info.st_size) : 0;
    if (file.dimensione > limite)
        return fallisce("il file supera il limite di " + DimensioneLeggibile(limite));
    if (const int modo = fcntl(file.handle, F_GETFL); modo >= 0)
        (void)fcntl(file.handle, F_SETFL, modo & ~O_NONBLOCK); // a regular file reads the same either way
    if (PrimaDiLeggere())
        PrimaDiLeggere()();
    return true;
}

// read(), again after an interruption.
ssize_t Leggi(int handle, char* destinazione, size_t quanti)
{
    for (;;) {
        const ssize_t letti = read(handle, destinazione, quanti);
        if (letti >= 0 || errno != EINTR)
            return letti;
    }
}

} // namespace

bool LeggiFile(const std::string& percorso, std::string& contenuto, std::string* motivo, uint64_t limite)
{
    // Emptied first so that a failure never leaves an earlier or partial content behind; every
    // failure below clears it again.
    contenuto.clear();
    auto fallisce = [&](const std::string& perche) {
        if (motivo)
            *motivo = perche;
        return false;
    };
    FileAperto file;
    if (!Apri(percorso, file, motivo, limite))
        return false;
    // The stat size is only a hint for the reservation; the loop reads until end of file, so a
    // file that grew is read whole, up to the limit.
    contenuto.reserve(static_cast<size_t>(file.dimensione));
    char blocco[1 << 16];
    for (;;) {
        const ssize_t letti = Leggi(file.handle, blocco, sizeof blocco);
        if (letti < 0) {
            const int errore = errno;
            contenuto.clear();
            return fallisce(CausaSistema(errore));
        }
        if (letti == 0)
            break;
        // A file that grows while it is read still stops at the limit.
        if (contenuto.size() + static_cast<size_t>(letti) > limite) {
            contenuto.clear();
            contenuto.shrink_to_fit();
            return fallisce("il file supera il limite di " + DimensioneLeggibile(limite));
        }
        contenuto.append(blocco, static_cast<size_t>(letti));
    }
    return true;
}

bool LeggiFileCondiviso(
    const std::string& percorso, std::shared_ptr<const char[]>& contenuto, size_t& dimensione, std::string* motivo)
{
    contenuto.reset();
    dimensione = 0;
    FileAperto file;
    // No limit here: the block is sized from stat, and anything appended to the file after that is
    // not read.
    if (!Apri(percorso, file, motivo, SIZE_MAX))
        return false;
    // Straight into the buffer, which is not zeroed first: the bytes cross
    // memory once.
    std::shared_ptr<char[]> byte = BloccoMemoria(static_cast<size_t>(file.dimensione));
    size_t pieni = 0;
    while (pieni < file.dimensione) {
        const ssize_t letti = Leggi(file.handle, byte.get() + pieni, static_cast<size_t>(file.dimensione) - pieni);
        if (letti < 0) {
            // On a read error contenuto stays reset and dimensione 0; the partly filled block is
            // freed when byte goes out of scope.
            if (motivo)
                *motivo = CausaSistema(errno);
            return false;
        }
        if (letti == 0)
            break; // the file was cut short meanwhile: what it still held
        pieni += static_cast<size_t>(letti);
    }
    contenuto = std::move(byte);
    dimensione = pieni;
    return true;
}
