/*
 * Copies a text into a buffer of its own, so it no longer depends on a bank's bytes, and writes a
 * text to a stream as its stored bytes.
 */
#include "model/cTesto.h"

#include <cstring>
#include <ostream>

void cTesto::assign(std::string_view testo)
{
    // An empty text holds no buffer at all, and data() then gives "".
    if (testo.empty()) {
        dati_.reset();
        dimensione_ = 0;
        return;
    }
    // One allocation for the count and the bytes; nothing to zero first.
    std::shared_ptr<char[]> proprio = std::make_shared_for_overwrite<char[]>(testo.size());
    std::memcpy(proprio.get(), testo.data(), testo.size());
    const char* inizio = proprio.get();
    // The aliasing constructor shares ownership of the whole array while pointing at its first
    // byte, the same shape Vista gives a view.
    dati_ = std::shared_ptr<const char>(std::move(proprio), inizio);
    dimensione_ = testo.size();
}

std::ostream& operator<<(std::ostream& uscita, const cTesto& testo)
{
    return uscita << testo.view();
}
