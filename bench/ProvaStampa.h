#pragma once

// The printable-test benchmarks' input: a bank of plausible Italian questions
// with three answers each, and a suspended-test file naming all of them, as the
// trainer hands them to the generator.

#include "model/ModEncoding.h"

#include "TempDir.h"

#include <iterator>
#include <string>

namespace prova_stampa {

inline std::string Frase(int k, size_t lunghezza)
{
    static const char* const kParole[]
        = { "amministrazione", "pubblica", "decreto", "legislativo", "comma", "dell'articolo", "è", "competenza",
              "regionale", "procedimento", "responsabile", "termine", "giorni", "ricorso", "Consiglio di Stato" };
    std::string s;
    for (int i = k; s.size() < lunghezza; ++i)
        s += std::string(kParole[static_cast<size_t>(i * 7 + k) % std::size(kParole)]) + " ";
    s.pop_back();
    return s;
}

// Writes "bench.dat" (`quesiti` questions) and "s.test" in `dir`.
inline void ScriviBancaESessione(const TempDir& dir, int quesiti)
{
    std::string banca = "NR:3\r\nAM:Diritto amministrativo\r\n";
    std::string codici;
    for (int k = 1; k <= quesiti; ++k) {
        banca += "QI:" + std::to_string(k) + ",1," + std::to_string(k % 3 + 1) + ",1\r\n";
        banca += "QD:" + CodificaTesto(Frase(k, 160), false) + "\r\n";
        for (int j = 1; j <= 3; ++j)
            banca.append("R")
                .append(std::to_string(j))
                .append(":")
                .append(CodificaTesto(Frase(k + j, 70), false))
                .append("\r\n");
        codici += std::to_string(k) + ";";
    }
    dir.Scrivi("bench.dat", banca);
    dir.Scrivi("s.test", "tessalio ORV1 SaveFile\r\nx|0|bench.dat|0|0|False|True|0|0|0\r\n0\r\n" + codici + "\r\n");
}

} // namespace prova_stampa
