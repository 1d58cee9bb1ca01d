/*
 * Turns a bank name from the command line into a path by trying, in order, an existing path, a
 * bare file name in the trainer's folders, and then a competition code. The first candidate that
 * exists is the answer, and it must also pass FileNormale, which rejects anything that is not a
 * plain file.
 */
#include "TrovaBanca.h"

#include "model/FileTesto.h"
#include "platform/cFileSystem.h"
#include "trainer/ModTessalio.h"

#include <algorithm>
#include <filesystem>

namespace banca {
namespace {

namespace fs = std::filesystem;

// Only ASCII A–Z are folded, so any other byte must match exactly. Checking the sizes first keeps
// std::equal within b.
bool StessoCodice(const std::string& a, const std::string& b)
{
    auto minuscola = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c; };
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return minuscola(x) == minuscola(y); });
}

// Only a plain file is read: a folder or a FIFO named by mistake would give a
// confusing message or block the command for ever.
Esito FileNormale(const std::string& nome, const std::string& percorso)
{
    if (const std::string perche = PercheNonUnFile(percorso); !perche.empty())
        return Esito::Fallito(nome + ": " + percorso + " " + perche);
    return Esito::Ok();
}

} // namespace

Esito TrovaBanca(const std::string& nome, std::string& percorso)
{
    if (nome.empty())
        return Esito::Fallito("manca il nome della banca");
    std::error_code errore;
    // An error from exists counts as "not there" rather than throwing.
    if (fs::exists(nome, errore)) {
        percorso = nome;
        return FileNormale(nome, nome);
    }
    // A name with a slash is a path, never a bare file name to search for.
    if (nome.find('/') != std::string::npos)
        return Esito::Fallito("banca non trovata: " + nome);

    // The trainer's own way: the program folder first, then the installed banks.
    const std::string nelleCartelle = FileSystem().PercorsoBanca(nome);
    if (fs::exists(nelleCartelle, errore)) {
        percorso = nelleCartelle;
        return FileNormale(nome, nelleCartelle);
    }

    InizializzaConcorsi();
    const auto concorso = std::find_if(
        Concorsi.begin(), Concorsi.end(), [&](const cConcorso& c) { return StessoCodice(c.Codice, nome); });
    if (concorso != Concorsi.end()) {
        percorso = FileSystem().PercorsoBanca(concorso->NomeFile);
        // percorso is set even when this fails.
        if (!fs::exists(percorso, errore))
            return Esito::Fallito("la banca del concorso " + concorso->Codice + " non c'è più: " + percorso);
        return FileNormale(nome, percorso);
    }
    return Esito::Fallito("banca non trovata: " + nome
        + " (non è un file, né una banca della cartella del programma o di quella delle banche installate, né il "
          "codice di un concorso)");
}

} // namespace banca
