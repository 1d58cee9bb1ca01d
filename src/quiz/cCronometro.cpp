#include "quiz/cCronometro.h"

namespace {

std::string DueCifre(int32_t valore)
{
    const int64_t v = valore;
    const uint64_t assoluto = static_cast<uint64_t>(v < 0 ? -v : v);
    std::string cifre = std::to_string(assoluto);
    if (cifre.size() < 2)
        cifre.insert(0, 1, '0');
    return v < 0 ? "-" + cifre : cifre;
}

} // namespace

void cCronometro::Imposta(int32_t ore, int32_t minuti)
{
    ore_ = ore;
    minuti_ = minuti;
    secondi_ = 0;
    trascorsi_ = 0;
}

bool cCronometro::Scatta()
{
    ++trascorsi_;
    // Decrementing only positive values gives the same result as going below
    // zero and back, and cannot overflow on a huge negative limit.
    if (secondi_ <= 0) {
        secondi_ = 59;
        if (minuti_ <= 0) {
            minuti_ = 59;
            ore_ = ore_ <= 0 ? 0 : ore_ - 1;
        } else {
            --minuti_;
        }
    } else {
        --secondi_;
    }
    return Scaduto();
}

std::string cCronometro::Testo() const
{
    return DueCifre(ore_) + ":" + DueCifre(minuti_) + ":" + DueCifre(secondi_);
}
