#include "Comandi.h"
#include "Memoria.h"
#include "Rules.h"

#ifdef TESSALIO_BANCA_STAMPA
#include "Stampa.h"
#endif

#include "platform/Piattaforma.h"

#include <csignal>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    // Past a limit on file sizes (ulimit -f) a write fails as on a full disk,
    // instead of the signal killing the program with a half-written file beside
    // the one it was replacing.
    std::signal(SIGXFSZ, SIG_IGN);
    std::vector<banca::Comando> altri;
#ifdef TESSALIO_BANCA_STAMPA
    altri.push_back({ "stampa", banca::Stampa });
#endif
    // The exam rules of the built-in competitions live in the trainer's own settings.
    banca::ImpostazioniUtente impostazioni;
    piattaforma::Installa(&impostazioni);
    if (!impostazioni.Problema().empty())
        std::cerr << "attenzione: " << impostazioni.Problema() << ": valgono le impostazioni predefinite\n";
    const std::vector<std::string> parole(argv + 1, argv + argc);
    const int esito = banca::SenzaAbortire(
        argc > 1 ? argv[1] : "", [&] { return banca::Esegui(parole, altri, std::cout, std::cerr); }, std::cerr);
    piattaforma::Installa(static_cast<piattaforma::ISettings*>(nullptr));
    return esito;
}
