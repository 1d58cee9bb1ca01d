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
// The same-day factor e^(w17·(G − 3 + w18)) of a right and of a wrong answer.
const double kStessoGiornoEsatta = std::exp(w[17] * w[18]);
const double kStessoGiornoErrata = std::exp(w[17] * (-2.0 + w[18]));

// Eight lanes: one register with AVX-512, two or four on older processors. The
// helpers that take them are always inlined, so no vector crosses a call and
// the ABI's note on passing them does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
using Vd = double __attribute__((vector_size(256)));
using Vu = uint64_t __attribute__((vector_size(256)));
using Vi = int32_t __attribute__((vector_size(128)));
constexpr size_t kCorsie = 32;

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

[[gnu::always_inline]] inline Vd CaricaGiorni(const int32_t* p)
{
    Vi v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_convertvector(v, Vd);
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

[[gnu::always_inline]] inline Vd Massimo(Vd a, Vd b)
{
    return a < b ? b : a;
}

// S kept within its bounds, as Stabilita below.
[[gnu::always_inline]] inline Vd Limita(Vd s)
{
    return Minimo(Massimo(s, Vd {} + kStabilitaMinima), Vd {} + kStabilitaMassima);
}

// The kernels put the S after in place of the S before.

// Right answers t >= 1 days after the previous one.
TESSALIO_CLONI void Esatte(double* stab, const double* diff, const int32_t* giorni, size_t n)
{
    for (size_t i = 0; i < n; i += kCorsie) {
        const Vd s = Carica(stab + i), d = Carica(diff + i);
        const Vd r = RichiamoV(CaricaGiorni(giorni + i), s);
        const Vd crescita = kEspW8 * (11.0 - d) * Exp(-w[9] * Log(s)) * (Exp(w[10] * (1.0 - r)) - 1.0);
        Scrivi(stab + i, Limita(s * (1.0 + crescita)));
    }
}

// Wrong answers t >= 1 days after the previous one.
TESSALIO_CLONI void Errate(double* stab, const double* diff, const int32_t* giorni, size_t n)
{
    for (size_t i = 0; i < n; i += kCorsie) {
        const Vd s = Carica(stab + i), d = Carica(diff + i);
        const Vd r = RichiamoV(CaricaGiorni(giorni + i), s);
        // D^-w12 · e^(w14·(1 − R)) as one exp.
        const Vd fattore = Exp(w[14] * (1.0 - r) - w[12] * Log(d));
        const Vd dopo = w[11] * fattore * (Exp(w[13] * Log(s + 1.0)) - 1.0);
        Scrivi(stab + i, Limita(Minimo(dopo, s / kTettoLapsus)));
    }
}

// Answers on the same day as the previous one: S · S^-w19 · the answer's factor;
// `pavimento` 1 keeps S from falling (a right answer), 0 lets it.
TESSALIO_CLONI void StessoGiorno(double* stab, double fattore, double pavimento, size_t n)
{
    for (size_t i = 0; i < n; i += kCorsie) {
        const Vd s = Carica(stab + i);
        Scrivi(stab + i, Limita(Massimo(s * fattore * Exp(-w[19] * Log(s)), s * pavimento)));
    }
}

double Stabilita(double s)
{
    return std::min(std::max(s, kStabilitaMinima), kStabilitaMassima);
}

int Voto(bool esatta)
{
    return esatta ? 3 : 1;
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
    return voto == 4 ? detail::kD0Facile : w[4] - std::exp(w[5] * (voto - 1)) + 1.0;
}

Memoria Prima(bool esatta)
{
    const int g = Voto(esatta);
    return { Stabilita(w[static_cast<size_t>(g - 1)]), std::min(std::max(DifficoltaIniziale(g), 1.0), 10.0) };
}

void Blocco::Lavora(Coda* code)
{
    for (size_t tipo = 0; tipo < 4; ++tipo) {
        Coda& c = code[tipo];
        if (c.n == 0)
            continue;
        // Lanes past the end work on harmless values.
        const size_t pieno = (c.n + kCorsie - 1) / kCorsie * kCorsie;
        for (size_t j = c.n; j < pieno; ++j) {
            c.stabilita[j] = 1.0;
            c.difficolta[j] = 5.0;
            c.giorni[j] = 1;
        }
        switch (tipo) {
        case 0:
            Esatte(c.stabilita, c.difficolta, c.giorni, pieno);
            break;
        case 1:
            Errate(c.stabilita, c.difficolta, c.giorni, pieno);
            break;
        case 2:
            StessoGiorno(c.stabilita, kStessoGiornoEsatta, 1.0, pieno);
            break;
        default:
            StessoGiorno(c.stabilita, kStessoGiornoErrata, 0.0, pieno);
            break;
        }
    }
}

Memoria Dopo(const Memoria& prima, int32_t giorni, bool esatta)
{
    Blocco blocco;
    blocco.Aggiungi(0, prima, giorni, esatta, 0);
    Memoria dopo { 0, DifficoltaDopo(prima.difficolta, esatta) };
    blocco.Calcola([](int32_t) { return 0.0; }, [&](int32_t, double s) { dopo.stabilita = s; });
    return dopo;
}

} // namespace fsrs
