#include "Comandi.h"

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
    return banca::Esegui(std::vector<std::string>(argv + 1, argv + argc), altri, std::cout, std::cerr);
}
