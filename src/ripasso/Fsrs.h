#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The memory model behind the spaced review: FSRS-6 with its published default
// weights, fitted on hundreds of millions of flashcard reviews. A question's
// memory is its stability S (the days until the chance of recalling it falls to
// 90%) and its difficulty D (1 to 10). A right answer counts as rating 3
// ("Good"), a wrong one as rating 1 ("Again"); the model has no other ratings here.
namespace fsrs {

inline constexpr std::array<double, 21> kPesi = { 0.212, 1.2931, 2.3065, 8.2956, 6.4133, 0.8334, 3.0194, 0.001,
    1.8722, 0.1666, 0.796, 1.4835, 0.0614, 0.2629, 1.6483, 0.6014, 1.8729, 0.5425, 0.0912, 0.0658, 0.1542 };

inline constexpr double kStabilitaMinima = 0.001;
inline constexpr double kStabilitaMassima = 36500;

struct Memoria {
    double stabilita = 0;
    double difficolta = 0;
};

// The chance of recall `giorni` days after the last answer (R(t, S)).
double Richiamo(double giorni, double stabilita);
// The days after the last answer at which recall falls to `ritenzione` (I(S, r)).
double Intervallo(double stabilita, double ritenzione);
// D0(G), not kept within 1 to 10: the difficulty update draws towards D0(4),
// which lies below 1.
double DifficoltaIniziale(int voto);
// After the first answer.
Memoria Prima(bool esatta);
// After a later answer, `giorni` whole calendar days after the one before (0: the same day).
Memoria Dopo(const Memoria& prima, int32_t giorni, bool esatta);

// Later answers of different questions, worked out side by side: the memory
// after each, the same to the last bit as Dopo gives it. A replay gathers the
// answers of a hundred-odd questions, then computes them together.
class Blocco {
public:
    static constexpr size_t kCapienza = 128;

    // The memory before the answer; `giorni` as for Dopo. Not when Pieno().
    void Aggiungi(const Memoria& prima, int32_t giorni, bool esatta)
    {
        prima_[n_] = prima;
        giorni_[n_] = giorni;
        esatta_[n_] = esatta;
        ++n_;
    }
    size_t Passi() const { return n_; }
    bool Pieno() const { return n_ == kCapienza; }
    // Writes the memory after the i-th answer added to dopo[i], and empties the block.
    void Calcola(Memoria* dopo);

private:
    Memoria prima_[kCapienza];
    int32_t giorni_[kCapienza];
    bool esatta_[kCapienza];
    size_t n_ = 0;
};

} // namespace fsrs
