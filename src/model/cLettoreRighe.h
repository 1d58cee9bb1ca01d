#pragma once

#include "model/Esito.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A text file read line by line through a buffer of fixed size, so that a file
// of any length (a usage log of years) is read in little memory. Only the bytes
// the file held when it was opened are read: a file that keeps growing while it
// is read cannot keep the reader going.
class cLettoreRighe {
public:
    // No line of ours comes near this. A longer one is handed over cut to this
    // length, once, and the rest up to its end is passed over unread: a file of
    // zeros or of random bytes costs no more memory than a file of short lines.
    static constexpr size_t kRigaMassima = 64 * 1024;

    cLettoreRighe() = default;
    ~cLettoreRighe();
    cLettoreRighe(const cLettoreRighe&) = delete;
    cLettoreRighe& operator=(const cLettoreRighe&) = delete;

    // Fails, with the reason (without the path: the caller names the file), on a file that cannot be opened or is not a
    // regular file (a folder, a device, a pipe). `mancante` tells a file that is
    // not there at all.
    Esito Apri(const std::string& percorso, bool* mancante = nullptr);

    // From the start of the file, `riga` for every line without its line end
    // (CR LF, or a lone LF; a last line without its end counts). It may be
    // called again for another pass over the same bytes.
    template <class F> Esito PerOgniRiga(F&& riga);

    // `fine(i)` for the position of every LF in [0, n), in order. A log's lines
    // are some thirty bytes: looking at 64 bytes at a time costs far less than
    // a call to memchr for every line.
    template <class F> static void OgniFineRiga(const char* b, size_t n, F&& fine);

private:
    static constexpr size_t kBlocco = 1 << 20;

    // Up to `quanti` bytes at `posizione` into `destinazione`; -1 on a read error.
    int64_t Leggi(char* destinazione, size_t quanti, uint64_t posizione);
    Esito ErroreLettura() const;

    int fd_ = -1;
    uint64_t dimensione_ = 0;
    std::vector<char> buffer_;
};

template <class F> Esito cLettoreRighe::PerOgniRiga(F&& riga)
{
    buffer_.resize(kBlocco + kRigaMassima);
    char* const b = buffer_.data();
    // A line is handed over without its CR; one too long only as its first kRigaMassima bytes.
    const auto consegna = [&](size_t inizio, size_t fine) {
        if (fine - inizio > kRigaMassima)
            fine = inizio + kRigaMassima;
        else if (fine > inizio && b[fine - 1] == '\r')
            --fine;
        riga(std::string_view(b + inizio, fine - inizio));
    };
    uint64_t posizione = 0;
    size_t pieni = 0; // [0, pieni): the start of a line whose end is still to come
    bool salta = false; // inside a line already handed over cut: passing over it
    for (;;) {
        const uint64_t restano = dimensione_ - posizione;
        const size_t spazio = buffer_.size() - pieni;
        const int64_t letti = restano == 0 ? 0 : Leggi(b + pieni, restano < spazio ? restano : spazio, posizione);
        if (letti < 0)
            return ErroreLettura();
        posizione += static_cast<uint64_t>(letti);
        pieni += static_cast<size_t>(letti);
        const bool finito = letti == 0;

        size_t inizio = 0;
        OgniFineRiga(b, pieni, [&](size_t fine) {
            if (salta)
                salta = false;
            else
                consegna(inizio, fine);
            inizio = fine + 1;
        });
        if (finito) {
            if (!salta && inizio < pieni)
                consegna(inizio, pieni);
            return Esito::Ok();
        }
        size_t resto = salta ? 0 : pieni - inizio;
        if (resto >= kRigaMassima) {
            consegna(inizio, pieni);
            salta = true;
            resto = 0;
        }
        std::memmove(b, b + inizio, resto);
        pieni = resto;
    }
}

template <class F> void cLettoreRighe::OgniFineRiga(const char* b, size_t n, F&& fine)
{
    size_t i = 0;
#if defined(__SSE2__)
    const __m128i lf = _mm_set1_epi8('\n');
    const auto maschera = [&](size_t da) {
        const __m128i blocco = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + da));
        return static_cast<uint64_t>(static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(blocco, lf))));
    };
    for (; n - i >= 64; i += 64) {
        uint64_t m = maschera(i) | maschera(i + 16) << 16 | maschera(i + 32) << 32 | maschera(i + 48) << 48;
        while (m != 0) {
            fine(i + static_cast<size_t>(std::countr_zero(m)));
            m &= m - 1;
        }
    }
#endif
    while (const void* trovato = std::memchr(b + i, '\n', n - i)) {
        const auto posizione = static_cast<size_t>(static_cast<const char*>(trovato) - b);
        fine(posizione);
        i = posizione + 1;
    }
}
