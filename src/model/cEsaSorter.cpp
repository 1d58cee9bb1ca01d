#include "model/cEsaSorter.h"

#include "model/cQuesito.h"
#include "model/cSetEsame.h"

Esito cEsaSorter::GetOrder(const cQuesito& quesito, std::string& chiave)
{
    if (!SetEsame)
        return Esito::Fallito("nessun insieme di quesiti d'esame indicato");
    // The topic is looked at only when the set asks for one, so a question
    // without topic still takes part in an any-topic set.
    if (SetEsame->IDArgomento != 0) {
        if (!quesito.Argomento)
            return Esito::Fallito("il quesito " + std::to_string(quesito.Codice) + " non ha un argomento");
        if (quesito.Argomento->Codice != SetEsame->IDArgomento) {
            chiave = kSalta;
            return Esito::Ok();
        }
    }
    if (SetEsame->Difficolta != 0 && SetEsame->Difficolta != quesito.Difficolta) {
        chiave = kSalta;
        return Esito::Ok();
    }
    // The same key for every question of the set: the random key alone orders them.
    chiave = "00000010000001";
    return Esito::Ok();
}
