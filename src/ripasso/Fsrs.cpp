#include "ripasso/Fsrs.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// A replay of years of answers spends most of its time in the model's exp and
// log, five or six per answer, each waiting on the one before. The answers of
// different questions are independent, so they are worked out side by side,
// 32 or 8 to a vector, with an exp and a log of our own that run in vector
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

// The kernels work 32 lanes at a time (four registers with AVX-512), so that
// four independent chains of each exp and log are in flight, and the last few
// answers of a queue 8 at a time. The helpers that take vectors are always
// inlined, so no vector crosses a call and the ABI's note on passing them does
// not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
template <size_t N> struct Corsie;
template <> struct Corsie<32> {
    using D = double __attribute__((vector_size(256)));
    using U = uint64_t __attribute__((vector_size(256)));
    using I = int32_t __attribute__((vector_size(128)));
};
template <> struct Corsie<8> {
    using D = double __attribute__((vector_size(64)));
    using U = uint64_t __attribute__((vector_size(64)));
    using I = int32_t __attribute__((vector_size(32)));
};
constexpr size_t kLarghe = 32, kStrette = 8;

// c[0]·x^(N−1) + c[1]·x^(N−2) + … + c[N−1], by Estrin's scheme: pairs of terms,
// then pairs of pairs with x², x⁴, x⁸. Horner's rule would be one chain of N
// steps, each waiting on the one before; this is four short ones, which keep
// the processor's arithmetic units busy.
template <class V, size_t N> [[gnu::always_inline]] inline V Estrin(const V& x, const std::array<double, N>& c)
{
    // a[k], the coefficient of x^k.
    constexpr size_t kPaia = (N + 1) / 2;
    V q[kPaia];
    for (size_t j = 0; j < kPaia; ++j) {
        const size_t basso = N - 1 - 2 * j; // index of x^(2j) in c
        q[j] = 2 * j + 1 < N ? c[basso] + x * c[basso - 1] : V {} + c[basso];
    }
    V potenza = x * x;
    size_t n = kPaia;
    while (n > 1) {
        const size_t m = (n + 1) / 2;
        for (size_t j = 0; j < m; ++j)
            q[j] = 2 * j + 1 < n ? q[2 * j] + q[2 * j + 1] * potenza : q[2 * j];
        n = m;
        if (n > 1)
            potenza = potenza * potenza;
    }
    return q[0];
}

// 1/13!, 1/12!, …, 1/2!, 1, 1.
constexpr std::array<double, 14> kTaylorExp
    = { 1.0 / 6227020800.0, 1.0 / 479001600.0, 1.0 / 39916800.0, 1.0 / 3628800.0, 1.0 / 362880.0, 1.0 / 40320.0,
          1.0 / 5040.0, 1.0 / 720.0, 1.0 / 120.0, 1.0 / 24.0, 1.0 / 6.0, 0.5, 1.0, 1.0 };
// 2/23, 2/21, …, 2/3: 2 atanh(s) = 2s + s·z·(this in z = s²).
constexpr std::array<double, 11> kSerieAtanh
    = { 2.0 / 23, 2.0 / 21, 2.0 / 19, 2.0 / 17, 2.0 / 15, 2.0 / 13, 2.0 / 11, 2.0 / 9, 2.0 / 7, 2.0 / 5, 2.0 / 3 };

// e^x for |x| < 700 (the model's arguments stay within ±40): x = n·ln2 + r with
// |r| <= ln2/2, e^r by its Taylor series to r^13/13! (the next term is below
// 2^-53 of the sum), 2^n put straight into the exponent bits.
template <size_t N> [[gnu::always_inline]] inline typename Corsie<N>::D Exp(const typename Corsie<N>::D& x)
{
    using Vd = typename Corsie<N>::D;
    using Vu = typename Corsie<N>::U;
    constexpr double kLog2e = 1.4426950408889634;
    constexpr double kLn2Alto = 6.93147180369123816490e-01, kLn2Basso = 1.90821492927058770002e-10;
    constexpr double kArrotonda = 6755399441055744.0; // 1.5 · 2^52: adding it rounds to an integer
    const Vd t = x * kLog2e + kArrotonda;
    const Vd n = t - kArrotonda;
    const Vd r = (x - n * kLn2Alto) - n * kLn2Basso;
    const Vd p = Estrin(r, kTaylorExp);
    // The low bits of t hold n; n + 1023 in the exponent field is 2^n.
    const Vu due = ((Vu)t - 0x4338000000000000ULL + 1023) << 52;
    return p * (Vd)due;
}

