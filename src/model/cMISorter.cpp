#include "model/cMISorter.h"

#include "model/cQuesito.h"
#include "stats/cRecordBase.h"

#include <algorithm>
#include <cstdio>

namespace {

// Keys are compared as text, so each number must keep its seven digits: a
// damaged statistics file (negative or huge counters) is held inside the range
// instead of producing a key that sorts out of place.
int32_t Sette(int64_t valore)
{
    return static_cast<int32_t>(std::clamp<int64_t>(valore, 0, 9999999));
}

} // namespace

Esito cMISorter::GetOrder(const cQuesito& quesito, std::string& chiave)
{
    // Without a store every counter counts as 0.
    const cRecordSpec record = RecordBase ? RecordBase->ReadRecord(quesito.Codice) : cRecordSpec {};
    const bool marcata = record.bnUltimoEsito == cRecordSpec::kMarcata;

    int64_t primaria = 0;
    int64_t secondaria = 0;
    bool salta = false;
    if (SoloErrate) {
        salta = !marcata;
        primaria = 500000 - int64_t(record.nSbagliate);
        secondaria = record.nVisualizzate;
    } else if (PrimaErrate) {
        primaria = marcata ? 500000 - int64_t(record.nSbagliate) : 1000000;
        secondaria = record.nVisualizzate;
    } else {
        primaria = record.nVisualizzate;
        secondaria = 0;
    }
    if (quesito.Difficolta == 9)
        salta = true;

    if (salta) {
        chiave = kSalta;
        return Esito::Ok();
    }
    char testo[16];
    std::snprintf(testo, sizeof testo, "%07d%07d", Sette(primaria), Sette(secondaria));
    chiave = testo;
    return Esito::Ok();
}
