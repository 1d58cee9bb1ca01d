#pragma once

#include "model/Esito.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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
        while (const void* lf = std::memchr(b + inizio, '\n', pieni - inizio)) {
            const auto fine = static_cast<size_t>(static_cast<const char*>(lf) - b);
            if (salta)
                salta = false;
            else
                consegna(inizio, fine);
            inizio = fine + 1;
        }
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