// ln x for a positive normal x (the model's are 0.001 to 10^12): x = 2^k · m
// with m in [√½, √2), ln m = 2 atanh(s), s = (m − 1)/(m + 1), |s| <= 0.1716,
// by its series to s^23 (the next term is below 2^-53 of the sum).
template <size_t N> [[gnu::always_inline]] inline typename Corsie<N>::D Log(const typename Corsie<N>::D& x)
{
    using Vd = typename Corsie<N>::D;
    using Vu = typename Corsie<N>::U;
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
    const Vd p = Estrin(z, kSerieAtanh);
    return kd * 6.93147180369123816490e-01 + (kd * 1.90821492927058770002e-10 + (s * (z * p) + 2.0 * s));
}

template <size_t N> [[gnu::always_inline]] inline typename Corsie<N>::D Carica(const double* p)
{
    typename Corsie<N>::D v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <size_t N> [[gnu::always_inline]] inline typename Corsie<N>::D CaricaGiorni(const int32_t* p)
{
    typename Corsie<N>::I v;
    std::memcpy(&v, p, sizeof v);
    return __builtin_convertvector(v, typename Corsie<N>::D);
}

template <class V> [[gnu::always_inline]] inline void Scrivi(double* p, const V& v)
{
    std::memcpy(p, &v, sizeof v);
}

// a < b ? a : b (the smaller) or a < b ? b : a, lane by lane, eight lanes at a
// time: GCC would work the widest vectors one lane at a time. No lambda here:
// a helper that is not always inlined would take vectors across a call, and
// the kernels' clones for each instruction set would not agree on how.
template <bool kMinimo, class V> [[gnu::always_inline]] inline V Estremo(const V& a, const V& b)
{
    using V8 = Corsie<8>::D;
    V r;
    for (size_t k = 0; k < sizeof(V) / sizeof(V8); ++k) {
        V8 x, y;
        std::memcpy(&x, reinterpret_cast<const char*>(&a) + k * sizeof(V8), sizeof(V8));
        std::memcpy(&y, reinterpret_cast<const char*>(&b) + k * sizeof(V8), sizeof(V8));
        const V8 z = kMinimo ? (x < y ? x : y) : (x < y ? y : x);
        std::memcpy(reinterpret_cast<char*>(&r) + k * sizeof(V8), &z, sizeof(V8));
    }
    return r;
}

template <class V> [[gnu::always_inline]] inline V Minimo(const V& a, const V& b)
{
    return Estremo<true>(a, b);
}

template <class V> [[gnu::always_inline]] inline V Massimo(const V& a, const V& b)
{
    return Estremo<false>(a, b);
}

// S kept within its bounds, as Stabilita below.
template <class V> [[gnu::always_inline]] inline V Limita(const V& s)
{
    return Minimo(Massimo(s, V {} + kStabilitaMinima), V {} + kStabilitaMassima);
}

// R(t, S) for t >= 1.
template <size_t N>
[[gnu::always_inline]] inline typename Corsie<N>::D RichiamoV(
    const typename Corsie<N>::D& t, const typename Corsie<N>::D& s)
{
    return Exp<N>(-w[20] * Log<N>(1.0 + kFattore * t / s));
}

// One step of each kernel, over N lanes from `i`; the kernels put the S after in
// place of the S before.

// Right answers t >= 1 days after the previous one.
template <size_t N>
[[gnu::always_inline]] inline void Esatta(double* stab, const double* diff, const int32_t* giorni, size_t i)
{
    using Vd = typename Corsie<N>::D;
    const Vd s = Carica<N>(stab + i), d = Carica<N>(diff + i);
    const Vd r = RichiamoV<N>(CaricaGiorni<N>(giorni + i), s);
    const Vd crescita = kEspW8 * (11.0 - d) * Exp<N>(-w[9] * Log<N>(s)) * (Exp<N>(w[10] * (1.0 - r)) - 1.0);
    Scrivi(stab + i, Limita(s * (1.0 + crescita)));
}

// Wrong answers t >= 1 days after the previous one.
template <size_t N>
[[gnu::always_inline]] inline void Errata(double* stab, const double* diff, const int32_t* giorni, size_t i)
{
    using Vd = typename Corsie<N>::D;
    const Vd s = Carica<N>(stab + i), d = Carica<N>(diff + i);
    const Vd r = RichiamoV<N>(CaricaGiorni<N>(giorni + i), s);
    // D^-w12 · e^(w14·(1 − R)) as one exp.
    const Vd fattore = Exp<N>(w[14] * (1.0 - r) - w[12] * Log<N>(d));
    const Vd dopo = w[11] * fattore * (Exp<N>(w[13] * Log<N>(s + 1.0)) - 1.0);
    Scrivi(stab + i, Limita(Minimo(dopo, s / kTettoLapsus)));
}

// Answers on the same day as the previous one: S · S^-w19 · the answer's factor;
// `pavimento` 1 keeps S from falling (a right answer), 0 lets it.
template <size_t N> [[gnu::always_inline]] inline void Stesso(double* stab, double fattore, double pavimento, size_t i)
{
    using Vd = typename Corsie<N>::D;
    const Vd s = Carica<N>(stab + i);
    Scrivi(stab + i, Limita(Massimo(s * fattore * Exp<N>(-w[19] * Log<N>(s)), s * pavimento)));
}

// Every kernel runs over arrays whose length is a multiple of kStrette.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define TESSALIO_CLONI [[gnu::target_clones("default", "arch=x86-64-v3", "arch=x86-64-v4")]]
#else
#define TESSALIO_CLONI
#endif

// Right and wrong answers a day or more apart, right and wrong on the same day
// (with the answer's factor, and a floor of 1 for a right one, 0 for a wrong one).
enum class Tipo { Esatte, Errate, StessoGiorno };

template <Tipo kTipo, size_t N>
[[gnu::always_inline]] inline void Passo(double* stab, const double* diff, const int32_t* giorni, size_t i)
{
    if constexpr (kTipo == Tipo::Esatte)
        Esatta<N>(stab, diff, giorni, i);
    else if constexpr (kTipo == Tipo::Errate)
        Errata<N>(stab, diff, giorni, i);
    else
        Stesso<N>(stab, diff[0], diff[1], i);
}

// Wide steps while they fit, then narrow ones.
template <Tipo kTipo>
[[gnu::always_inline]] inline void Percorri(double* stab, const double* diff, const int32_t* giorni, size_t n)
{
    size_t i = 0;
    for (; i + kLarghe <= n; i += kLarghe)
        Passo<kTipo, kLarghe>(stab, diff, giorni, i);
    for (; i < n; i += kStrette)
        Passo<kTipo, kStrette>(stab, diff, giorni, i);
}

// One queue: for answers on the same day, `diff` holds the factor and the floor.
TESSALIO_CLONI void Coda(Tipo tipo, double* stab, const double* diff, const int32_t* giorni, size_t n)
{
    switch (tipo) {
    case Tipo::Esatte:
        Percorri<Tipo::Esatte>(stab, diff, giorni, n);
        break;
    case Tipo::Errate:
        Percorri<Tipo::Errate>(stab, diff, giorni, n);
        break;
    case Tipo::StessoGiorno:
        Percorri<Tipo::StessoGiorno>(stab, diff, giorni, n);
        break;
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

void Blocco::Lavora(Fila* code)
{
    for (size_t tipo = 0; tipo < 4; ++tipo) {
        Fila& c = code[tipo];
        if (c.n == 0)
            continue;
        // Lanes past the end work on harmless values.
        const size_t pieno = (c.n + kStrette - 1) / kStrette * kStrette;
        for (size_t j = c.n; j < pieno; ++j) {
            c.stabilita[j] = 1.0;
            c.difficolta[j] = 5.0;
            c.giorni[j] = 1;
        }
        // Right, wrong; right, wrong on the same day.
        const double stessoGiorno[2] = { tipo == 2 ? kStessoGiornoEsatta : kStessoGiornoErrata, tipo == 2 ? 1.0 : 0.0 };
        if (tipo < 2)
            Coda(tipo == 0 ? Tipo::Esatte : Tipo::Errate, c.stabilita, c.difficolta, c.giorni, pieno);
        else
            Coda(Tipo::StessoGiorno, c.stabilita, stessoGiorno, c.giorni, pieno);
    }
}

Memoria Dopo(const Memoria& prima, int32_t giorni, bool esatta)
{
    // A block is some 100 KB: one per thread, emptied by every Calcola.
    thread_local Blocco blocco;
    blocco.Aggiungi(0, prima, giorni, esatta, 0);
    Memoria dopo { 0, DifficoltaDopo(prima.difficolta, esatta) };
    blocco.Calcola([](int32_t) { return 0.0; }, [&](int32_t, double s) { dopo.stabilita = s; });
    return dopo;
}

} // namespace fsrs
