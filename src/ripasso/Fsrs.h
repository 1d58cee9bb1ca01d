#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

namespace detail {
inline const double kD0Facile = kPesi[4] - std::exp(kPesi[5] * 3.0) + 1.0;
// D after an answer: a wrong one adds kPasso·(10 − D), then D is drawn towards D0(4).
// By whether the answer is right: a table, not a branch a processor would guess.
inline const double kPasso[2] = { kPesi[6] * 2.0 / 9.0, 0.0 };
inline const double kVerso = kPesi[7] * kD0Facile, kResto = 1.0 - kPesi[7];
} // namespace detail

// D after a later answer: it depends on neither S nor the days between, so a
// replay moves it at once and leaves only S to the block below. A file that
// calls it is built with -ffp-contract=off, as Fsrs.cpp is: a fused
// multiply-add here would give other bits than a build without one.
inline double DifficoltaDopo(double difficolta, bool esatta)
{
    // Linear damping: the nearer D is to 10, the less a wrong answer adds (a
    // right one, rating 3, adds nothing before the pull towards D0(4)).
    const double d1 = difficolta + detail::kPasso[esatta] * (10.0 - difficolta);
    // Kept within 1 to 10 as std::max and std::min would, in a form that needs no
    // branch: D sits at 1 for every question answered right again and again.
    const double d = detail::kVerso + detail::kResto * d1;
#if defined(__SSE2__)
    // maxsd and minsd give what the comparisons below give, NaN included.
    return _mm_cvtsd_f64(_mm_min_sd(_mm_max_sd(_mm_set_sd(d), _mm_set_sd(1.0)), _mm_set_sd(10.0)));
#else
    const double almeno = d > 1.0 ? d : 1.0;
    return almeno < 10.0 ? almeno : 10.0;
#endif
}

// Later answers of different questions, worked out side by side: the S after
// each, the same to the last bit as Dopo gives it. A replay gathers the answers
// of a few hundred questions, then computes them together. Each answer goes
// straight into the queue of its kind (right or wrong, a day or more after the
// one before or on the same day), whose arithmetic then runs over it in vectors
// with nothing to sort. A question may come back once while its answer waits:
// its second answer goes into a second generation of queues, worked out after
// the first, with the S the first gave it.
class Blocco {
public:
    static constexpr size_t kCapienza = 512; // answers in a queue
    static constexpr size_t kGenerazioni = 2;

    Blocco()
        : code_(kGenerazioni * 4)
    {
    }

    // An answer whose question has none waiting (generation 0), or one in
    // generation 0 (generation 1: `prima.stabilita` is not read, Calcola asks
    // for the S the earlier answer left). `giorni` as for Dopo; `chi` names the
    // question to Calcola. Not when Pieno(). Returns Pieno() after it: the
    // block must then be emptied before the next answer.
    bool Aggiungi(size_t generazione, const Memoria& prima, int32_t giorni, bool esatta, int32_t chi)
    {
        // The kind by arithmetic: right and wrong come in no order a branch could guess.
        Fila& c = code_[generazione * 4 + static_cast<size_t>(giorni <= 0) * 2 + !esatta];
        const size_t j = c.n;
        c.stabilita[j] = prima.stabilita;
        c.difficolta[j] = prima.difficolta;
        c.giorni[j] = giorni;
        c.chi[j] = chi;
        c.n = j + 1;
        return j + 1 == kCapienza;
    }
    size_t Passi() const
    {
        size_t n = 0;
        for (const Fila& c : code_)
            n += c.n;
        return n;
    }
    // A queue is full.
    bool Pieno() const
    {
        for (const Fila& c : code_)
            if (c.n == kCapienza)
                return true;
        return false;
    }
    // Works out every answer added, generation by generation: leggi(chi) gives
    // the S before of an answer of generation 1, dai(chi, S after) takes each
    // result. Empties the block.
    template <class Leggi, class Dai> void Calcola(Leggi&& leggi, Dai&& dai)
    {
        for (size_t g = 0; g < kGenerazioni; ++g) {
            Fila* code = &code_[g * 4];
            if (g > 0)
                for (size_t k = 0; k < 4; ++k)
                    for (size_t j = 0; j < code[k].n; ++j)
                        code[k].stabilita[j] = leggi(code[k].chi[j]);
            Lavora(code);
            for (size_t k = 0; k < 4; ++k) {
                for (size_t j = 0; j < code[k].n; ++j)
                    dai(code[k].chi[j], code[k].stabilita[j]);
                code[k].n = 0;
            }
        }
    }

private:
    static constexpr size_t kCorsie = 8; // a queue is worked in whole vectors of eight
    struct Fila {
        alignas(64) double stabilita[kCapienza + kCorsie]; // S before, then S after
        alignas(64) double difficolta[kCapienza + kCorsie];
        alignas(64) int32_t giorni[kCapienza + kCorsie];
        int32_t chi[kCapienza];
        size_t n = 0;
    };
    // Puts the S after in place of the S before in the four queues of a
    // generation: right, wrong; right, wrong on the same day.
    static void Lavora(Fila* code);

    std::vector<Fila> code_;
};

} // namespace fsrs
