#include "Banca.h"
#include "Concorsi.h"
#include "Import.h"
#include "Progress.h"
#include "Rules.h"

#include "model/Numeri.h"
#ifdef TESSALIO_BANCA_STAMPA
#include "Stampa.h"
#endif

#include "platform/Piattaforma.h"

#include <iostream>
#include <optional>
#include <string>
#include <utility>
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
                 "  tessalio-banca stampa BANCA USCITA.pdf|USCITA.docx [--questions N] [--topic K]\n"
                 "      [--order random|original] [--first ID] [--no-shuffle] [--layout rows|columns]\n"
                 "      [--seed S] [--versions K] [--key FILE.json]\n"
                 "  tessalio-banca import SORGENTE BANCA [--format csv|xlsx|aiken|gift|moodle] [--answers N]\n"
                 "                        [--skip-bad] [--columns c1,c2,...]\n"
                 "  tessalio-banca progress BANCA [--log LOG] [--rec REC] [--json]\n"
                 "  tessalio-banca add BANCA --code CODICE --description TESTO\n"
                 "                     [--exam-questions N] [--exam-minutes M]\n"
                 "                     [--right R] [--wrong W] [--blank B] [--pass S]\n"
                 "  tessalio-banca rules CODICE [--questions N] [--minutes M] [--right R] [--wrong W]\n"
                 "                      [--blank B] [--pass S|none]\n"
                 "  tessalio-banca list\n"
                 "  tessalio-banca remove CODICE\n"
                 "  tessalio-banca --version\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.empty())
        return Uso();
    const std::string& comando = a[0];
    if (comando == "--version" && a.size() == 1) {
        std::cout << "tessalio-banca " << TESSALIO_VERSIONE << "\n";
        return 0;
    }
    if (comando == "encode" && (a.size() == 3 || (a.size() == 4 && a[3] == "--dashes")))
        return banca::Encode(a[1], a[2], a.size() == 4, std::cerr);
    if (comando == "decode" && a.size() == 2)
        return banca::Decode(a[1], std::cout, std::cerr);
    if (comando == "show" && (a.size() == 2 || (a.size() == 3 && a[2] == "--generator")))
        return banca::Show(a[1], a.size() == 3, std::cout, std::cerr);
    if (comando == "check" && a.size() == 2)
        return banca::Check(a[1], std::cout, std::cerr);
#ifdef TESSALIO_BANCA_STAMPA
    if (comando == "stampa")
        return banca::Stampa(std::vector<std::string>(a.begin() + 1, a.end()), std::cout, std::cerr);
#endif
    if (comando == "import") {
        const int esito = banca::Import({a.begin() + 1, a.end()}, std::cout, std::cerr);
        return esito == 2 ? Uso() : esito;
    }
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
    if (comando == "progress" && a.size() >= 2) {
        std::string log, rec;
        bool json = false;
        for (size_t i = 2; i < a.size(); ++i) {
            if (a[i] == "--json")
                json = true;
            else if ((a[i] == "--log" || a[i] == "--rec") && i + 1 < a.size())
                (a[i] == "--log" ? log : rec) = a[++i];
            else
                return Uso();
        }
        return banca::Progress(a[1], log, rec, json, std::cout, std::cerr);
    }
    if (comando == "rules" && a.size() >= 2) {
        banca::ValoriRegole valori;
        const std::pair<const char*, std::optional<std::string>*> opzioni[]
            = { { "--questions", &valori.domande }, { "--minutes", &valori.minuti }, { "--right", &valori.esatta },
                  { "--wrong", &valori.errata }, { "--blank", &valori.omessa }, { "--pass", &valori.soglia } };
        for (size_t i = 2; i < a.size(); ++i) {
            // "--wrong -0,33" and "--wrong=-0,33" alike: a value may start with "-".
            std::string nome = a[i];
            std::optional<std::string> valore;
            if (const auto uguale = nome.find('='); nome.rfind("--", 0) == 0 && uguale != std::string::npos) {
                valore = nome.substr(uguale + 1);
                nome.resize(uguale);
            } else if (i + 1 < a.size()) {
                valore = a[++i];
            }
            std::optional<std::string>* campo = nullptr;
            for (const auto& [opzione, destinazione] : opzioni)
                if (nome == opzione)
                    campo = destinazione;
            if (!campo)
                return Uso();
            if (!valore) {
                std::cerr << "tessalio-banca: manca il valore di " << nome << "\n";
                return 1;
            }
            if (*campo) {
                std::cerr << "tessalio-banca: " << nome << " ripetuto\n";
                return 1;
            }
            *campo = *valore;
        }
        banca::ImpostazioniUtente impostazioni;
        piattaforma::Installa(&impostazioni);
        const int esito = banca::Regole(a[1], valori, std::cout, std::cerr);
        piattaforma::Installa(static_cast<piattaforma::ISettings*>(nullptr));
        return esito;
    }
    if (comando == "add" || comando == "list" || comando == "remove") {
        const int esito = banca::Catalogo(a, std::cout, std::cerr);
        return esito < 0 ? Uso() : esito;
    }
    return Uso();
}
