#include "model/AccodaRiga.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool AccodaRiga(const std::string& percorso, std::string_view riga)
{
    if (percorso.empty())
        return false;
    const int handle = open(percorso.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0644);
    if (handle < 0)
        return false;
    struct stat info { };
    if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(handle); // a folder or a FIFO at that name is left alone
        return false;
    }
    std::string testo;
    testo.reserve(riga.size() + 2);
    testo.append(riga).append("\r\n");
    ssize_t scritti = -1;
    do {
        scritti = write(handle, testo.data(), testo.size());
    } while (scritti < 0 && errno == EINTR);
    const bool chiuso = close(handle) == 0;
    return chiuso && scritti == static_cast<ssize_t>(testo.size());
}
