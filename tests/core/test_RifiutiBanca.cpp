// The bank tool and the import against what a hostile or unlucky user hands
// them: files that are no regular files, links planted beside the bank, a
// target that is a device or a folder, and running out of memory.

#include "Banca.h"
#include "Concorsi.h"
#include "Import.h"
#include "Memoria.h"
#include "Progress.h"
#include "ProvaTrainer.h"

#include "import/ImportaBanca.h"
#include "model/FileTesto.h"
#include "model/cDocumento.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <sstream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Semicolon-separated source with a header row and two questions, each line ending in CRLF; a bank
// imported from it starts with "NR:2\r\n", one record per data row.
const char* const kCsv = "Domanda;A;B;Esatta\r\nUno?;a;b;A\r\nDue?;c;d;B\r\n";

// Each test works inside the base fixture's folder `dir`. The alarm set in SetUp and the reading
// hook both have to be undone in TearDown, or they would reach into later tests.
class RifiutiBanca : public prova::ProvaTrainer {
protected:
    void SetUp() override
    {
        ProvaTrainer::SetUp();
        // A reader that waits on a FIFO would hang here: the alarm ends the run instead.
        alarm(60);
    }
    void TearDown() override
    {
        // Cancels the pending alarm so it cannot fire during a later test in the same process.
        alarm(0);
        // Puts back an empty hook in place of the one MemoriaEsauritaEUnErroreNonUnAbort installs,
        // which throws bad_alloc; otherwise every later read would keep throwing.
        prova::ImpostaPrimaDiLeggere({});
        ProvaTrainer::TearDown();
    }
    struct Risultato {
        int stato;
        std::string uscita, errori;
    };
    // Runs f through banca::SenzaAbortire under the name comando, with fresh string streams. err
    // goes to both, so messages from the wrapper and from f end up together in errori.
    static Risultato Esegui(const std::string& comando, const std::function<int(std::ostream&, std::ostream&)>& f)
    {
        std::ostringstream out, err;
        const int stato = banca::SenzaAbortire(
            comando, [&] { return f(out, err); }, err);
        return { stato, out.str(), err.str() };
    }
    // Walks the whole test folder recursively and returns every file whose name ends in ".tmp".
    // The tests expect it to be empty after refused and failed writes.
    std::vector<std::string> Temporanei() const
    {
        std::vector<std::string> rimasti;
        for (const auto& voce : fs::recursive_directory_iterator(dir.Percorso()))
            if (voce.path().filename().string().ends_with(".tmp"))
                rimasti.push_back(voce.path().string());
        return rimasti;
    }
};

