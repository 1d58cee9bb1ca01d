// The bank loader: full load, topic list and display texts of everything loaded.

#include "FuzzFile.h"

#include "model/cDocumento.h"

#include <algorithm>
#include <set>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    // The loader takes a path, so the input goes to a file first.
    const std::string percorso = ScriviFileFuzz("banca.dat", dati, dimensione);
    cDocumento documento;
    documento.LoadFromText(percorso);
    for (const auto& q : *documento.Quesiti()) {
        (void)q->VisualDescrizione();
        (void)q->VisualSpiegazione();
        // 0 and 6 lie outside the answers a question can have, and the display call must cope with
        // both.
        for (int k = 0; k <= 6; ++k)
            (void)q->VisualRisposta(k);
        // A question offers its own answers, never more than the bank's count,
        // and a shuffle moves only those.
        const int32_t risposte = q->NumeroRisposte();
        // A question may hold up to kRisposteSenzaNumero answers even when the bank declares
        // fewer, or none.
        if (risposte < 0 || risposte > std::max(documento.NumRisposte(), cDocumento::kRisposteSenzaNumero))
            __builtin_trap();
        // The copy holds the answers from before the shuffle, for comparison.
        const cQuesito prima = *q;
        q->ShuffleAnswers(documento.NumRisposte());
        std::multiset<std::string> vecchie, nuove;
        for (int k = 1; k <= cQuesito::kMaxRisposte; ++k) {
            // Slots above the question's own count must not change, while the slots at or below it
            // must hold the same texts in any order.
            if (k > risposte && q->Risposta(k) != prima.Risposta(k))
                __builtin_trap();
            if (k <= risposte) {
                vecchie.insert(prima.Risposta(k));
                nuove.insert(q->Risposta(k));
            }
        }
        // Where the old correct index was valid and the bank has a count, the new index must point
        // at the same text.
        if (vecchie != nuove || q->NumeroRisposte() != risposte
            || (prima.RispostaCorretta >= 1 && prima.RispostaCorretta <= risposte && documento.NumRisposte() > 0
                && q->Risposta(q->RispostaCorretta) != prima.Risposta(prima.RispostaCorretta)))
            __builtin_trap();
        // A question's topic must be the object that the topic list returns for its code.
        if (q->Argomento && documento.Argomenti().Item(q->Argomento->Codice) != q->Argomento)
            __builtin_trap();
    }
    int32_t primo = 0, ultimo = 0;
    for (const auto& argomento : documento.Argomenti())
        documento.GetRangePerArgomento(argomento, primo, ultimo);
    (void)documento.Quesiti()->GetRandomized(nullptr);
    // Called with the bare file name rather than the full path.
    documento.LoadArgomentiFromText("banca.dat");
    return 0;
}
