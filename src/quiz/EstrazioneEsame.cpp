/*
 * Draws an exam from a bank of questions and counts what a set could draw. For each set in turn,
 * GetRandomized orders the bank's non-annulled questions using a cEsaSorter pointed at that set.
 * Up to NumeroDomande questions not yet taken are added from that order. The gathered questions
 * are then shuffled once more.
 */
#include "quiz/EstrazioneEsame.h"

#include "model/cArgomento.h"
#include "model/cEsaSorter.h"

#include <algorithm>

namespace {

constexpr int32_t kAnnullata = 9;

// A set with IDArgomento 0 accepts any topic and one with Difficolta 0 any difficulty; difficulty
// 9 is never accepted.
bool Prende(const cSetEsame& insieme, const cQuesito& q)
{
    if (q.Difficolta == kAnnullata)
        return false;
    if (insieme.IDArgomento != 0 && (!q.Argomento || q.Argomento->Codice != insieme.IDArgomento))
        return false;
    return insieme.Difficolta == 0 || insieme.Difficolta == q.Difficolta;
}

} // namespace

std::shared_ptr<cQuesiti> EstraiProvaEsame(const cQuesiti& banca, const std::vector<cSetEsame>& insiemi)
{
    const auto ponibili = banca.EliminaQuesitiAnnullati();
    cQuesiti accumulo;
    for (const auto& insieme : insiemi) {
        cEsaSorter sorter;
        sorter.SetEsame = &insieme;
        const auto estratti = ponibili->GetRandomized(&sorter);
        int32_t presi = 0;
        for (const auto& q : *estratti) {
            if (presi >= insieme.NumeroDomande)
                break;
            if (accumulo.AddObject(q)) // one an earlier set took leaves this set's place free
                ++presi;
        }
    }
    return accumulo.GetRandomized(nullptr);
}

int32_t QuesitiDaPorre(const cQuesiti& banca, const cSetEsame& insieme)
{
    return static_cast<int32_t>(
        std::count_if(banca.begin(), banca.end(), [&](const auto& q) { return q && Prende(insieme, *q); }));
}
