#include "model/BloccoMemoria.h"

#include <cstdint>
#include <new>
#include <sys/mman.h>

namespace {

constexpr size_t kPaginaGrande = size_t(2) << 20;
// Below this, memory comes from the ordinary heap: a huge page would be mostly empty.
constexpr size_t kMinimoGrande = size_t(1) << 20;

size_t Mappati(size_t byte)
{
    return (byte + kPaginaGrande - 1) / kPaginaGrande * kPaginaGrande;
}

} // namespace

void* AllocaMemoria(size_t byte)
{
    if (byte < kMinimoGrande)
        return ::operator new(byte);
    if (byte > SIZE_MAX - 2 * kPaginaGrande)
        throw std::bad_alloc();
    // A huge page more than needed, to start on its boundary; what lies before
    // the boundary and past the end goes back at once.
    const size_t mappati = Mappati(byte);
    void* const mappa
        = mmap(nullptr, mappati + kPaginaGrande, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mappa == MAP_FAILED)
        throw std::bad_alloc();
    char* const base = static_cast<char*>(mappa);
    char* const inizio = reinterpret_cast<char*>(
        (reinterpret_cast<uintptr_t>(base) + kPaginaGrande - 1) & ~(uintptr_t(kPaginaGrande) - 1));
    if (inizio > base)
        munmap(base, static_cast<size_t>(inizio - base));
    if (base + kPaginaGrande > inizio)
        munmap(inizio + mappati, static_cast<size_t>(base + kPaginaGrande - inizio));
    // Only advice: without huge pages the memory works the same, a little slower.
    (void)madvise(inizio, mappati, MADV_HUGEPAGE);
    return inizio;
}

void LiberaMemoria(void* memoria, size_t byte) noexcept
{
    if (!memoria)
        return;
    if (byte < kMinimoGrande)
        ::operator delete(memoria);
    else
        munmap(memoria, Mappati(byte));
}

std::shared_ptr<char[]> BloccoMemoria(size_t dimensione)
{
    if (dimensione < kMinimoGrande) {
        // Aligned for any record, in one allocation with its count.
        auto unita = std::make_shared_for_overwrite<std::max_align_t[]>(
            (dimensione + sizeof(std::max_align_t) - 1) / sizeof(std::max_align_t));
        char* const inizio = reinterpret_cast<char*>(unita.get());
        return std::shared_ptr<char[]>(std::move(unita), inizio);
    }
    // Should the count itself find no memory, the deleter still gives the block back.
    return std::shared_ptr<char[]>(
        static_cast<char*>(AllocaMemoria(dimensione)), [dimensione](char* p) { LiberaMemoria(p, dimensione); });
}
