// The CSV/TSV reader and the table's column recognition, then the bank writer;
// reading row by row gives what reading the whole table gives.

#include "FuzzImporta.h"

#include "import/Tabella.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dati, size_t dimensione)
{
    const std::string_view byte(reinterpret_cast<const char*>(dati), dimensione);
    const std::vector<std::string> colonne = { "n", "question", "a", "b", "c", "d", "correct", "topic", "type", "explanation" };
    // The first byte may force a separator, as --separator does.
    const char separatore = dimensione > 0 && (dati[0] == ';' || dati[0] == ',' || dati[0] == '\t') ? dati[0] : 0;
    const auto tabella = importa::LeggiCsv(byte, separatore);
    for (const auto& nomi : { std::vector<std::string> {}, colonne }) {
        const auto intera = importa::QuesitiDaTabella(tabella, nomi);
        const auto righe = importa::QuesitiDaCsv(byte, nomi, separatore);
        if (righe.quesiti.size() != intera.quesiti.size() || righe.errori.size() != intera.errori.size()
            || righe.avvisi.size() != intera.avvisi.size() || righe.note.size() != intera.note.size())
            __builtin_trap();
        for (size_t k = 0; k < righe.quesiti.size(); ++k)
            if (righe.quesiti[k].domanda != intera.quesiti[k].domanda
                || righe.quesiti[k].risposte != intera.quesiti[k].risposte
                || righe.quesiti[k].corretta != intera.quesiti[k].corretta
                || righe.quesiti[k].numero != intera.quesiti[k].numero
                || righe.quesiti[k].spiegazione != intera.quesiti[k].spiegazione
                || righe.quesiti[k].riga != intera.quesiti[k].riga)
                __builtin_trap();
        ControllaBancaImportata(intera);
        // The import hands each question to the writer as it is read: the same bank.
        importa::ScrittoreBanca scrittore(0, true);
        const auto letta = importa::QuesitiDaCsv(
            byte, nomi, separatore, [&](importa::QuesitoImportato&& q) { scrittore.Aggiungi(q); });
        if (scrittore.Fine(letta.errori).byte != importa::ScriviBanca(intera, 0, true).byte)
            __builtin_trap();
    }
    return 0;
}
