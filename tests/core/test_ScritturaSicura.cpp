// The one writer of whole files (new file beside the target, then a rename),
// the reader's refusal of what is no regular file, and SHA-256.

#include "DiscoPieno.h"
#include "Figlio.h"
#include "TempDir.h"

#include "model/FileTesto.h"
#include "model/Sha256.h"
#include "platform/ScritturaSicura.h"
#include "quiz/cRisultatiSimulazione.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <grp.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Lists the names of the entries directly inside `cartella`, sorted so a test can compare them
// with a fixed vector or scan them for leftover ".tmp" names. directory_iterator throws if the
// folder does not exist.
std::vector<std::string> Elenco(const std::string& cartella)
{
    std::vector<std::string> nomi;
    for (const auto& voce : fs::directory_iterator(cartella))
        nomi.push_back(voce.path().filename().string());
    std::sort(nomi.begin(), nomi.end());
    return nomi;
}

// A socket file at `percorso`; false where none can be made.
bool Socket(const std::string& percorso)
{
    // Creates a Unix socket entry on disk, because bind makes the name at the path. The check
    // size() >= sizeof sun_path keeps room for the terminating NUL that strcpy copies, so a path
    // exactly as long as sun_path is refused rather than cut short.
    const int s = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un indirizzo {};
    indirizzo.sun_family = AF_UNIX;
    if (s < 0 || percorso.size() >= sizeof indirizzo.sun_path)
        return false;
    std::strcpy(indirizzo.sun_path, percorso.c_str());
    const bool fatto = bind(s, reinterpret_cast<sockaddr*>(&indirizzo), sizeof indirizzo) == 0;
    // Closing the descriptor leaves the bound name on disk. That is all the caller needs: an entry
    // whose type is socket.
    close(s);
    return fatto;
}

