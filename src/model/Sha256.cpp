/*
 * Computes SHA-256 over data fed in pieces. Aggiungi gathers bytes into a 64-byte buffer and hands
 * each full block to Blocco, which mixes it into the eight-word state. Fine pads the last block
 * with the message length and turns the state into the 32-byte digest. Any number of Aggiungi
 * calls must come before the single call to Fine. Esadecimale does both for one string.
 */
#include "model/Sha256.h"

#include <algorithm>

namespace {

// The 64 round constants of SHA-256, one added in each round of Blocco.
constexpr std::array<uint32_t, 64> kCostanti = {
    0x428a2f98,
    0x71374491,
    0xb5c0fbcf,
    0xe9b5dba5,
    0x3956c25b,
    0x59f111f1,
    0x923f82a4,
    0xab1c5ed5,
    0xd807aa98,
    0x12835b01,
    0x243185be,
    0x550c7dc3,
    0x72be5d74,
    0x80deb1fe,
    0x9bdc06a7,
    0xc19bf174,
    0xe49b69c1,
    0xefbe4786,
    0x0fc19dc6,
    0x240ca1cc,
    0x2de92c6f,
    0x4a7484aa,
    0x5cb0a9dc,
    0x76f988da,
    0x983e5152,
    0xa831c66d,
    0xb00327c8,
    0xbf597fc7,
    0xc6e00bf3,
    0xd5a79147,
    0x06ca6351,
    0x14292967,
    0x27b70a85,
    0x2e1b2138,
    0x4d2c6dfc,
    0x53380d13,
    0x650a7354,
    0x766a0abb,
    0x81c2c92e,
    0x92722c85,
    0xa2bfe8a1,
    0xa81a664b,
    0xc24b8b70,
    0xc76c51a3,
    0xd192e819,
    0xd6990624,
    0xf40e3585,
    0x106aa070,
    0x19a4c116,
    0x1e376c08,
    0x2748774c,
    0x34b0bcb5,
    0x391c0cb3,
    0x4ed8aa4a,
    0x5b9cca4f,
    0x682e6ff3,
    0x748f82ee,
    0x78a5636f,
    0x84c87814,
    0x8cc70208,
    0x90befffa,
    0xa4506ceb,
    0xbef9a3f7,
    0xc67178f2,
};

// Right rotation. Callers pass only 2 to 25, so neither shift reaches 32.
constexpr uint32_t Ruota(uint32_t x, int n)
{
    return (x >> n) | (x << (32 - n));
}

} // namespace

// The state starts from the standard SHA-256 initial hash value.
cSha256::cSha256()
    : stato_ { 0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a, 0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19 }
{
}

void cSha256::Blocco(const uint8_t* p)
{
    std::array<uint32_t, 64> w;
    // Message words are read big-endian: bytes 01 02 03 04 give 0x01020304.
    for (size_t i = 0; i < 16; ++i)
        w[i] = (uint32_t { p[4 * i] } << 24) | (uint32_t { p[4 * i + 1] } << 16) | (uint32_t { p[4 * i + 2] } << 8)
            | uint32_t { p[4 * i + 3] };
    // The message schedule extends the 16 input words to 64, each computed from four earlier ones.
    for (size_t i = 16; i < 64; ++i) {
        const uint32_t s0 = Ruota(w[i - 15], 7) ^ Ruota(w[i - 15], 18) ^ (w[i - 15] >> 3);
        const uint32_t s1 = Ruota(w[i - 2], 17) ^ Ruota(w[i - 2], 19) ^ (w[i - 2] >> 10);
        w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    uint32_t a = stato_[0], b = stato_[1], c = stato_[2], d = stato_[3];
    uint32_t e = stato_[4], f = stato_[5], g = stato_[6], h = stato_[7];
    // Sixty-four compression rounds. Unsigned arithmetic wraps modulo 2^32, as the algorithm
    // needs.
    for (size_t i = 0; i < 64; ++i) {
        const uint32_t t1
            = h + (Ruota(e, 6) ^ Ruota(e, 11) ^ Ruota(e, 25)) + ((e & f) ^ (~e & g)) + kCostanti[i] + w[i];
        const uint32_t t2 = (Ruota(a, 2) ^ Ruota(a, 13) ^ Ruota(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
        h = g;
        g = f;
        f = e;
        e = d + t1;
        d = c;
        c = b;
        b = a;
        a = t1 + t2;
    }
    // The block's result is added to the state, not written over it, which chains each block to
    // the ones before.
    stato_[0] += a;
    stato_[1] += b;
    stato_[2] += c;
    stato_[3] += d;
    stato_[4] += e;
    stato_[5] += f;
    stato_[6] += g;
    stato_[7] += h;
}

void cSha256::Aggiungi(std::string_view dati)
{
    // Counted before any buffering, so Fine knows the total length however the data was split.
    lunghezza_ += dati.size();
    const auto* p = reinterpret_cast<const uint8_t*>(dati.data());
    size_t resto = dati.size();
    // A partly filled buffer is topped up first. If the new data does not fill it, nothing is
    // hashed yet.
    if (riempito_ > 0) {
        const size_t presi = std::min(resto, buffer_.size() - riempito_);
        std::copy(p, p + presi, buffer_.begin() + static_cast<std::ptrdiff_t>(riempito_));
        riempito_ += presi;
        p += presi;
        resto -= presi;
        if (riempito_ < buffer_.size())
            return;
        Blocco(buffer_.data());
        riempito_ = 0;
    }
    // Whole blocks are hashed straight from the input, without copying.
    for (; resto >= 64; p += 64, resto -= 64)
        Blocco(p);
    // The remainder, under 64 bytes, waits in the buffer for the next call or for Fine.
    std::copy(p, p + resto, buffer_.begin());
    riempito_ = resto;
}

std::array<uint8_t, 32> cSha256::Fine()
{
    // The length in bits is taken before padding changes anything.
    const uint64_t bit = lunghezza_ * 8;
    // riempito_ is always below 64 here, so the 0x80 marker fits. Empty input puts it at byte 0.
    buffer_[riempito_++] = 0x80;
    // The length needs the last 8 bytes. With more than 56 bytes in use, say 60, the marker's
    // block is hashed first and a block of zeros plus the length follows.
    if (riempito_ > 56) {
        std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(riempito_), buffer_.end(), 0);
        Blocco(buffer_.data());
        riempito_ = 0;
    }
    std::fill(buffer_.begin() + static_cast<std::ptrdiff_t>(riempito_), buffer_.begin() + 56, 0);
    // The bit count is stored big-endian in bytes 56 to 63.
    for (size_t i = 0; i < 8; ++i)
        buffer_[56 + i] = static_cast<uint8_t>(bit >> (56 - 8 * i));
    Blocco(buffer_.data());
    std::array<uint8_t, 32> digest;
    // Each state word becomes four digest bytes, most significant first.
    for (size_t i = 0; i < 8; ++i)
        for (size_t k = 0; k < 4; ++k)
            digest[4 * i + k] = static_cast<uint8_t>(stato_[i] >> (24 - 8 * k));
    return digest;
}

std::string cSha256::Esadecimale(std::string_view dati)
{
    cSha256 sha;
    sha.Aggiungi(dati);
    static constexpr char kCifre[] = "0123456789abcdef";
    std::string testo;
    // Each byte becomes two digits, high nibble first: 0xA5 gives "a5".
    for (const uint8_t byte : sha.Fine()) {
        testo += kCifre[byte >> 4];
        testo += kCifre[byte & 15];
    }
    return testo;
}
