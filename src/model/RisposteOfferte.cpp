/*
 * The bank's limit (kRisposteSenzaNumero when NR: is below 1, never above kMaxRisposte) caps the
 * question's own count, or stands alone without one.
 */
#include "model/RisposteOfferte.h"

#include "model/cDocumento.h"

#include <algorithm>

int32_t RisposteOfferte(const cQuesito& quesito, int32_t numRisposte)
{
    const int32_t limite
        = numRisposte < 1 ? cDocumento::kRisposteSenzaNumero : std::min<int32_t>(numRisposte, cQuesito::kMaxRisposte);
    return quesito.NumeroRisposte() >= 1 ? std::min(quesito.NumeroRisposte(), limite) : limite;
}