// A FIFO, a folder or a device where a command reads a source, a bank, a log or
// statistics: refused at once, with what it is.
TEST_F(RifiutiBanca, CiòCheNonÈUnFileVieneRifiutatoSubito)
{
    // ASSERT rather than EXPECT, because every FIFO case below depends on this node existing.
    ASSERT_EQ(mkfifo(dir.File("fifo").c_str(), 0600), 0);
    fs::create_directories(dir.File("cartella"));
    dir.Scrivi("b.dat", prova::TestoBanca({ "Uno" }, { { 1, 1, 1 } }));
    const std::string fifo = dir.File("fifo");
    const std::string banca = dir.File("b.dat");
    // Each case has a trace name, the call, and a fragment that stderr must contain. An empty
    // fragment, as in the progress cases, always matches (find("") is 0), so only exit status 1 is
    // checked there.
    const struct {
        const char* nome;
        std::function<int(std::ostream&, std::ostream&)> comando;
        const char* messaggio;
    } casi[] = {
        { "import from a FIFO",
            [&](auto& o, auto& e) {
                return banca::Import({ fifo, dir.File("n.dat") }, o, e);
            },
            "FIFO" },
        { "import from a folder",
            [&](auto& o, auto& e) {
                return banca::Import({ dir.File("cartella"), dir.File("n.dat") }, o, e);
            },
            "cartella" },
        { "import from a device",
            [&](auto& o, auto& e) {
                return banca::Import({ "/dev/zero", dir.File("n.dat"), "--format", "csv" }, o, e);
            },
            "dispositivo" },
        { "add a FIFO",
            [&](auto& o, auto& e) {
                return banca::Add({ fifo, "--code", "F", "--description", "F" }, o, e);
            },
            "FIFO" },
        { "progress of a FIFO bank", [&](auto& o, auto& e) { return banca::Progress(fifo, "", "", true, o, e); }, "" },
        { "progress with a FIFO log", [&](auto& o, auto& e) { return banca::Progress(banca, fifo, "", true, o, e); },
            "" },
        { "progress with FIFO statistics",
            [&](auto& o, auto& e) { return banca::Progress(banca, "", fifo, true, o, e); }, "" },
        { "decode a FIFO", [&](auto&, auto& e) { return banca::Decode(fifo, std::cout, e); }, "FIFO" },
        { "check a FIFO", [&](auto& o, auto& e) { return banca::Check(fifo, o, e); }, "FIFO" },
        { "encode from a FIFO", [&](auto&, auto& e) { return banca::Encode(fifo, dir.File("n.dat"), false, e); },
            "FIFO" },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.nome);
        // The command name "x" only labels the wrapper's messages; each case must end with status
        // 1, not hang or abort.
        const Risultato r = Esegui("x", caso.comando);
        EXPECT_EQ(r.stato, 1);
        EXPECT_NE(r.errori.find(caso.messaggio), std::string::npos) << r.errori;
    }
    // None of the refused imports, encodes or adds may leave the output bank or the competition
    // file behind.
    EXPECT_FALSE(fs::exists(dir.File("n.dat")));
    EXPECT_FALSE(fs::exists(dir.File("dati-utente/banche/F.dat")));
}

// The trainer's own readers and the log writer do not wait on a FIFO either.
TEST_F(RifiutiBanca, IlTrainerNonAspettaUnaFifo)
{
    // Both the bank kBanca and its log are FIFOs. If a reader opened one and blocked, the alarm
    // from SetUp would end the run.
    ASSERT_EQ(mkfifo(dir.File(kBanca).c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.File("prova.log").c_str(), 0600), 0);
    cDocumento documento;
    // Loading from a FIFO gives empty results (zero topics, zero questions) instead of waiting for
    // a writer.
    documento.LoadArgomentiFromText(kBanca);
    EXPECT_EQ(documento.Argomenti().Count(), 0);
    documento.LoadFromText(dir.File(kBanca));
    EXPECT_EQ(documento.Quesiti()->Count(), 0);
    // The log writer must neither block on the FIFO nor replace it with a regular file; the next
    // line checks the node is still a FIFO.
    ScriviLog("DOM:prova");
    EXPECT_TRUE(fs::is_fifo(dir.File("prova.log")));
}

// The bank is written through a new file of an unpredictable name: links
// planted where the old writers put their temporary file lead nowhere.
TEST_F(RifiutiBanca, UnCollegamentoPiazzatoAccantoAllaBancaNonVieneSeguito)
{
    dir.Scrivi("s.csv", kCsv);
    dir.Scrivi("s.txt", "AM:Uno\nQI:1,1,1,1\nQD:Domanda\nR1:a\nR2:b\nR3:c\nR4:d\n");
    dir.Scrivi("vittima", "non toccare");
    // Three links named where a writer might put its temporary file, with and without the process
    // id, all pointing at vittima.
    for (const std::string& nome :
        std::vector<std::string> { "banca.dat.tmp", "banca.dat.tmp" + std::to_string(getpid()), "cod.dat.tmp" })
        fs::create_symlink(dir.File("vittima"), dir.File(nome));

    const auto importata = importa::ImportaBanca(dir.File("s.csv"), dir.File("banca.dat"), {});
    // On failure the message shows the first error, if there is one.
    ASSERT_TRUE(importata.scritto) << (importata.errori.empty() ? "" : importata.errori[0]);
    std::ostringstream err;
    ASSERT_EQ(banca::Encode(dir.File("s.txt"), dir.File("cod.dat"), false, err), 0) << err.str();

    // vittima keeps its text, so no write went through any of the planted links.
    EXPECT_EQ(dir.Leggi("vittima"), "non toccare");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File("banca.dat"))));
    EXPECT_TRUE(dir.Leggi("banca.dat").starts_with("NR:2\r\n")) << dir.Leggi("banca.dat");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir.File("cod.dat"))));
}

