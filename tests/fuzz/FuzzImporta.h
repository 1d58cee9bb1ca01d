#pragma once

// What every importer's fuzz target checks after its reader: the bank written
// from whatever the reader found loads back with the same questions, two to NR:
// answers per question and correct answers among them.

#include "FuzzFile.h"

#include "import/Lettura.h"
#include "import/ScrittoreBanca.h"
#include "import/TestoImportato.h"
#include "model/cDocumento.h"

#include <string_view>

inline void ControllaBancaImportata(const importa::Lettura& lettura)
{
    // Messages quote the source in part: never through the middle of a character.
    for (const auto* elenco : { &lettura.errori, &lettura.avvisi, &lettura.note })
        for (const auto& s : *elenco)
            if (!importa::Utf8Valido(s.motivo))
                __builtin_trap();
    for (const bool scarta : { false, true }) {
        const auto scritta = importa::ScriviBanca(lettura, 0, scarta);
        if (scritta.byte.empty())
            continue;
        const std::string percorso = ScriviFileFuzz(
            "importata.dat", reinterpret_cast<const uint8_t*>(scritta.byte.data()), scritta.byte.size());
        cDocumento documento;
        documento.LoadFromText(percorso);
        if (documento.Quesiti()->Count() != scritta.quesiti || documento.NumRisposte() != scritta.risposte
            || documento.Argomenti().Count() != scritta.argomenti || scritta.risposte < 2 || scritta.risposte > 5)
            __builtin_trap();
        for (const auto& q : *documento.Quesiti())
            if ((void)q->VisualSpiegazione(), q->RispostaCorretta < 1 || q->RispostaCorretta > q->NumeroRisposte() || q->NumeroRisposte() < 2
                || q->NumeroRisposte() > scritta.risposte || !q->Argomento)
                __builtin_trap();
    }
}

// HTML reduced to the bank's mark-up holds no other tag.
inline void ControllaHtmlRidotto(std::string_view html)
{
    const std::string ridotto = importa::RiduciHtml(html);
    for (size_t i = ridotto.find('<'); i != std::string::npos; i = ridotto.find('<', i + 1)) {
        const std::string_view resto = std::string_view(ridotto).substr(i);
        if (!resto.starts_with("<br>") && !resto.starts_with("<u>") && !resto.starts_with("</u>"))
            __builtin_trap();
    }
}
