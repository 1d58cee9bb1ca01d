#include "Comandi.h"
#include "Memoria.h"

#ifdef TESSALIO_BANCA_STAMPA
#include "Stampa.h"
#endif

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<banca::Comando> altri;
#ifdef TESSALIO_BANCA_STAMPA
    altri.push_back({ "stampa", banca::Stampa });
#endif
    const std::vector<std::string> parole(argv + 1, argv + argc);
    return banca::SenzaAbortire(
        argc > 1 ? argv[1] : "", [&] { return banca::Esegui(parole, altri, std::cout, std::cerr); }, std::cerr);
}