// The target bank is a regular file or not there yet; a link keeps pointing at
// its file, which is replaced in its own folder.
TEST_F(RifiutiBanca, LaBancaDestinazioneSecondoIlSuoTipo)
{
    dir.Scrivi("s.csv", kCsv);
    fs::create_directories(dir.File("altrove"));
    dir.Scrivi("altrove/vera.dat", "vecchia");
    // The link target is relative, so it resolves against the link's own folder.
    fs::create_symlink("altrove/vera.dat", dir.File("collegata.dat"));
    fs::create_directories(dir.File("cartella.dat"));
    ASSERT_EQ(mkfifo(dir.File("fifo.dat").c_str(), 0600), 0);
    fs::create_symlink("/dev/null", dir.File("null.dat"));
    // Creating a device node needs root. Without it, dispositivo is false and the disp.dat case is
    // skipped below.
    const bool dispositivo = geteuid() == 0 && mknod(dir.File("disp.dat").c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0;

    const struct {
        const char* banca;
        const char* errore; // nullptr: written
    } casi[] = {
        { "collegata.dat", nullptr },
        { "cartella.dat", "al posto del file c'è una cartella" },
        { "fifo.dat", "al posto del file c'è una FIFO" },
        { "null.dat", "al posto del file c'è un dispositivo" },
        { "disp.dat", "al posto del file c'è un dispositivo" },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.banca);
        if (std::string(caso.banca) == "disp.dat" && !dispositivo)
            continue;
        const auto r = importa::ImportaBanca(dir.File("s.csv"), dir.File(caso.banca), {});
        // scritto must be true exactly for the cases with no expected error.
        EXPECT_EQ(r.scritto, caso.errore == nullptr);
        if (caso.errore) {
            ASSERT_EQ(r.errori.size(), 1u);
            // A refusal is exactly one message: the target path, then ": impossibile sostituire il
            // file (", the reason, and ")".
            EXPECT_EQ(r.errori[0], dir.File(caso.banca) + ": impossibile sostituire il file (" + caso.errore + ")");
        }
    }
    // The link itself survives and its target now holds the two-question bank; the folder, the
    // FIFO and /dev/null are untouched.
    EXPECT_TRUE(fs::is_symlink(dir.File("collegata.dat")));
    EXPECT_TRUE(dir.Leggi("altrove/vera.dat").starts_with("NR:2\r\n"));
    EXPECT_TRUE(fs::is_directory(dir.File("cartella.dat")));
    EXPECT_TRUE(fs::is_fifo(dir.File("fifo.dat")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    if (dispositivo) {
        EXPECT_TRUE(fs::is_character_file(dir.File("disp.dat")));
    }
    // Neither the write through the link nor the refusals left a temporary file.
    EXPECT_TRUE(Temporanei().empty());
}

// A target that is the source itself, or a link to it, is refused, and the source stays byte for
// byte as written.
TEST_F(RifiutiBanca, LaBancaNonPrendeIlPostoDellaSorgente)
{
    dir.Scrivi("s.csv", kCsv);
    fs::create_symlink("s.csv", dir.File("link.dat"));
    for (const char* banca : { "s.csv", "link.dat" }) {
        const auto r = importa::ImportaBanca(dir.File("s.csv"), dir.File(banca), {});
        EXPECT_FALSE(r.scritto) << banca;
        EXPECT_EQ(dir.Leggi("s.csv"), kCsv);
    }
}

TEST_F(RifiutiBanca, UnaSorgenteOltre256MiBVieneRifiutata)
{
    dir.Scrivi("enorme.csv", kCsv);
    // The file is one byte over kLimiteSorgente. It is sized by resize_file, so the limit check
    // has to come from the size, before the content is read.
    fs::resize_file(dir.File("enorme.csv"), importa::kLimiteSorgente + 1); // sparse: no disk used
    const auto r = importa::ImportaBanca(dir.File("enorme.csv"), dir.File("banca.dat"), {});
    EXPECT_FALSE(r.scritto);
    ASSERT_EQ(r.errori.size(), 1u);
    EXPECT_EQ(
        r.errori[0], dir.File("enorme.csv") + ": impossibile leggere il file (il file supera il limite di 256 MiB)");
    // A refused source never creates the target bank.
    EXPECT_FALSE(fs::exists(dir.File("banca.dat")));
}

// Running out of memory while reading ends the command with a message and exit
// code 1, and leaves every file as it was.
TEST_F(RifiutiBanca, MemoriaEsauritaEUnErroreNonUnAbort)
{
    dir.Scrivi("s.csv", kCsv);
    dir.Scrivi("s.txt", "AM:Uno\nQI:1,1,1,1\nQD:Domanda\nR1:a\n");
    dir.Scrivi("b.dat", prova::TestoBanca({ "Uno" }, { { 1, 1, 1 } }));
    dir.Scrivi("vecchia.dat", "vecchia");
    // Kept to compare the catalogue after add fails.
    const std::string catalogo = "[X]\nDescrizione=X\nFile=X.dat\n";
    fs::create_directories(dir.File("dati-utente/banche"));
    dir.Scrivi("dati-utente/banche/concorsi.ini", catalogo);
    // Every read from here on throws bad_alloc before it starts, until TearDown puts back an empty
    // hook.
    prova::ImpostaPrimaDiLeggere([] { throw std::bad_alloc(); });

    const struct {
        const char* comando;
        std::function<int(std::ostream&, std::ostream&)> esegui;
        const char* cosa;
    } casi[] = {
        { "import",
            [&](auto& o, auto& e) {
                return banca::Import({ dir.File("s.csv"), dir.File("vecchia.dat") }, o, e);
            },
            "importare le domande" },
        { "add",
            [&](auto& o, auto& e) {
                return banca::Add({ dir.File("b.dat"), "--code", "N", "--description", "N" }, o, e);
            },
            "aggiungere il concorso" },
        { "progress", [&](auto& o, auto& e) { return banca::Progress(dir.File("b.dat"), "", "", true, o, e); },
            "calcolare l'andamento" },
        { "encode", [&](auto&, auto& e) { return banca::Encode(dir.File("s.txt"), dir.File("vecchia.dat"), false, e); },
            "codificare la banca" },
    };
    for (const auto& caso : casi) {
        SCOPED_TRACE(caso.comando);
        const Risultato r = Esegui(caso.comando, caso.esegui);
        EXPECT_EQ(r.stato, 1);
        // The whole of stderr must be this one line; the command name passed to Esegui does not
        // appear in it.
        EXPECT_EQ(r.errori, std::string("tessalio-banca: Memoria insufficiente per ") + caso.cosa + "\n");
    }
    // After all four failures the target bank and the catalogue keep their content, no N.dat
    // exists, and no temporary file is left.
    EXPECT_EQ(dir.Leggi("vecchia.dat"), "vecchia");
    EXPECT_EQ(dir.Leggi("dati-utente/banche/concorsi.ini"), catalogo);
    EXPECT_FALSE(fs::exists(dir.File("dati-utente/banche/N.dat")));
    EXPECT_TRUE(Temporanei().empty());
}

} // namespace
