// The bank loader: full load, topic list and display texts of everything loaded.

#include "FuzzFile.h"

#include "model/cDocumento.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string percorso = ScriviFileFuzz("banca.dat", dati, dimensione);
    cDocumento documento;
    documento.LoadFromText(percorso);
    for (const auto& q : *documento.Quesiti()) {
        (void)q->VisualDescrizione();
        for (int k = 0; k <= 6; ++k)
            (void)q->VisualRisposta(k);
        q->ShuffleAnswers(documento.NumRisposte());
        if (q->Argomento && documento.Argomenti().Item(q->Argomento->Codice) != q->Argomento)
            __builtin_trap();
    }
    int32_t primo = 0, ultimo = 0;
    for (const auto& argomento : documento.Argomenti())
        documento.GetRangePerArgomento(argomento, primo, ultimo);
    (void)documento.Quesiti()->GetRandomized(nullptr);
    documento.LoadArgomentiFromText("banca.dat");
    return 0;
}
