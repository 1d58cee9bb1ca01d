#include "platform/ScritturaSicura.h"

#include "model/FileTesto.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace scrittura {
namespace {

// Creating a file names its folder: a missing one is what the user must hear of.
std::string Causa(int errore)
{
    return errore == ENOENT ? "la cartella non esiste" : CausaSistema(errore);
}

Esito FallitoSistema(const std::string& cosa, int errore)
{
    return Esito::Fallito(cosa + " (" + Causa(errore) + ")");
}

std::string Cartella(const std::string& percorso)
{
    const auto barra = percorso.find_last_of('/');
    return barra == std::string::npos ? "." : barra == 0 ? "/" : percorso.substr(0, barra);
}

std::string Nome(const std::string& percorso)
{
    const auto barra = percorso.find_last_of('/');
    return barra == std::string::npos ? percorso : percorso.substr(barra + 1);
}

// A name beside `percorso` that nobody can guess ahead of us; exclusive
// creation still decides whose it is. The target's name is cut short so that
// a name at the length limit leaves room.
std::string NomeTemporaneo(const std::string& percorso, const char* tipo)
{
    static std::random_device sorgente;
    static std::mt19937_64 generatore(
        (static_cast<uint64_t>(sorgente()) << 32) ^ sorgente() ^ static_cast<uint64_t>(getpid()));
    static constexpr char kCifre[] = "0123456789abcdef";
    std::string caso;
    for (uint64_t valore = generatore(), k = 0; k < 16; ++k, valore >>= 4)
        caso += kCifre[valore & 15];
    const std::string cartella = Cartella(percorso);
    const std::string nome = "." + Nome(percorso).substr(0, 64) + "." + caso + tipo;
    return cartella == "/" ? "/" + nome : cartella + "/" + nome;
}

std::string TipoNonRegolare(mode_t modo)
{
    if (S_ISDIR(modo))
        return "al posto del file c'è una cartella";
    if (S_ISFIFO(modo))
        return "al posto del file c'è una FIFO";
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return "al posto del file c'è un dispositivo";
    if (S_ISSOCK(modo))
        return "al posto del file c'è un socket";
    return "al posto del file c'è qualcosa che non è un file";
}

bool ScriviTutto(int handle, std::string_view dati)
{
    while (!dati.empty()) {
        const ssize_t scritti = write(handle, dati.data(), dati.size());
        if (scritti < 0 && errno == EINTR)
            continue;
        if (scritti <= 0) {
            if (scritti == 0)
                errno = EIO;
            return false;
        }
        dati.remove_prefix(static_cast<size_t>(scritti));
    }
    return true;
}

void SincronizzaCartella(const std::string& percorso)
{
    // Makes a rename durable; the file is complete either way, so a folder that
    // cannot be synced is no failure.
    if (const int dir = open(Cartella(percorso).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        (void)fsync(dir);
        close(dir);
    }
}

// Writes the file where it stands: truncated, then written. Only for a file the
// user may write, where no temporary copy can be made beside it.
Esito ScriviSulPosto(const std::string& percorso, std::string_view contenuto)
{
    const int handle = open(percorso.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW);
    if (handle < 0)
        return FallitoSistema("impossibile scrivere il file", errno);
    if (!ScriviTutto(handle, contenuto)) {
        const int errore = errno;
        close(handle);
        return FallitoSistema("scrittura del file non riuscita", errore);
    }
    if (fsync(handle) != 0 && errno != EINVAL) {
        const int errore = errno;
        close(handle);
        return FallitoSistema("scrittura del file su disco non riuscita", errore);
    }
    if (close(handle) != 0)
        return FallitoSistema("scrittura del file su disco non riuscita", errno);
    return Esito::Ok();
}

// A copy of the file that stands at `percorso`, beside it, so that it can be
// put back. A second link to the same file costs nothing; where the file
// system has no links, a copy of its bytes and permissions.
Esito CopiaDiRiserva(const std::string& percorso, std::string& riserva)
{
    // A second link to another user's file would be theirs: in a sticky folder
    // it could not be removed again. Their file gets a copy of our own.
    struct stat proprietario { };
    const bool nostro = lstat(percorso.c_str(), &proprietario) == 0 && proprietario.st_uid == geteuid();
    for (int tentativo = 0; nostro && tentativo < 100; ++tentativo) {
        riserva = NomeTemporaneo(percorso, ".prec.tmp");
        if (link(percorso.c_str(), riserva.c_str()) == 0)
            return Esito::Ok();
        if (errno == EEXIST)
            continue;
        if (errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK)
            return FallitoSistema("impossibile conservare il file precedente", errno);
        break;
    }
    if (!nostro)
        riserva = NomeTemporaneo(percorso, ".prec.tmp");
    std::string vecchio;
    std::string motivo;
    if (!LeggiFile(percorso, vecchio, &motivo))
        return Esito::Fallito("impossibile conservare il file precedente (" + motivo + ")");
    struct stat info { };
    const mode_t permessi = stat(percorso.c_str(), &info) == 0 ? info.st_mode & 07777 : 0600;
    cFileNuovo copia;
    Esito esito = copia.Apri(riserva, 0600);
    if (esito)
        esito = copia.Scrivi(vecchio);
    if (esito)
        esito = copia.Completa();
    if (!esito)
        return esito;
    (void)chmod(copia.Temporaneo().c_str(), permessi); // the copy only stands in; its bytes are what counts
    if (rename(copia.Temporaneo().c_str(), riserva.c_str()) != 0)
        return FallitoSistema("impossibile conservare il file precedente", errno);
    return Esito::Ok();
}

} // namespace

std::optional<std::string> SeguiCollegamenti(std::string percorso, int& errore, std::string* altrui)
{
    for (int passo = 0; passo < 40; ++passo) {
        // The link itself is opened, never followed, so that what is checked
        // and what is read are the same link even if the name changes meanwhile.
        const int handle = open(percorso.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (handle < 0)
            return percorso;
        struct stat info { };
        if (fstat(handle, &info) != 0 || !S_ISLNK(info.st_mode)) {
            close(handle);
            return percorso;
        }
        // A link someone else made, in a folder both may write (a shared /tmp,
        // a portable copy others can write), would lead our file anywhere they
        // like: only the user's own links are followed, as the kernel does in
        // sticky folders.
        if (info.st_uid != geteuid()) {
            close(handle);
            errore = EPERM;
            if (altrui)
                *altrui = percorso;
            return std::nullopt;
        }
        std::string destinazione(static_cast<size_t>(info.st_size > 0 ? info.st_size : 0) + 256, '\0');
        const ssize_t letti = readlinkat(handle, "", destinazione.data(), destinazione.size());
        const int erroreLettura = errno;
        close(handle);
        if (letti < 0 || static_cast<size_t>(letti) == destinazione.size()) {
            errore = letti < 0 ? erroreLettura : ENAMETOOLONG; // a full buffer may hold a cut name
            return std::nullopt;
        }
        destinazione.resize(static_cast<size_t>(letti));
        if (destinazione.empty()) {
            errore = ENOENT;
            return std::nullopt;
        }
        if (destinazione.front() != '/') {
            const auto barra = percorso.find_last_of('/');
            if (barra != std::string::npos)
                destinazione = percorso.substr(0, barra + 1) + destinazione;
        }
        percorso = std::move(destinazione);
    }
    errore = ELOOP;
    return std::nullopt;
}

namespace {

Esito CollegamentoAltrui(const std::string& collegamento)
{
    return Esito::Fallito("il collegamento " + collegamento
        + " appartiene a un altro utente: per sicurezza non viene seguito, e nulla è stato scritto");
}

// Whether `percorso` (the user's own links followed) may be written. With
// `sostituzione`, also whether a new file may be renamed over it: in a sticky
// folder (a shared /tmp) only the file's owner, the folder's owner or root may.
Esito Controlla(const std::string& richiesto, bool sostituzione)
{
    if (richiesto.empty())
        return Esito::Fallito("manca il percorso del file");
    int errore = 0;
    std::string altrui;
    const auto percorso = SeguiCollegamenti(richiesto, errore, &altrui);
    if (!altrui.empty())
        return CollegamentoAltrui(altrui);
    if (!percorso)
        return FallitoSistema("impossibile seguire il collegamento al file", errore);
    if (Nome(*percorso).empty() || Nome(*percorso) == "." || Nome(*percorso) == "..")
        return Esito::Fallito("il percorso indicato non nomina un file");
    struct stat info { };
    if (stat(percorso->c_str(), &info) != 0)
        return errno == ENOENT ? Esito::Ok() : FallitoSistema("impossibile scrivere il file", errno);
    if (!S_ISREG(info.st_mode))
        return Esito::Fallito("impossibile sostituire il file (" + TipoNonRegolare(info.st_mode) + ")");
    // O_NONBLOCK: the file may have become a FIFO since the check above.
    const int prova = open(percorso->c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW);
    if (prova < 0)
        return FallitoSistema("impossibile scrivere il file", errno);
    close(prova);
    struct stat cartella { };
    if (sostituzione && geteuid() != 0 && info.st_uid != geteuid() && stat(Cartella(*percorso).c_str(), &cartella) == 0
        && (cartella.st_mode & S_ISVTX) && cartella.st_uid != geteuid())
        return Esito::Fallito(
            "impossibile sostituire il file (appartiene a un altro utente, in una cartella condivisa)");
    return Esito::Ok();
}

} // namespace

Esito ControllaDestinazione(const std::string& percorso)
{
    return Controlla(percorso, true);
}

int ApriInCoda(const std::string& richiesto, int& errore, mode_t permessi)
{
    errore = 0;
    // A link put at the name between the look and the opening is not followed
    // (O_NOFOLLOW): it is looked at again, as if it had been there at first.
    for (int tentativo = 0; tentativo < 8; ++tentativo) {
        std::string altrui;
        const auto percorso = SeguiCollegamenti(richiesto, errore, &altrui);
        if (!percorso)
            return -1;
        // O_NONBLOCK: a FIFO at that name would otherwise hold us until someone read it.
        const int handle = open(percorso->c_str(),
            O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW, permessi);
        if (handle < 0 && errno == ELOOP)
            continue;
        if (handle < 0) {
            errore = errno;
            return -1;
        }
        struct stat info { };
        if (fstat(handle, &info) != 0 || !S_ISREG(info.st_mode)) {
            errore = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
            close(handle);
            return -1;
        }
        return handle;
    }
    errore = ELOOP;
    return -1;
}

cFileNuovo::cFileNuovo(cFileNuovo&& altro) noexcept
    : destinazione_(std::move(altro.destinazione_))
    , temporaneo_(std::move(altro.temporaneo_))
    , handle_(altro.handle_)
    , errore_(altro.errore_)
    , sostituito_(altro.sostituito_)
{
    altro.handle_ = -1;
    altro.temporaneo_.clear();
}

cFileNuovo::~cFileNuovo()
{
    if (handle_ >= 0)
        close(handle_);
    if (!temporaneo_.empty() && !sostituito_)
        unlink(temporaneo_.c_str());
}

Esito cFileNuovo::Fallito(const std::string& cosa, int errore)
{
    errore_ = errore;
    if (handle_ >= 0)
        close(handle_);
    handle_ = -1;
    if (!temporaneo_.empty())
        unlink(temporaneo_.c_str()); // a half-written copy must not stay behind
    temporaneo_.clear();
    return FallitoSistema(cosa, errore);
}

Esito cFileNuovo::Apri(const std::string& percorso, mode_t permessi)
{
    errore_ = 0;
    if (percorso.empty())
        return Esito::Fallito("manca il percorso del file");
    if (auto controllo = Controlla(percorso, false); !controllo) {
        errore_ = errno;
        return controllo;
    }
    int erroreCollegamento = 0;
    destinazione_ = SeguiCollegamenti(percorso, erroreCollegamento).value_or(percorso);

    struct stat vecchio { };
    const bool esiste = stat(destinazione_.c_str(), &vecchio) == 0;
    for (int tentativo = 0; tentativo < 100 && handle_ < 0; ++tentativo) {
        temporaneo_ = NomeTemporaneo(destinazione_, ".tmp");
        handle_ = open(temporaneo_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW, permessi);
        if (handle_ < 0 && errno != EEXIST) {
            const int errore = errno;
            temporaneo_.clear();
            return Fallito("impossibile creare il file nella cartella", errore);
        }
    }
    if (handle_ < 0) {
        temporaneo_.clear();
        return Fallito("impossibile creare il file nella cartella", EEXIST);
    }
    // A file that is replaced keeps the permissions its owner gave it.
    if (esiste)
        (void)fchmod(handle_, vecchio.st_mode & 07777); // failing that, the new file has the usual permissions
    return Esito::Ok();
}

Esito cFileNuovo::Scrivi(std::string_view dati)
{
    if (handle_ < 0)
        return Esito::Fallito("il file non è aperto");
    if (!ScriviTutto(handle_, dati))
        return Fallito("scrittura del file non riuscita", errno);
    return Esito::Ok();
}

Esito cFileNuovo::Completa()
{
    if (handle_ < 0)
        return Esito::Fallito("il file non è aperto");
    if (fsync(handle_) != 0)
        return Fallito("scrittura del file su disco non riuscita", errno);
    const int chiuso = close(handle_);
    handle_ = -1;
    if (chiuso != 0)
        return Fallito("scrittura del file su disco non riuscita", errno);
    return Esito::Ok();
}

Esito cFileNuovo::Sostituisci()
{
    if (temporaneo_.empty() || handle_ >= 0)
        return Esito::Fallito("il file non è completo");
    // The target may have changed since Apri(): a folder or a FIFO put there since
    // is refused still.
    struct stat info { };
    if (stat(destinazione_.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
        errore_ = 0;
        return Esito::Fallito("impossibile sostituire il file (" + TipoNonRegolare(info.st_mode) + ")");
    }
    if (rename(temporaneo_.c_str(), destinazione_.c_str()) != 0) {
        errore_ = errno;
        return FallitoSistema("impossibile sostituire il file", errore_);
    }
    sostituito_ = true;
    SincronizzaCartella(destinazione_);
    return Esito::Ok();
}

Esito ScriviFile(const std::string& percorso, std::string_view contenuto, mode_t permessi)
{
    cFileNuovo file;
    Esito esito = file.Apri(percorso, permessi);
    if (esito)
        esito = file.Scrivi(contenuto);
    if (esito)
        esito = file.Completa();
    if (esito)
        esito = file.Sostituisci();
    return esito;
}

Esito ScriviFileOSulPosto(const std::string& percorso, std::string_view contenuto, mode_t permessi)
{
    cFileNuovo file;
    Esito esito = file.Apri(percorso, permessi);
    const std::string destinazione = file.Destinazione().empty() ? percorso : file.Destinazione();
    struct stat info { };
    const bool esiste = !destinazione.empty() && stat(destinazione.c_str(), &info) == 0 && S_ISREG(info.st_mode);
    const int errore = file.Errore();
    // A folder the user may not write, or a name at the length limit.
    const bool cartellaInaccessibile = errore == EACCES || errore == EPERM || errore == EROFS || errore == ENAMETOOLONG;
    if (!esito && file.Temporaneo().empty() && !file.Destinazione().empty() && cartellaInaccessibile && esiste)
        return ScriviSulPosto(destinazione, contenuto);
    if (esito)
        esito = file.Scrivi(contenuto);
    if (esito)
        esito = file.Completa();
    if (esito) {
        esito = file.Sostituisci();
        // A folder that lets us add files but not replace this one (the sticky
        // bit of a shared folder): the file itself is writable.
        if (!esito && esiste && (file.Errore() == EPERM || file.Errore() == EACCES)) {
            unlink(file.Temporaneo().c_str());
            return ScriviSulPosto(destinazione, contenuto);
        }
    }
    return esito;
}

Esito SostituisciInsieme(const std::vector<cFileNuovo*>& file)
{
    for (size_t i = 0; i < file.size(); ++i)
        for (size_t k = 0; k < i; ++k)
            if (file[i]->Destinazione() == file[k]->Destinazione())
                return Esito::Fallito(file[i]->Destinazione() + ": lo stesso file compare due volte");

    // Every file that is there now gets a copy first, so a failure halfway can
    // put each back.
    std::vector<std::string> riserve(file.size());
    auto togliRiserve = [&] {
        for (const auto& riserva : riserve)
            if (!riserva.empty())
                unlink(riserva.c_str());
    };
    for (size_t i = 0; i < file.size(); ++i) {
        struct stat info { };
        if (lstat(file[i]->Destinazione().c_str(), &info) != 0)
            continue;
        if (auto copia = CopiaDiRiserva(file[i]->Destinazione(), riserve[i]); !copia) {
            riserve[i].clear();
            togliRiserve();
            return Esito::Fallito(file[i]->Destinazione() + ": " + copia.Descrizione());
        }
    }
    for (size_t i = 0; i < file.size(); ++i) {
        if (auto fatto = file[i]->Sostituisci(); !fatto) {
            std::string nonRipristinati;
            for (size_t k = i; k-- > 0;) {
                // Putting back what was there; a file that was not there goes.
                if (riserve[k].empty()) {
                    unlink(file[k]->Destinazione().c_str());
                } else if (rename(riserve[k].c_str(), file[k]->Destinazione().c_str()) == 0) {
                    riserve[k].clear();
                } else {
                    // The copy is all that is left of the old file: it stays.
                    nonRipristinati += "; il file precedente di " + file[k]->Destinazione() + " resta in " + riserve[k];
                    riserve[k].clear();
                }
            }
            togliRiserve();
            return Esito::Fallito(file[i]->Destinazione() + ": " + fatto.Descrizione() + nonRipristinati);
        }
    }
    togliRiserve();
    return Esito::Ok();
}

Esito SpostaDaParte(const std::string& percorso, const std::string& nuovo, std::string& usato)
{
    for (int n = 1; n <= 1000; ++n) {
        usato = n == 1 ? nuovo : nuovo + "-" + std::to_string(n);
        if (renameat2(AT_FDCWD, percorso.c_str(), AT_FDCWD, usato.c_str(), RENAME_NOREPLACE) == 0)
            return Esito::Ok();
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS)
            return FallitoSistema("impossibile spostare " + percorso, errno);
        // A file system without RENAME_NOREPLACE: a new link is just as exclusive.
        if (link(percorso.c_str(), usato.c_str()) == 0) {
            unlink(percorso.c_str());
            return Esito::Ok();
        }
        if (errno != EEXIST)
            return FallitoSistema("impossibile spostare " + percorso, errno);
    }
    return FallitoSistema("impossibile spostare " + percorso, EEXIST);
}

} // namespace scrittura
