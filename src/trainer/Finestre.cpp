/*
 * Keeps the two installed openers; each Mostra function runs its opener if one is set, and a later
 * Imposta call replaces the earlier one.
 */
#include "trainer/Finestre.h"

namespace finestre {
namespace {

std::function<void()> gImpostazioni;
std::function<void()> gQuiz;

} // namespace

void ImpostaMostraImpostazioni(std::function<void()> apri) { gImpostazioni = std::move(apri); }
void ImpostaMostraQuiz(std::function<void()> apri) { gQuiz = std::move(apri); }

void MostraImpostazioni()
{
    if (gImpostazioni)
        gImpostazioni();
}

void MostraQuiz()
{
    if (gQuiz)
        gQuiz();
}

} // namespace finestre
