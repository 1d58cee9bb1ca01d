#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Reading the 8-bit text files of the system (banks, sessions).

// The whole file as bytes; false when it cannot be read. Only a regular file is
// read: a folder, a FIFO, a device or a socket is refused at once, without
// waiting on it. `motivo`, when given, receives why in words the user can read;
// a file larger than `limite` bytes is refused too, and the reason names the limit.
bool LeggiFile(
    const std::string& percorso, std::string& contenuto, std::string* motivo = nullptr, uint64_t limite = UINT64_MAX);

// The same into a buffer of its own, for readers that keep views into the
// bytes rather than copies. Only the bytes the file held when it was opened are
// read: a file that grows meanwhile cannot make the buffer overflow.
bool LeggiFileCondiviso(const std::string& percorso, std::shared_ptr<const char[]>& contenuto, size_t& dimensione,
    std::string* motivo = nullptr);

// A system failure (an errno value) in words the user can read.
std::string CausaSistema(int errore);

// Why `percorso` cannot be read as a file ("è una FIFO, non un file", or the
// system's reason when it cannot be looked at); empty for a regular file.
std::string PercheNonUnFile(const std::string& percorso);

// "1 MiB", "256 MiB", "300 KiB", "12 byte".
std::string DimensioneLeggibile(uint64_t byte);

namespace prova {
// Test seam: called each time a file has been opened for reading, before its
// bytes are read. A test makes it throw std::bad_alloc to act out a reader that
// runs out of memory; an empty function removes it.
void ImpostaPrimaDiLeggere(std::function<void()> azione);
} // namespace prova

// Calls `riga` for every line of `testo`, without its line end. Lines end with
// CR LF; a lone LF ends a line too. A last line without a line end counts.
template <class F>
void PerOgniRiga(std::string_view testo, F&& riga)
{
    size_t inizio = 0;
    while (inizio < testo.size()) {
        const void* trovato = std::memchr(testo.data() + inizio, '\n', testo.size() - inizio);
        const size_t fine =
            trovato ? static_cast<size_t>(static_cast<const char*>(trovato) - testo.data()) : testo.size();
        size_t fineRiga = fine;
        if (fineRiga > inizio && testo[fineRiga - 1] == '\r')
            --fineRiga;
        riga(testo.substr(inizio, fineRiga - inizio));
        inizio = fine + 1;
    }
}
