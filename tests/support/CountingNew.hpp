#pragma once
// A replaced global operator new that counts every allocation, in the whole
// program and on each thread. Include from exactly one source of a test
// program: the replacement is defined here.
#include <atomic>
#include <cstdlib>
#include <new>

// g++ sees the malloc behind the replaced operator new and warns of a
// mismatch that is not one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace quendrel::testing_support::counting_new {
inline std::atomic<long> everywhere{0};
inline thread_local long onThisThread = 0;

inline void count() {
    everywhere.fetch_add(1, std::memory_order_relaxed);
    ++onThisThread;
}
}  // namespace quendrel::testing_support::counting_new

void* operator new(std::size_t size) {
    quendrel::testing_support::counting_new::count();
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    quendrel::testing_support::counting_new::count();
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