// Runs ScriviFile once against each kind of entry that can stand at the target path. It then
// checks that refused and linked entries kept their type and that no temporary file was left in
// either folder.
TEST(ScritturaSicura, OgniTipoDiDestinazione)
{
    TempDir dir;
    fs::create_directories(dir.File("altrove"));
    dir.Scrivi("altrove/vero.txt", "vecchio");
    dir.Scrivi("file.txt", "vecchio");
    // Mode 0640 is set before the write, so the later check can tell that the replacement took
    // over the old file's mode instead of keeping the temporary file's own.
    fs::permissions(dir.File("file.txt"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // Both links are relative, so they resolve from `dir`. collegamento reaches an existing file.
    // sospeso reaches altrove/nuovo.txt, which does not exist yet and is expected to be created
    // through the link.
    fs::create_symlink("altrove/vero.txt", dir.File("collegamento.txt"));
    fs::create_symlink("altrove/nuovo.txt", dir.File("sospeso.txt"));
    fs::create_directories(dir.File("cartella.txt/dentro"));
    ASSERT_EQ(mkfifo(dir.File("fifo.txt").c_str(), 0600), 0);
    // /dev/null is reached through a link, so the refusal concerns what the link leads to, and the
    // message reports it as a device.
    fs::create_symlink("/dev/null", dir.File("dispositivo.txt"));
    // The socket may fail to be created, for instance when the temporary path does not fit
    // sun_path. Its case is then skipped in the loop.
    const bool conSocket = Socket(dir.File("socket.txt"));

    const struct {
        const char* nome;
        const char* errore; // nullptr: written
        const char* doveFinisce; // where the content lands
    } casi[] = {
        { "nuovo.txt", nullptr, "nuovo.txt" },
        { "file.txt", nullptr, "file.txt" },
        { "collegamento.txt", nullptr, "altrove/vero.txt" }, // the link stays, its file is replaced
        { "sospeso.txt", nullptr, "altrove/nuovo.txt" },
        { "cartella.txt", "impossibile sostituire il file (al posto del file c'è una cartella)", nullptr },
        { "fifo.txt", "impossibile sostituire il file (al posto del file c'è una FIFO)", nullptr },
        { "dispositivo.txt", "impossibile sostituire il file (al posto del file c'è un dispositivo)", nullptr },
        { "socket.txt", "impossibile sostituire il file (al posto del file c'è un socket)", nullptr },
        { "manca/nuovo.txt", "impossibile creare il file nella cartella (la cartella non esiste)", nullptr },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        if (std::string(caso.nome) == "socket.txt" && !conSocket)
            continue;
        // The content ends in "\r\n", so the read-back shows that the bytes are written as given,
        // with no change to line endings.
        const Esito esito = scrittura::ScriviFile(dir.File(caso.nome), "nuovo\r\n");
        if (caso.errore) {
            ASSERT_FALSE(esito);
            EXPECT_EQ(esito.Descrizione(), caso.errore);
        } else {
            ASSERT_TRUE(esito) << esito.Descrizione();
            EXPECT_EQ(dir.Leggi(caso.doveFinisce), "nuovo\r\n");
        }
    }
    // After the loop, each refused or linked entry must still be what it was: links are not turned
    // into regular files, and the FIFO and the folder with its content stay in place.
    EXPECT_TRUE(fs::is_symlink(dir.File("collegamento.txt")));
    EXPECT_TRUE(fs::is_symlink(dir.File("sospeso.txt")));
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo.txt")));
    EXPECT_TRUE(fs::exists(dir.File("cartella.txt/dentro")));
    // The device behind dispositivo.txt is still a character device, so nothing replaced it.
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    // A replaced file keeps the permissions its owner gave it.
    EXPECT_EQ(fs::status(dir.File("file.txt")).permissions(),
        fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // No temporary file stays behind, whatever happened.
    for (const std::string& cartella : { dir.Percorso(), dir.File("altrove") }) {
        // A temporary file may be made next to the link or next to the file the link leads to, so
        // both folders are scanned.
        for (const auto& nome : Elenco(cartella))
            EXPECT_FALSE(nome.ends_with(".tmp")) << nome;
    }
}

// Two writers opened on the same target must get different temporary names. Both names sit in the
// target's own folder, and neither is built from the process id.
TEST(ScritturaSicura, IlFileTemporaneoHaUnNomeCheNessunoPrevede)
{
    TempDir dir;
    std::string temporaneo;
    {
        // The braces limit the lifetime of a and b. They are destroyed without being completed or
        // put in place, and the checks after the block show that their destructors removed the
        // temporaries.
        scrittura::cFileNuovo a, b;
        ASSERT_TRUE(a.Apri(dir.File("banca.dat")));
        ASSERT_TRUE(b.Apri(dir.File("banca.dat")));
        EXPECT_NE(a.Temporaneo(), b.Temporaneo());
        EXPECT_EQ(fs::path(a.Temporaneo()).parent_path(), fs::path(dir.Percorso()));
        // find must return npos, meaning the pid written as text appears nowhere in the
        // temporary's file name.
        EXPECT_EQ(fs::path(a.Temporaneo()).filename().string().find(std::to_string(getpid())), std::string::npos);
        temporaneo = a.Temporaneo();
    }
    // Dropped before they were put in place: nothing stays.
    EXPECT_FALSE(fs::exists(temporaneo));
    // An empty folder means neither temporary survived, and Apri alone never created banca.dat.
    EXPECT_TRUE(Elenco(dir.Percorso()).empty());
}

// SostituisciInsieme puts several prepared files in place as one step. Either every target is
// replaced, or each target is left as it was and any file that was new is removed.
TEST(ScritturaSicura, PiuFileInsiemeTuttiONessuno)
{
    TempDir dir;
    dir.Scrivi("uno.txt", "uno vecchio");
    dir.Scrivi("due.txt", "due vecchio");
    // Each file goes through Apri, Scrivi and Completa, in that order, before it is handed to
    // SostituisciInsieme. An ASSERT that fails inside the lambda records the failure but returns
    // only from the lambda.
    auto pronto = [&](scrittura::cFileNuovo& file, const std::string& nome, const std::string& testo) {
        ASSERT_TRUE(file.Apri(dir.File(nome)));
        ASSERT_TRUE(file.Scrivi(testo));
        ASSERT_TRUE(file.Completa());
    };
    {
        // The third target turns into a folder after it was checked: the first
        // two go back as they were, and the new one goes.
        scrittura::cFileNuovo uno, nuovo, tre;
        pronto(uno, "uno.txt", "uno nuovo");
        pronto(nuovo, "nuovo.txt", "nuovo");
        pronto(tre, "tre.txt", "tre");
        // The folder is made after Completa, so preparing the files saw no folder at that name.
        // The failure therefore comes during replacement, and the rollback must restore uno's old
        // content and remove nuovo.txt, which did not exist before.
        fs::create_directories(dir.File("tre.txt/x"));
        const Esito esito = scrittura::SostituisciInsieme({ &uno, &nuovo, &tre });
        ASSERT_FALSE(esito);
        EXPECT_NE(esito.Descrizione().find("cartella"), std::string::npos) << esito.Descrizione();
    }
    EXPECT_EQ(dir.Leggi("uno.txt"), "uno vecchio");
    EXPECT_FALSE(fs::exists(dir.File("nuovo.txt")));
    // tre.txt in the listing is the folder made above. No temporary names remain and nuovo.txt is
    // absent.
    EXPECT_EQ(Elenco(dir.Percorso()), (std::vector<std::string> { "due.txt", "tre.txt", "uno.txt" }));
    {
        scrittura::cFileNuovo uno, due;
        pronto(uno, "uno.txt", "uno nuovo");
        pronto(due, "due.txt", "due nuovo");
        // The same call with only regular-file targets succeeds and replaces both files.
        ASSERT_TRUE(scrittura::SostituisciInsieme({ &uno, &due }));
    }
    EXPECT_EQ(dir.Leggi("uno.txt"), "uno nuovo");
    EXPECT_EQ(dir.Leggi("due.txt"), "due nuovo");
    // The listing is unchanged, so a successful replacement leaves no extra entry behind.
    EXPECT_EQ(Elenco(dir.Percorso()), (std::vector<std::string> { "due.txt", "tre.txt", "uno.txt" }));
}

// Another user's uid for files and links this test makes in their name.
constexpr uid_t kAltroUtente = 4242;

// A link at `nome` to `destinazione`, owned by another user, as one planted in
// a folder both may write.
void CollegamentoAltrui(const std::string& destinazione, const std::string& nome)
{
    // lchown changes the owner of the link itself and leaves the file it leads to untouched. An
    // ASSERT failure here returns only from this helper.
    fs::create_symlink(destinazione, nome);
    ASSERT_EQ(lchown(nome.c_str(), kAltroUtente, kAltroUtente), 0);
}

// Writing through a link owned by another user is refused for a whole-file write, a write in
// place, a plain check and an append. This holds whether the target is the foreign link itself, a
// dangling foreign link, or a link of the user's own that leads to a foreign one.
TEST(ScritturaSicura, IlCollegamentoDiUnAltroUtenteNonSiSegue)
{
    TempDir dir;
    fs::create_directories(dir.File("altrove"));
    dir.Scrivi("altrove/vittima.txt", "della vittima");
    dir.Scrivi("altrove/mio.txt", "mio\r\n");
    CollegamentoAltrui(dir.File("altrove/vittima.txt"), dir.File("piantato.txt"));
    CollegamentoAltrui(dir.File("altrove/nuovo.txt"), dir.File("sospeso.txt"));
    // For this target the error names the foreign link met along the way, not the path that was
    // asked for, as the table's second column shows.
    fs::create_symlink("piantato.txt", dir.File("catena.txt")); // ours, leading to theirs
    fs::create_symlink("altrove/mio.txt", dir.File("mio.txt"));

    const struct {
        const char* nome;
        const char* collegamento; // the link of the other user on the way
    } casi[]
        = { { "piantato.txt", "piantato.txt" }, { "sospeso.txt", "sospeso.txt" }, { "catena.txt", "piantato.txt" } };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        const std::string bersaglio = dir.File(caso.nome);
        // Each of the three calls must give the identical message, which names the foreign link
        // and says that nothing was written.
        for (const Esito& esito : { scrittura::ScriviFile(bersaglio, "nuovo"),
                 scrittura::ScriviFileOSulPosto(bersaglio, "nuovo"), scrittura::ControllaDestinazione(bersaglio) }) {
            ASSERT_FALSE(esito);
            EXPECT_EQ(esito.Descrizione(),
                "il collegamento " + dir.File(caso.collegamento)
                    + " appartiene a un altro utente: per sicurezza non viene seguito, e nulla è stato scritto");
        }
        int errore = 0;
        // ApriInCoda reports failure with -1 and puts the cause in `errore`. For a foreign link
        // the cause is EPERM.
        EXPECT_EQ(scrittura::ApriInCoda(bersaglio, errore), -1);
        EXPECT_EQ(errore, EPERM);
        // The hand-in of a simulated exam appends through the same door.
        cRisultatoSimulazione risultato;
        risultato.data = "12/12/2026 21:49:52";
        // Aggiungi must also report failure for this target, so appending a simulation result does
        // not pass through the foreign link either.
        EXPECT_FALSE(cRisultatiSimulazione::Aggiungi(bersaglio, risultato));
    }
    // The unchanged file, the still-missing dangling target and the intact planted link together
    // show that nothing was written or replaced.
    EXPECT_EQ(dir.Leggi("altrove/vittima.txt"), "della vittima");
    EXPECT_FALSE(fs::exists(dir.File("altrove/nuovo.txt")));
    EXPECT_TRUE(fs::is_symlink(dir.File("piantato.txt")));

    // The user's own link is followed, for a whole file and for a line appended.
    int errore = 0;
    // A link owned by the user is followed, so the descriptor appends to altrove/mio.txt.
    const int handle = scrittura::ApriInCoda(dir.File("mio.txt"), errore);
    ASSERT_GE(handle, 0) << errore;
    // Six bytes, "riga" plus CRLF, are appended after the existing "mio\r\n".
    ASSERT_EQ(write(handle, "riga\r\n", 6), 6);
    close(handle);
    EXPECT_EQ(dir.Leggi("altrove/mio.txt"), "mio\r\nriga\r\n");
    // Replacing the whole file through the user's own link changes the file it leads to and leaves
    // mio.txt a link.
    ASSERT_TRUE(scrittura::ScriviFile(dir.File("mio.txt"), "nuovo"));
    EXPECT_EQ(dir.Leggi("altrove/mio.txt"), "nuovo");
    EXPECT_TRUE(fs::is_symlink(dir.File("mio.txt")));
    for (const auto& cartella : { dir.Percorso(), dir.File("altrove") })
        for (const auto& nome : Elenco(cartella))
            EXPECT_FALSE(nome.ends_with(".tmp")) << nome;
}

// ApriInCoda opens only regular files. It creates one where nothing exists yet and reports the
// errno of each refusal.
TEST(ScritturaSicura, ApriInCodaSoloUnFile)
{
    TempDir dir;
    fs::create_directories(dir.File("cartella"));
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    int errore = 0;
    EXPECT_EQ(scrittura::ApriInCoda(dir.File("cartella"), errore), -1);
    EXPECT_EQ(errore, EISDIR);
    EXPECT_EQ(scrittura::ApriInCoda(dir.File("fifo"), errore), -1); // at once, without waiting for a reader
    // A missing folder is not created: the call returns -1 with ENOENT.
    EXPECT_EQ(scrittura::ApriInCoda(dir.File("manca/log"), errore), -1);
    EXPECT_EQ(errore, ENOENT);
    // A missing file in an existing folder is created, and what is created is a regular file.
    const int handle = scrittura::ApriInCoda(dir.File("nuovo.log"), errore);
    ASSERT_GE(handle, 0);
    close(handle);
    EXPECT_TRUE(fs::is_regular_file(dir.File("nuovo.log")));
}

// As another user than root, in a sticky folder such as /tmp: a file someone
// else put there cannot be replaced. The check says so before anything is
// written, and a replacement that fails all the same puts every file back and
// leaves no copy behind, not even of the other user's file.
TEST(ScritturaSicura, InUnaCartellaCondivisaNienteRestaIndietro)
{
    // Forking and switching to two uids other than the running one works only as root, so the test
    // is skipped otherwise.
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two other users";
    TempDir dir;
    // Mode 0711 lets the other users pass through dir to reach condivisa without being able to
    // list or write dir itself.
    fs::permissions(dir.Percorso(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    const std::string condivisa = dir.File("condivisa");
    fs::create_directories(condivisa);
    // Mode 01777 lets everyone create files in the folder. The sticky bit lets only a file's
    // owner, the folder's owner or root remove or rename an entry, so the child cannot rename over
    // suo.txt.
    ASSERT_EQ(chmod(condivisa.c_str(), 01777), 0);
    constexpr uid_t kUtente = 4343;
    dir.Scrivi("condivisa/mio.txt", "mio di prima");
    dir.Scrivi("condivisa/suo.txt", "suo di prima");
    ASSERT_EQ(chown(dir.File("condivisa/mio.txt").c_str(), kUtente, kUtente), 0);
    ASSERT_EQ(chown(dir.File("condivisa/suo.txt").c_str(), kAltroUtente, kAltroUtente), 0);
    // Mode 0666 lets the child write suo.txt's content. Only replacing the entry is denied, and
    // that is the case under test.
    ASSERT_EQ(chmod(dir.File("condivisa/suo.txt").c_str(), 0666), 0);

    int tubo[2];
    ASSERT_EQ(pipe(tubo), 0);
    // The child performs the writes as kUtente and sends its messages up the pipe. The parent
    // reads them and then checks the files.
    const pid_t figlio = fork();
    ASSERT_GE(figlio, 0);
    if (figlio == 0) {
        close(tubo[0]);
        std::string esito;
        // Supplementary groups and the gid are dropped before the uid, because after setuid the
        // process could no longer change its groups. Any failure in these calls is reported as
        // "setuid".
        if (setgroups(0, nullptr) != 0 || setgid(kUtente) != 0 || setuid(kUtente) != 0) {
            esito = "setuid";
        } else {
            // The first line of the report is ControllaDestinazione's message for suo.txt,
            // obtained before anything is written.
            esito = scrittura::ControllaDestinazione(dir.File("condivisa/suo.txt")).Descrizione() + "\n";
            scrittura::cFileNuovo mio, suo;
            Esito e = mio.Apri(dir.File("condivisa/mio.txt"));
            // Each step runs only if the previous one succeeded. Otherwise e keeps the first
            // failure, so the report holds the message of whichever step failed.
            e = e ? mio.Scrivi("mio nuovo") : e;
            e = e ? mio.Completa() : e;
            e = e ? suo.Apri(dir.File("condivisa/suo.txt")) : e;
            e = e ? suo.Scrivi("suo nuovo") : e;
            e = e ? suo.Completa() : e;
            // mio is owned by the child and can be replaced, while suo cannot. The group
            // replacement must therefore fail and put mio.txt back as it was.
            e = e ? scrittura::SostituisciInsieme({ &mio, &suo }) : e;
            esito += e ? "sostituiti" : e.Descrizione();
        }
        (void)write(tubo[1], esito.data(), esito.size());
        // _exit ends the child without unwinding the stack, so the child's copy of TempDir is not
        // destroyed and no exit handlers run in the child.
        _exit(0);
    }
    // Closing the parent's write end lets the read end once the child exits.
    close(tubo[1]);
    int stato = 0;
    const std::string esito = UscitaDelFiglio(tubo[0], figlio, stato);
    ASSERT_NE(esito, "setuid");
    EXPECT_NE(esito.find("impossibile sostituire il file (appartiene a un altro utente, in una cartella condivisa)\n"),
        std::string::npos)
        << esito;
    // The replacement error is prefixed by the path of the file that could not be put in place.
    EXPECT_NE(esito.find(dir.File("condivisa/suo.txt") + ": impossibile sostituire il file (accesso negato)"),
        std::string::npos)
        << esito;
    EXPECT_EQ(dir.Leggi("condivisa/mio.txt"), "mio di prima");
    EXPECT_EQ(dir.Leggi("condivisa/suo.txt"), "suo di prima");
    // Only the two original names remain, so no temporary of either file survived in the shared
    // folder.
    EXPECT_EQ(Elenco(condivisa), (std::vector<std::string> { "mio.txt", "suo.txt" }));
}

// A full disk is said as such, with the file, and the file that was there stays.
TEST(ScritturaSicura, DiscoPieno)
{
    // The lambda's string comes back through ConDiscoPieno. An empty result leads to the skip
    // below.
    TempDir dir;
    fs::create_directories(dir.File("disco"));
    const auto esito = ConDiscoPieno(dir.File("disco"), 64 * 1024, [&] {
        dir.Scrivi("disco/banca.dat", "vecchia");
        // A 256 KiB write is made after the old content is in place, and it must run out of space.
        const Esito scritto = scrittura::ScriviFile(dir.File("disco/banca.dat"), std::string(256 * 1024, 'x'));
        std::string rimasti;
        for (const auto& nome : Elenco(dir.File("disco")))
            rimasti += nome + " ";
        // The description, the remaining content and the listing are joined with "|" so a single
        // comparison checks all three. "banca.dat " means the old file alone is left, with no
        // temporary beside it.
        return scritto.Descrizione() + "|" + dir.Leggi("disco/banca.dat") + "|" + rimasti;
    });
    if (!esito)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    EXPECT_EQ(*esito, "scrittura del file non riuscita (il disco è pieno)|vecchia|banca.dat ");
}

// For each errno, CausaSistema must give its own Italian wording. That wording must be neither a
// generic "errore di sistema" fallback nor the C library's strerror text.
TEST(CausaSistema, IlMotivoInItaliano)
{
    for (const int errore : { ENOSPC, EDQUOT, EACCES, EPERM, EROFS, EISDIR, ENOENT, ENAMETOOLONG, EIO, ELOOP, EFBIG,
             EEXIST, EBUSY, EMFILE, EINVAL, ENOTDIR, EXDEV, ENOMEM }) {
        const std::string causa = CausaSistema(errore);
        EXPECT_EQ(causa.find("errore di sistema"), std::string::npos) << errore << ": " << causa;
        EXPECT_EQ(causa.find(std::strerror(errore)), std::string::npos) << errore << ": " << causa;
    }
    EXPECT_EQ(CausaSistema(ENOSPC), "il disco è pieno");
}

// SpostaDaParte never overwrites. When the requested name is taken it appends "-2" and reports the
// name it used in `usato`. The file at the taken name keeps its content, and the source name is
// gone.
TEST(ScritturaSicura, SpostareDaParteNonSostituisceMai)
{
    TempDir dir;
    dir.Scrivi("a.rec", "primo");
    dir.Scrivi("a.rec.2026-12-13", "già qui");
    std::string usato;
    ASSERT_TRUE(scrittura::SpostaDaParte(dir.File("a.rec"), dir.File("a.rec.2026-12-13"), usato));
    EXPECT_EQ(usato, dir.File("a.rec.2026-12-13-2"));
    EXPECT_EQ(dir.Leggi("a.rec.2026-12-13"), "già qui");
    EXPECT_EQ(dir.Leggi("a.rec.2026-12-13-2"), "primo");
    EXPECT_FALSE(fs::exists(dir.File("a.rec")));
}

// A reader opens without waiting: a FIFO nobody writes to would block it forever.
TEST(LeggiFile, RifiutaSubitoCiòCheNonÈUnFile)
{
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    fs::create_directories(dir.File("cartella"));
    dir.Scrivi("grande", std::string(2048, 'x'));
    const struct {
        std::string percorso;
        const char* motivo;
    } casi[] = {
        { dir.File("fifo"), "è una FIFO, non un file" },
        { dir.File("cartella"), "è una cartella, non un file" },
        { "/dev/zero", "è un dispositivo, non un file" },
        { dir.File("manca"), "il file non esiste" },
    };
    // The timing covers the whole table. An open that waited on the FIFO would stretch it or never
    // return.
    const auto inizio = std::chrono::steady_clock::now();
    for (const auto& caso : casi) {
        // contenuto starts non-empty to show that a failed read clears it rather than leaving the
        // old text in place.
        std::string contenuto = "resto", motivo;
        EXPECT_FALSE(LeggiFile(caso.percorso, contenuto, &motivo)) << caso.percorso;
        EXPECT_EQ(motivo, caso.motivo);
        EXPECT_TRUE(contenuto.empty());
    }
    std::string contenuto, motivo;
    // With a 1024-byte limit, the 2048-byte file is refused, and 1024 bytes appears in the message
    // as 1 KiB.
    EXPECT_FALSE(LeggiFile(dir.File("grande"), contenuto, &motivo, 1024));
    EXPECT_EQ(motivo, "il file supera il limite di 1 KiB");
    // A limit equal to the file size is accepted, so the limit is inclusive.
    EXPECT_TRUE(LeggiFile(dir.File("grande"), contenuto, &motivo, 2048));
    EXPECT_EQ(contenuto.size(), 2048u);
    EXPECT_LT(std::chrono::steady_clock::now() - inizio, std::chrono::seconds(20));
}

TEST(Sha256, VettoriNoti)
{
    // Padding adds one 0x80 byte and an 8-byte length. So 55 + 1 + 8 = 64 fills exactly one
    // 64-byte block, while 56 + 9 = 65 spills into a second. Entries with a null digest are only
    // checked for agreement between the one-shot and the piecewise digest.
    const struct {
        std::string dati;
        const char* impronta;
    } casi[] = {
        { "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855" },
        { "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad" },
        { "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1" },
        { std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0" },
        { std::string(55, 'x'), nullptr }, // padding fits in one block
        { std::string(56, 'x'), nullptr }, // padding needs a second block
        { std::string(64, 'x'), nullptr },
    };
    for (const auto& caso : casi) {
        // Esadecimale digests the data in one call. Its result is the reference that the piecewise
        // digest must equal.
        const std::string intera = cSha256::Esadecimale(caso.dati);
        if (caso.impronta) {
            EXPECT_EQ(intera, caso.impronta) << caso.dati.size();
        }
        // Fed in uneven pieces, the digest is the same.
        cSha256 aPezzi;
        // Piece sizes follow passo = passo * 3 % 97 + 1, giving 1, 4, 13, 40, 24, 73 and so on.
        // Pieces then start at 0, 1, 5, 18, 58 and 82, so the 58 to 82 piece crosses the 64-byte
        // block edge. substr clamps the last piece at the end of the data.
        for (size_t i = 0, passo = 1; i < caso.dati.size(); i += passo, passo = passo * 3 % 97 + 1)
            aPezzi.Aggiungi(std::string_view(caso.dati).substr(i, passo));
        std::string esadecimale;
        for (const uint8_t byte : aPezzi.Fine()) {
            static constexpr char kCifre[] = "0123456789abcdef";
            // The high nibble comes first, then the low one. For byte 171, 171 >> 4 = 10 gives 'a'
            // and 171 & 15 = 11 gives 'b'.
            esadecimale += kCifre[byte >> 4];
            esadecimale += kCifre[byte & 15];
        }
        EXPECT_EQ(esadecimale, intera) << caso.dati.size();
    }
    // 55 and 56 bytes straddle the block boundary: known digests.
    EXPECT_EQ(
        cSha256::Esadecimale(std::string(56, 'a')), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
}

} // namespace
