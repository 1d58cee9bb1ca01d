#include "Banca.h"
#include "Concorsi.h"

#include "model/Numeri.h"

#include <iostream>
#include <string>
#include <vector>

namespace {

int Uso()
{
    std::cerr << "uso:\n"
                 "  tessalio-banca encode SORGENTE BANCA [--dashes]\n"
                 "  tessalio-banca decode BANCA\n"
                 "  tessalio-banca show BANCA [--generator]\n"
                 "  tessalio-banca check BANCA\n"
                 "  tessalio-banca synth N [--seed S] [--answers K]\n"
                 "  tessalio-banca add BANCA --code CODICE --description TESTO\n"
                 "                     [--exam-questions N] [--exam-minutes M]\n"
                 "  tessalio-banca list\n"
                 "  tessalio-banca remove CODICE\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.empty())
        return Uso();
    const std::string& comando = a[0];
    if (comando == "encode" && (a.size() == 3 || (a.size() == 4 && a[3] == "--dashes")))
        return banca::Encode(a[1], a[2], a.size() == 4, std::cerr);
    if (comando == "decode" && a.size() == 2)
        return banca::Decode(a[1], std::cout, std::cerr);
    if (comando == "show" && (a.size() == 2 || (a.size() == 3 && a[2] == "--generator")))
        return banca::Show(a[1], a.size() == 3, std::cout, std::cerr);
    if (comando == "check" && a.size() == 2)
        return banca::Check(a[1], std::cout, std::cerr);
    if (comando == "synth" && a.size() >= 2) {
        const auto n = LeggiIntero(a[1]);
        uint64_t seme = 1;
        int32_t risposte = 4;
        for (size_t i = 2; i + 1 < a.size(); i += 2) {
            const auto valore = LeggiIntero(a[i + 1]);
            if (!valore)
                return Uso();
            if (a[i] == "--seed")
                seme = static_cast<uint64_t>(*valore);
            else if (a[i] == "--answers" && *valore >= 1 && *valore <= 5)
                risposte = *valore;
            else
                return Uso();
        }
        if (!n || *n < 0 || a.size() % 2 != 0)
            return Uso();
        banca::Synth(*n, seme, risposte, std::cout);
        return 0;
    }
    if (comando == "add" || comando == "list" || comando == "remove") {
        const int esito = banca::Catalogo(a, std::cout, std::cerr);
        return esito < 0 ? Uso() : esito;
    }
    return Uso();
}
