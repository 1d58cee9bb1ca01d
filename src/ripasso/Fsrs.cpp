#include "ripasso/Fsrs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// A replay of years of answers spends most of its time in the model's exp and
// log, five or six per answer, each waiting on the one before. The answers of
// different questions are independent, so they are worked out side by side,
// eight to a vector, with an exp and a log of our own that run in vector
// registers. They agree with the C library's to about one unit in the last
// place over the ranges the model reaches (see Exp and Log). This file is built
// without contraction into fused multiply-adds, so every instruction set the
// kernels are cloned for gives the same bits.
namespace fsrs {
namespace {

const auto& w = kPesi;

// The factor F that makes R(S, S) = 0.9.
const double kFattore = std::pow(0.9, -1.0 / w[20]) - 1.0;
const double kEspW8 = std::exp(w[8]);
const double kTettoLapsus = std::exp(w[17] * w[18]); // a lapse never leaves S above S / this
const double kD0Facile = w[4] - std::exp(w[5] * 3.0) + 1.0;
// The same-day factor e^(w17·(G − 3 + w18)) of a right and of a wrong answer.
const double kStessoGiornoEsatta = std::exp(w[17] * w[18]);
const double kStessoGiornoErrata = std::exp(w[17] * (-2.0 + w[18]));
// D after an answer: a wrong one adds kPasso·(10 − D), then D is drawn towards D0(4).
const double kPasso = w[6] * 2.0 / 9.0;
const double kVerso = w[7] * kD0Facile, kResto = 1.0 - w[7];

// Eight lanes: one register with AVX-512, two or four on older processors. The
// helpers that take them are always inlined, so no vector crosses a call and
// the ABI's note on passing them does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
using Vd = double __attribute__((vector_size(64)));
using Vu = uint64_t __attribute__((vector_size(64)));
constexpr size_t kCorsie = 8;

// c[0]·x^(N−1) + c[1]·x^(N−2) + … + c[N−1], by Horner's rule.
template <size_t N> [[gnu::always_inline]] inline Vd Horner(Vd x, const std::array<double, N>& c)
{
    Vd p = x * c[0] + c[1];
    for (size_t k = 2; k < N; ++k)
        p = p * x + c[k];
    return p;
}

// 1/13!, 1/12!, …, 1/2!, 1, 1.
constexpr std::array<double, 14> kTaylorExp = { 1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0,
    1.0 / 3628800.0, 1.0 / 362880.0, 1.0 / 40320.0, 1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0, 1.0 / 24.0, 1.0 / 6.0, 0.5,
    1.0, 1.0 };
// 2/23, 2/21, …, 2/3: 2 atanh(s) = 2s + s·z·(this in z = s²).
constexpr std::array<double, 11> kSerieAtanh = { 2.0 / 23, 2.0 / 21, 2.0 / 19, 2.0 / 17, 2.0 / 15, 2.0 / 13, 2.0 / 11,
    2.0 / 9, 2.0 / 7, 2.0 / 5, 2.0 / 3 };

// e^x for |x| < 700 (the model's arguments stay within ±40): x = n·ln2 + r with
// |r| <= ln2/2, e^r by its Taylor series to r^13/13! (the next term is below
// 2^-53 of the sum), 2^n put straight into the exponent bits.
[[gnu::always_inline]] inline Vd Exp(Vd x)
{
    constexpr double kLog2e = 1.4426950408889634;
    constexpr double kLn2Alto = 6.93147180369123816490e-01, kLn2Basso = 1.90821492927058770002e-10;
    constexpr double kArrotonda = 6755399441055744.0; // 1.5 · 2^52: adding it rounds to an integer
    const Vd t = x * kLog2e + kArrotonda;
    const Vd n = t - kArrotonda;
    const Vd r = (x - n * kLn2Alto) - n * kLn2Basso;
    const Vd p = Horner(r, kTaylorExp);
    // The low bits of t hold n; n + 1023 in the exponent field is 2^n.
    const Vu due = ((Vu)t - 0x4338000000000000ULL + 1023) << 52;
    return p * (Vd)due;
}

// ln x for a positive normal x (the model's are 0.001 to 10^12): x = 2^k · m
// with m in [√½, √2), ln m = 2 atanh(s), s = (m − 1)/(m + 1), |s| <= 0.1716,
// by its series to s^23 (the next term is below 2^-53 of the sum).
[[gnu::always_inline]] inline Vd Log(Vd x)
{
    constexpr uint64_t kUno = 0x3ff0000000000000ULL; // the bits of 1.0
    constexpr uint64_t kRadiceMezzo = 0x3fe6a09e667f3bcdULL; // of √½
    const Vu b = (Vu)x;
    const Vu k = (b - kRadiceMezzo + kUno) >> 52; // k + 1023
    const Vu mantissa = b - (k << 52) + kUno;
    const Vd m = (Vd)mantissa;
    const Vu kBit = k | 0x4330000000000000ULL; // 2^52 + k + 1023
    const Vd kd = (Vd)kBit - (4503599627370496.0 + 1023.0);
    const Vd f = m - 1.0;
    const Vd s = f / (f + 2.0);
    const Vd z = s * s;
    const Vd p = Horner(z, kSerieAtanh);
    return kd * 6.93147180369123816490e-01 + (kd * 1.90821492927058770002e-10 + (s * (z * p) + 2.0 * s));
}

[[gnu::always_inline]] inline Vd Carica(const double* p)
{
    Vd v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Scrivi(double* p, Vd v)
{
    std::memcpy(p, &v, sizeof v);
}

[[gnu::always_inline]] inline Vd Minimo(Vd a, Vd b)
{
    return a < b ? a : b;
}

// Every kernel runs over arrays whose length is a multiple of kCorsie.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TESSALIO_CLONI [[gnu::target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")]]
#else
#define TESSALIO_CLONI
#endif

// R(t, S) for t >= 1.
[[gnu::always_inline]] inline Vd RichiamoV(Vd t, Vd s)
{
    return Exp(-w[20] * Log(1.0 + kFattore * t / s));
}

// A right answer t >= 1 days after the previous one.
TESSALIO_CLONI void Esatte(const double* stab, const double* diff, const double* giorni, double* nuove, size_t n)
{
    for (size_t i = 0; i < n; i += kCorsie) {
        const Vd s = Carica(stab + i), d = Carica(diff + i);
        const Vd r = RichiamoV(Carica(giorni + i), s);
        const Vd crescita = kEspW8 * (11.0 - d) * Exp(-w[9] * Log(s)) * (Exp(w[10] * (1.0 - r)) - 1.0);
        Scrivi(nuove + i, s * (1.0 + crescita));
    }
}

// A wrong answer t >= 1 days after the previous one.
TESSALIO_CLONI void Errate(const double* stab, const double* diff, const double* giorni, double* nuove, size_t n)
{
    for (size_t i = 0; i < n; i += kCorsie) {
        const Vd s = Carica(stab + i), d = Carica(diff + i);
        const Vd r = RichiamoV(Carica(giorni + i), s);
        // D^-w12 · e^(w14·(1 − R)) as one exp.
        const Vd fattore = Exp(w[14] * (1.0 - r) - w[12] * Log(d));
        const Vd dopo = w[11] * fattore * (Exp(w[13] * Log(s + 1.0)) - 1.0);
        Scrivi(nuove + i, Minimo(dopo, s / kTettoLapsus));
    }
}

// Any answer on the same day as the previous one: S · S^-w19 · the answer's factor.
TESSALIO_CLONI void StessoGiorno(const double* stab, const double* fattori, double* nuove, size_t n)
{
    for (size_t i = 0; i < n; i += kCorsie) {
        const Vd s = Carica(stab + i);
        Scrivi(nuove + i, s * Carica(fattori + i) * Exp(-w[19] * Log(s)));
    }
}

double Stabilita(double s)
{
    return std::min(std::max(s, kStabilitaMinima), kStabilitaMassima);
}

double Difficolta(double d)
{
    return std::min(std::max(d, 1.0), 10.0);
}

int Voto(bool esatta)
{
    return esatta ? 3 : 1;
}

// D after a later answer: it depends on neither S nor the days between.
double DifficoltaDopo(double difficolta, bool esatta)
{
    // Linear damping: the nearer D is to 10, the less a wrong answer adds
    // (a right one, rating 3, adds nothing before the pull towards D0(4)).
    // Right and wrong answers come in no order a branch could guess.
    const double d1 = difficolta + (esatta ? 0.0 : kPasso) * (10.0 - difficolta);
    return Difficolta(kVerso + kResto * d1);
}

} // namespace

double Richiamo(double giorni, double stabilita)
{
    return std::pow(1.0 + kFattore * giorni / stabilita, -w[20]);
}

double Intervallo(double stabilita, double ritenzione)
{
    return stabilita / kFattore * (std::pow(ritenzione, -1.0 / w[20]) - 1.0);
}

double DifficoltaIniziale(int voto)
{
    return voto == 4 ? kD0Facile : w[4] - std::exp(w[5] * (voto - 1)) + 1.0;
}

Memoria Prima(bool esatta)
{
    const int g = Voto(esatta);
    return { Stabilita(w[static_cast<size_t>(g - 1)]), Difficolta(DifficoltaIniziale(g)) };
}


void Blocco::Calcola(Memoria* dopo)
{
    // Each kind of answer has its own arithmetic: right and wrong answers a day
    // or more apart, and answers on the same day. The answers are sorted into
    // the three without a branch (right and wrong come in no order a branch
    // could guess), their numbers gathered, worked out, and put back.
    constexpr size_t kPosti = kCapienza + kCorsie;
    alignas(64) double stabilita[kPosti], secondo[kPosti], giorni[kPosti], nuove[kPosti];
    // Indices as int32_t: a store through a byte may alias anything and would
    // keep the loops from running in registers.
    int32_t passo[kPosti], tipi[kCapienza];
    const size_t n = n_;
    for (size_t i = 0; i < n; ++i) {
        const int32_t stessoGiorno = giorni_[i] <= 0;
        tipi[i] = 2 * stessoGiorno + (1 - stessoGiorno) * !esatta_[i];
    }
    for (int32_t tipo = 0; tipo < 3; ++tipo) {
        size_t m = 0;
        for (size_t i = 0; i < n; ++i) {
            passo[m] = static_cast<int32_t>(i);
            m += tipi[i] == tipo;
        }
        if (m == 0)
            continue;
        for (size_t j = 0; j < m; ++j) {
            const auto i = static_cast<size_t>(passo[j]);
            stabilita[j] = prima_[i].stabilita;
            // The same day needs no D: the answer's factor takes its place.
            secondo[j] = tipo == 2 ? (esatta_[i] ? kStessoGiornoEsatta : kStessoGiornoErrata) : prima_[i].difficolta;
            giorni[j] = giorni_[i];
        }
        // Lanes past the end work on harmless values.
        const size_t pieno = (m + kCorsie - 1) / kCorsie * kCorsie;
        for (size_t j = m; j < pieno; ++j) {
            stabilita[j] = 1.0;
            secondo[j] = 5.0;
            giorni[j] = 1.0;
        }
        if (tipo == 0)
            Esatte(stabilita, secondo, giorni, nuove, pieno);
        else if (tipo == 1)
            Errate(stabilita, secondo, giorni, nuove, pieno);
        else
            StessoGiorno(stabilita, secondo, nuove, pieno);
        for (size_t j = 0; j < m; ++j) {
            const auto i = static_cast<size_t>(passo[j]);
            // A right answer on the same day never lowers S.
            const double s = tipo == 2 && esatta_[i] ? std::max(nuove[j], stabilita[j]) : nuove[j];
            dopo[i].stabilita = Stabilita(s);
        }
    }
    for (size_t i = 0; i < n; ++i)
        dopo[i].difficolta = DifficoltaDopo(prima_[i].difficolta, esatta_[i]);
    n_ = 0;
}

Memoria Dopo(const Memoria& prima, int32_t giorni, bool esatta)
{
    Blocco blocco;
    blocco.Aggiungi(prima, giorni, esatta);
    Memoria dopo;
    blocco.Calcola(&dopo);
    return dopo;
}

} // namespace fsrs
