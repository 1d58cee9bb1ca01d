#pragma once

#include "model/Esito.h"

#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

// Writing the user's files so that nothing is lost and nothing is written
// elsewhere. A new file is made under an unpredictable name, with exclusive
// creation, in its target's folder; it is flushed to disk and renamed over the
// target only when complete, so a failure at any point leaves the previous file
// as it was. A target that is a symbolic link keeps its link: the file it points
// to is replaced in that file's own folder, when the link is the user's own: a
// link another user planted is refused. A target that is no regular file (a
// folder, a FIFO, a device, a socket) is refused, and so is a file the user may
// not write: renaming over it needs only the folder, and would replace a file
// its owner protected.
namespace scrittura {

// The file a path names once every symbolic link on its last part is followed;
// a link that points nowhere yet names the file it would make. Only links that
// belong to the user running the program are followed: at a link of another
// user it fails with EPERM and, when `altrui` is given, puts the link there.
std::optional<std::string> SeguiCollegamenti(std::string percorso, int& errore, std::string* altrui = nullptr);

// Whether `percorso` (links followed) may be replaced or made: a failure says
// why. Nothing is written. Besides what cFileNuovo refuses, a file of another
// user in a sticky folder is refused: the folder would not let it be replaced.
Esito ControllaDestinazione(const std::string& percorso);

// Opens `percorso` for appending, made with `permessi` when missing, following
// only the user's own links; a descriptor of a regular file, or -1 with the
// errno in `errore` (EPERM for another user's link, EISDIR for a folder).
int ApriInCoda(const std::string& percorso, int& errore, mode_t permessi = 0644);

// One new file on its way to its target.
class cFileNuovo {
public:
    cFileNuovo() = default;
    cFileNuovo(cFileNuovo&& altro) noexcept;
    cFileNuovo& operator=(cFileNuovo&&) = delete;
    cFileNuovo(const cFileNuovo&) = delete;
    cFileNuovo& operator=(const cFileNuovo&) = delete;
    // A file never put in place goes: no half-written copy stays behind.
    ~cFileNuovo();

    // Checks the target and makes the temporary file beside the file it names.
    // A new target gets `permessi` (less the umask); a replaced one keeps its own.
    Esito Apri(const std::string& percorso, mode_t permessi = 0666);
    Esito Scrivi(std::string_view dati);
    // Flushes the file to disk and closes it.
    Esito Completa();
    // Renames the completed file over its target and makes the rename durable.
    Esito Sostituisci();

    // The file that is replaced (links followed), as given when it is no link.
    const std::string& Destinazione() const { return destinazione_; }
    const std::string& Temporaneo() const { return temporaneo_; }
    // The errno of the last failure (0 when none came from the system).
    int Errore() const { return errore_; }

private:
    Esito Fallito(const std::string& cosa, int errore);

    std::string destinazione_;
    std::string temporaneo_;
    int handle_ = -1;
    int errore_ = 0;
    bool sostituito_ = false;
};

// The whole of `contenuto` into `percorso`, through a new file as above.
Esito ScriviFile(const std::string& percorso, std::string_view contenuto, mode_t permessi = 0666);

// As ScriviFile, but where no temporary file can be made beside the target (a
// folder the user may not write, or whose sticky bit forbids replacing the
// file) an existing file the user may write is written in place, as a plain
// save would do. For files the user names, such as a suspended test.
Esito ScriviFileOSulPosto(const std::string& percorso, std::string_view contenuto, mode_t permessi = 0666);

// Puts several completed files in place together: all of them, or, on any
// failure, none, with every file that was there before back as it was.
Esito SostituisciInsieme(const std::vector<cFileNuovo*>& file);

// Moves `percorso` to the first free name among `nuovo`, `nuovo-2`, `nuovo-3`,
// ... (never over an existing file) and gives the name used.
Esito SpostaDaParte(const std::string& percorso, const std::string& nuovo, std::string& usato);

} // namespace scrittura
