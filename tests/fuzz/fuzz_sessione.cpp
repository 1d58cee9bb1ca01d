// The session readers: the trainer's loading (current and legacy layouts, with
// the test rebuilt from a small bank) and the generator's reading.

#include "FuzzFile.h"

#include "FakePiattaforma.h"
#include "model/ModEncoding.h"
#include "trainer/ModSessione.h"
#include "trainer/ModTessalio.h"

namespace {

// The bank is written once per process, because the static flag skips the step on every later
// input.
void PreparaBanca()
{
    static bool fatto = false;
    if (fatto)
        return;
    fatto = true;
    std::string banca = "NR:4\r\nAM:Uno\r\nAM:Due\r\n";
    for (int i = 1; i <= 12; ++i) {
        // Twelve questions: codes 1..6 in topic 1 and 7..12 in topic 2, with question 5 getting 9
        // in its third field and the others 1 + i % 3.
        banca += "QI:" + std::to_string(i) + "," + std::to_string(i <= 6 ? 1 : 2) + "," +
                 std::to_string(i == 5 ? 9 : 1 + i % 3) + "," + std::to_string(1 + i % 4) + "\r\n";
        // Question texts are stored encoded, as the loader expects them.
        banca += "QD:" + CodificaTesto("Domanda " + std::to_string(i), false) + "\r\n";
        for (int k = 1; k <= 4; ++k)
            banca += "R" + std::to_string(k) + ":" + CodificaTesto("risposta " + std::to_string(k), false) + "\r\n";
    }
    ScriviFileFuzz("fuzz.dat", reinterpret_cast<const uint8_t*>(banca.data()), banca.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    PreparaBanca();
    const std::string percorso = ScriviFileFuzz("sessione.test", dati, dimensione);

    // The fake file dialog answers with the fuzz file, so CaricaSessione loads this input.
    fake::FakePiattaforma piattaforma;
    piattaforma.fileDialog.nomi.push_back(percorso);
    // TestCorrente is global, so it is reset for each input, to stop state from one run leaking
    // into the next.
    TestCorrente = cTestCorrente{};
    TestCorrente.FileConcorso = "fuzz.dat";
    TestCorrente.FileBanca = "fuzz.dat";
    // The callback only turns a line number into text.
    if (CaricaSessione([](int32_t riga) { return "riga " + std::to_string(riga); })) {
        if (!QuesitiTest)
            __builtin_trap();
        // What was restored can be written back.
        (void)SalvaSessione(CartellaFuzz() + "/rilettura.test", TestCorrente.QuesitoRipresa + 1);
    }
    // The test is released whether or not loading succeeded.
    RilasciaTest();

    (void)LeggiSessioneGeneratore(percorso);
    return 0;
}
