/*
 * Opens through ApriInCoda, builds the line plus CR LF in one buffer and hands it to a single
 * write; true only when all bytes went out and the close succeeded.
 */
#include "model/AccodaRiga.h"

#include "platform/ScritturaSicura.h"

#include <cerrno>
#include <unistd.h>

bool AccodaRiga(const std::string& percorso, std::string_view riga)
{
    if (percorso.empty())
        return false;
    // Only a regular file takes the line, through the user's own links only.
    int errore = 0;
    const int handle = scrittura::ApriInCoda(percorso, errore);
    if (handle < 0)
        return false;
    std::string testo;
    testo.reserve(riga.size() + 2);
    testo.append(riga).append("\r\n");
    ssize_t scritti = -1;
    // Only an interruption before anything was written is retried.
    do {
        scritti = write(handle, testo.data(), testo.size());
    } while (scritti < 0 && errno == EINTR);
    const bool chiuso = close(handle) == 0;
    return chiuso && scritti == static_cast<ssize_t>(testo.size());
}
