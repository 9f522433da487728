#pragma once
// Counts heap allocations, so a benchmark can show a per-frame path makes none.
// Include it in exactly one file of a benchmark program: it replaces the global
// operator new and delete of the whole program. It covers every plain form of new, so
// it runs under ASan too. (GCC cannot see that every new of the program comes here.)
#include <cstddef>
#include <cstdlib>
#include <new>

namespace ph::bench {
inline size_t gAllocations = 0;  // every new so far
}  // namespace ph::bench

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
static void* phCountedNew(size_t n) {
    ++ph::bench::gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new(size_t n) { return phCountedNew(n); }
void* operator new[](size_t n) { return phCountedNew(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return ++ph::bench::gAllocations, std::malloc(n ? n : 1); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return ++ph::bench::gAllocations, std::malloc(n ? n : 1); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }
void operator delete[](void* p, size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop
