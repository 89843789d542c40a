#pragma once
// Counts heap allocations made anywhere in the process (every thread), through
// a replaced global operator new, for the test programs and the benchmarks
// that count them. Include from exactly one source of a program: the
// replacement is defined here.
#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>

// g++ sees the malloc behind the replaced operator new and warns of a
// mismatch that is not one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace alloc_count {
inline std::atomic<std::uint64_t> total{0};
inline std::uint64_t now() { return total.load(std::memory_order_relaxed); }
// Those made on the calling thread alone (the frame thread, when it asks).
inline thread_local std::uint64_t onThisThread = 0;
// While set, every allocation on this thread prints its call stack to stderr.
inline thread_local bool tracing = false;
}  // namespace alloc_count

namespace alloc_count_detail {
inline thread_local bool inTrace = false;
inline void trace(std::size_t size) {
    if (!alloc_count::tracing || inTrace) return;
    inTrace = true;
    void* stack[20];
    const int depth = backtrace(stack, 20);
    std::fprintf(stderr, "--- allocation of %zu bytes\n", size);
    backtrace_symbols_fd(stack, depth, STDERR_FILENO);
    inTrace = false;
}
inline void* allocate(std::size_t size) {
    alloc_count::total.fetch_add(1, std::memory_order_relaxed);
    ++alloc_count::onThisThread;
    trace(size);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
inline void* allocateAligned(std::size_t size, std::align_val_t align) {
    alloc_count::total.fetch_add(1, std::memory_order_relaxed);
    ++alloc_count::onThisThread;
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace alloc_count_detail

void* operator new(std::size_t size) { return alloc_count_detail::allocate(size); }
void* operator new[](std::size_t size) { return alloc_count_detail::allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return alloc_count_detail::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return alloc_count_detail::allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) { return alloc_count_detail::allocateAligned(size, a); }
void* operator new[](std::size_t size, std::align_val_t a) { return alloc_count_detail::allocateAligned(size, a); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
