/*
 * Wraps a command so that a std::bad_alloc thrown while it runs becomes a message on the error
 * stream and exit status 1; Cosa names, in Italian, what could not be done.
 */
#include "Memoria.h"

#include <new>

namespace banca {
namespace {

std::string Cosa(const std::string& comando)
{
    // Command names paired with the phrase that ends the message; a name not listed falls back to
    // the generic phrase.
    static const std::pair<const char*, const char*> kCose[] = {
        { "encode", "codificare la banca" },
        { "decode", "decodificare la banca" },
        { "show", "mostrare la banca" },
        { "check", "controllare la banca" },
        { "synth", "generare la banca" },
        { "stampa", "stampare il test" },
        { "import", "importare le domande" },
        { "progress", "calcolare l'andamento" },
        { "add", "aggiungere il concorso" },
        { "list", "elencare i concorsi" },
        { "remove", "rimuovere il concorso" },
    };
    for (const auto& [nome, cosa] : kCose)
        if (comando == nome)
            return cosa;
    return "eseguire il comando";
}

} // namespace

int SenzaAbortire(const std::string& comando, const std::function<int()>& esegui, std::ostream& errori)
{
    // Only std::bad_alloc is caught; any other exception reaches the caller, and a normal return
    // passes on the command's own status.
    try {
        return esegui();
    } catch (const std::bad_alloc&) {
        errori << "tessalio-banca: Memoria insufficiente per " << Cosa(comando) << "\n";
        return 1;
    }
}

} // namespace banca
