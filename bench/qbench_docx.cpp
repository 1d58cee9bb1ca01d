// Builds the printable test of 500 questions in each layout and writes the
// .docx file, as the generator does at its building step; prints the time.

#include "generator/CLastrafo.h"
#include "generator/wordprocessor/QtDocxWord.h"

#include "FakePiattaforma.h"
#include "ProvaStampa.h"
#include "TempDir.h"

#include <QCoreApplication>

#include <chrono>
#include <cstdio>
#include <filesystem>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TempDir dir;
    fake::FakePiattaforma piattaforma;

    constexpr int kQuesiti = 500;
    // Writes the bank and the session file that each run below reads back as "s.test", so it must
    // come before the loop.
    prova_stampa::ScriviBancaESessione(dir, kQuesiti);

    // Layout 1 prints the questions on rows and layout 2 as a table of columns; each layout runs
    // three times and every run is printed, with no best of.
    for (int formato : { 1, 2 }) {
        for (int ripetizione = 0; ripetizione < 3; ++ripetizione) {
            // A fresh generator each run: its word processor comes from this factory on the first
            // Build, so that start-up falls inside the timing.
            CLastrafo generatore([&] { return CreaWordDocxIn(dir.Percorso()); });
            // True shuffles the answers, so the answer order differs from run to run.
            if (!generatore.CaricaQuesitiDaSessione(dir.File("s.test"), true)) {
                std::fprintf(stderr, "sessione non letta\n");
                return 1;
            }
            generatore.Formato = formato;
            generatore.MostraCodici = true;
            // Only Build is timed; loading the session stays outside.
            const auto inizio = std::chrono::steady_clock::now();
            const auto esito = generatore.Build();
            const auto fine = std::chrono::steady_clock::now();
            if (esito != EsitoCostruzione::Ok) {
                std::fprintf(stderr, "costruzione fallita: %s\n", generatore.DescrizioneErrore().c_str());
                return 1;
            }
            // The size is read from the path the generator kept from its build.
            std::printf("%s, %d quesiti: %.1f ms (%ju byte)\n", formato == 1 ? "su più righe" : "su più colonne",
                kQuesiti, std::chrono::duration<double, std::milli>(fine - inizio).count(),
                static_cast<uintmax_t>(std::filesystem::file_size(generatore.PercorsoDocumento())));
        }
    }
    return 0;
}
