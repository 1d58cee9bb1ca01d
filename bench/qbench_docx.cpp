// Builds the printable test of 500 questions in each layout and writes the
// .docx file, as the generator does at its building step; prints the time.

#include "generator/CLastrafo.h"
#include "generator/wordprocessor/QtDocxWord.h"
#include "model/ModEncoding.h"

#include "FakePiattaforma.h"
#include "TempDir.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

std::string Frase(int k, size_t lunghezza)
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

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TempDir dir;
    fake::FakePiattaforma piattaforma;

    constexpr int kQuesiti = 500;
    std::string banca = "NR:3\r\nAM:Diritto amministrativo\r\n";
    std::string codici;
    for (int k = 1; k <= kQuesiti; ++k) {
        banca += "QI:" + std::to_string(k) + ",1," + std::to_string(k % 3 + 1) + ",1\r\n";
        banca += "QD:" + CodificaTesto(Frase(k, 160), false) + "\r\n";
        for (int j = 1; j <= 3; ++j)
            banca.append("R").append(std::to_string(j)).append(":").append(CodificaTesto(Frase(k + j, 70), false)).append("\r\n");
        codici += std::to_string(k) + ";";
    }
    dir.Scrivi("bench.dat", banca);
    dir.Scrivi("s.test", "tessalio ORV1 SaveFile\r\nx|0|bench.dat|0|0|False|True|0|0|0\r\n0\r\n" + codici + "\r\n");

    for (int formato : { 1, 2 }) {
        for (int ripetizione = 0; ripetizione < 3; ++ripetizione) {
            CLastrafo generatore([&] { return CreaWordDocxIn(dir.Percorso()); });
            if (!generatore.CaricaQuesitiDaSessione(dir.File("s.test"), true)) {
                std::fprintf(stderr, "sessione non letta\n");
                return 1;
            }
            generatore.Formato = formato;
            generatore.MostraCodici = true;
            const auto inizio = std::chrono::steady_clock::now();
            const auto esito = generatore.Build();
            const auto fine = std::chrono::steady_clock::now();
            if (esito != EsitoCostruzione::Ok) {
                std::fprintf(stderr, "costruzione fallita: %s\n", generatore.DescrizioneErrore().c_str());
                return 1;
            }
            std::printf("%s, %d quesiti: %.1f ms (%ju byte)\n", formato == 1 ? "su più righe" : "su più colonne",
                kQuesiti, std::chrono::duration<double, std::milli>(fine - inizio).count(),
                static_cast<uintmax_t>(std::filesystem::file_size(generatore.PercorsoDocumento())));
        }
    }
    return 0;
}
