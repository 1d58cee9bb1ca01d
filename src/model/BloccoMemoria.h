#pragma once

#include <cstddef>
#include <memory>

// Memory for the bytes of a whole file or the records of a whole bank. A large
// block is mapped in huge pages where the system offers them: on a virtual
// machine, touching fresh memory for the first time costs far more a small page
// at a time than copying the bytes into it. Failures throw std::bad_alloc, as
// new does.

// `dimensione` bytes, not zeroed, aligned for any type.
std::shared_ptr<char[]> BloccoMemoria(size_t dimensione);

// The same for an allocator: `byte` bytes, given back with the same count.
void* AllocaMemoria(size_t byte);
void LiberaMemoria(void* memoria, size_t byte) noexcept;

// For a container that may grow large (the questions of a whole bank).
template <class T> struct AllocatoreGrande {
    using value_type = T;
    AllocatoreGrande() = default;
    template <class U> AllocatoreGrande(const AllocatoreGrande<U>&) noexcept { }
    T* allocate(size_t n) { return static_cast<T*>(AllocaMemoria(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { LiberaMemoria(p, n * sizeof(T)); }
    friend bool operator==(const AllocatoreGrande&, const AllocatoreGrande&) { return true; }
};
