#pragma once
// Counts heap allocations made anywhere in the process (every thread), for the
// test programs and the benchmarks that count them. Include from exactly one
// source of a program: the replacements are defined here.
//
// Always: a replaced global operator new. A program that defines
// ALLOC_COUNT_EVERY_MALLOC before including this (the benchmarks) also
// replaces malloc, calloc, realloc and the aligned allocations, forwarding to
// glibc's own, so what Bullet, the C library, SDL and the GL driver take from
// the heap is counted too. Sanitizer builds keep only operator new: their
// runtimes own malloc.
//
// Each allocation is put down to a source by the library that asked for it:
// the GL driver's libraries (Mesa, LLVM, EGL, the window system's client
// libraries) are `Source::Driver`; everything else, the game, the engine,
// Bullet, SDL, is `Source::Program`. An allocation the C or C++ runtime
// makes for a caller (strdup, operator new, fopen) goes to that caller.
//
//   alloc_count::Scope scope;             // or alloc_count::snapshot()
//   ... frame ...
//   alloc_count::Counts made = scope.made();
//   made.all(), made.of(Source::Driver), made.onThisThread(Source::Program),
//   made.onOtherThreads(Source::Program)
#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

// g++ sees the malloc behind the replaced operator new and warns of a
// mismatch that is not one.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ALLOC_COUNT_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ALLOC_COUNT_SANITIZED 1
#endif
#endif
#if defined(ALLOC_COUNT_EVERY_MALLOC) && !defined(ALLOC_COUNT_SANITIZED)
#define ALLOC_COUNT_MALLOC_REPLACED 1
#endif

namespace alloc_count {

enum class Source : int { Program = 0, Driver = 1 };
inline constexpr int kSources = 2;

// Whether malloc itself is counted in this program (else operator new only).
inline constexpr bool kEveryMalloc =
#ifdef ALLOC_COUNT_MALLOC_REPLACED
    true;
#else
    false;
#endif

inline std::atomic<std::uint64_t> total{0};
inline std::atomic<std::uint64_t> bySource[kSources]{};
inline std::uint64_t now() { return total.load(std::memory_order_relaxed); }
// Those made on the calling thread alone (the frame thread, when it asks).
inline thread_local std::uint64_t onThisThread = 0;
inline thread_local std::uint64_t onThisThreadBySource[kSources]{};
// While set, every allocation on this thread prints its call stack to stderr.
inline thread_local bool tracing = false;
// While set, every allocation on any thread does.
inline std::atomic<bool> tracingEveryThread{false};

// Counts since the start of the process, or, from Scope::made, within a scope.
struct Counts {
    std::uint64_t everyThread[kSources]{};
    std::uint64_t thisThread[kSources]{};  // the thread that took the counts

    std::uint64_t of(Source s) const { return everyThread[static_cast<int>(s)]; }
    std::uint64_t onThisThread(Source s) const { return thisThread[static_cast<int>(s)]; }
    std::uint64_t onOtherThreads(Source s) const { return of(s) - onThisThread(s); }
    std::uint64_t all() const { return of(Source::Program) + of(Source::Driver); }
    Counts operator-(const Counts& start) const {
        Counts d;
        for (int i = 0; i < kSources; ++i) {
            d.everyThread[i] = everyThread[i] - start.everyThread[i];
            d.thisThread[i] = thisThread[i] - start.thisThread[i];
        }
        return d;
    }
};

inline Counts snapshot() {
    Counts c;
    for (int i = 0; i < kSources; ++i) {
        c.everyThread[i] = bySource[i].load(std::memory_order_relaxed);
        c.thisThread[i] = onThisThreadBySource[i];
    }
    return c;
}

// What was allocated since the scope began; ask on the thread that made it.
class Scope {
public:
    Scope() : start_(snapshot()) {}
    Counts made() const { return snapshot() - start_; }

private:
    Counts start_;
};

}  // namespace alloc_count

namespace alloc_count_detail {

// Set once this program's own start-up has run: before that (the loader and
// the libraries' constructors) allocations are counted without asking whose
// they are.
inline std::atomic<bool> ready{false};
inline thread_local bool busy = false;  // inside the counter on this thread

enum class Kind : int { Program, Driver, Runtime };

// The libraries of the GL driver and its window-system plumbing.
inline bool isDriverLibrary(const char* name) {
    static const char* const kDriver[] = {"libGL",   "libEGL",  "libgallium", "_dri.so", "libglapi", "libLLVM",
                                          "libdrm",  "libgbm",  "libxcb",     "libX11",  "libXext",  "libxshmfence",
                                          "libwayland", "libexpat", "libz.so", "libzstd", "libelf", "libvulkan",
                                          "libsensors"};
    for (const char* d : kDriver)
        if (std::strstr(name, d)) return true;
    return false;
}
// The C and C++ runtime, which allocate on behalf of whoever called them.
inline bool isRuntimeLibrary(const char* name) {
    static const char* const kRuntime[] = {"/libc.so", "/libstdc++.so", "/libgcc_s.so", "/libm.so", "/ld-linux"};
    for (const char* r : kRuntime)
        if (std::strstr(name, r)) return true;
    return false;
}

// Which kind of library holds the code at this address; remembered per library.
inline Kind kindAt(void* address) {
    // Each entry is a library's link map with its kind in the low bits.
    static std::atomic<std::uintptr_t> known[128];
    dl_find_object found{};
    if (_dl_find_object(address, &found) != 0 || !found.dlfo_link_map) return Kind::Program;
    const auto map = reinterpret_cast<std::uintptr_t>(found.dlfo_link_map);
    for (auto& k : known) {
        const std::uintptr_t entry = k.load(std::memory_order_acquire);
        if (!entry) break;
        if ((entry & ~std::uintptr_t{3}) == map) return static_cast<Kind>(entry & 3);
    }
    const char* name = found.dlfo_link_map->l_name ? found.dlfo_link_map->l_name : "";
    const Kind kind = isDriverLibrary(name) ? Kind::Driver : isRuntimeLibrary(name) ? Kind::Runtime : Kind::Program;
    const std::uintptr_t entry = map | static_cast<std::uintptr_t>(kind);
    for (auto& k : known) {
        std::uintptr_t expected = 0;
        if (k.compare_exchange_strong(expected, entry, std::memory_order_acq_rel)) break;
        if ((expected & ~std::uintptr_t{3}) == map) break;
    }
    return kind;
}

// The caller's source; through the runtime's frames to the code that called
// the runtime.
inline alloc_count::Source sourceOf(void* caller) {
    using alloc_count::Source;
    if (!ready.load(std::memory_order_relaxed) || busy) return Source::Program;
    busy = true;
    Kind kind = kindAt(caller);
    if (kind == Kind::Runtime) {
        void* stack[16];
        const int depth = backtrace(stack, 16);
        bool inRuntime = false;
        kind = Kind::Program;
        for (int i = 0; i < depth; ++i) {
            const Kind k = kindAt(stack[i]);
            if (k == Kind::Runtime) {
                inRuntime = true;
            } else if (inRuntime) {
                kind = k;
                break;
            }
        }
    }
    busy = false;
    return kind == Kind::Driver ? Source::Driver : Source::Program;
}

inline thread_local bool inTrace = false;
inline void trace(std::size_t size, alloc_count::Source source) {
    if (!(alloc_count::tracing || alloc_count::tracingEveryThread.load(std::memory_order_relaxed)) || inTrace)
        return;
    inTrace = true;
    void* stack[20];
    const int depth = backtrace(stack, 20);
    std::fprintf(stderr, "--- allocation of %zu bytes (%s)\n", size,
                 source == alloc_count::Source::Driver ? "driver" : "program");
    backtrace_symbols_fd(stack, depth, STDERR_FILENO);
    inTrace = false;
}

inline void count(void* caller, std::size_t size) {
    const int s = static_cast<int>(sourceOf(caller));
    alloc_count::total.fetch_add(1, std::memory_order_relaxed);
    alloc_count::bySource[s].fetch_add(1, std::memory_order_relaxed);
    ++alloc_count::onThisThread;
    ++alloc_count::onThisThreadBySource[s];
    trace(size, static_cast<alloc_count::Source>(s));
}

}  // namespace alloc_count_detail

#ifdef ALLOC_COUNT_MALLOC_REPLACED
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void* __libc_valloc(std::size_t);
void* __libc_pvalloc(std::size_t);
void __libc_free(void*);
}
namespace alloc_count_detail {
inline void* heapAllocate(std::size_t size) { return __libc_malloc(size); }
inline void* heapAllocateAligned(std::size_t align, std::size_t size) { return __libc_memalign(align, size); }
inline void heapFree(void* p) { __libc_free(p); }
}  // namespace alloc_count_detail

// glibc's own allocator underneath, so memory from either side may be freed by the other.
extern "C" {
void* malloc(std::size_t size) {
    alloc_count_detail::count(__builtin_return_address(0), size);
    return __libc_malloc(size);
}
void* calloc(std::size_t n, std::size_t size) {
    alloc_count_detail::count(__builtin_return_address(0), n * size);
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t size) {
    if (size) alloc_count_detail::count(__builtin_return_address(0), size);
    return __libc_realloc(p, size);
}
void* reallocarray(void* p, std::size_t n, std::size_t size) {
    std::size_t bytes;
    if (__builtin_mul_overflow(n, size, &bytes)) {
        errno = ENOMEM;
        return nullptr;
    }
    if (bytes) alloc_count_detail::count(__builtin_return_address(0), bytes);
    return __libc_realloc(p, bytes);
}
void free(void* p) { __libc_free(p); }
void* memalign(std::size_t align, std::size_t size) {
    alloc_count_detail::count(__builtin_return_address(0), size);
    return __libc_memalign(align, size);
}
void* aligned_alloc(std::size_t align, std::size_t size) {
    alloc_count_detail::count(__builtin_return_address(0), size);
    return __libc_memalign(align, size);
}
int posix_memalign(void** out, std::size_t align, std::size_t size) {
    if (align < sizeof(void*) || (align & (align - 1)) != 0) return EINVAL;
    alloc_count_detail::count(__builtin_return_address(0), size);
    void* p = __libc_memalign(align, size);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t size) {
    alloc_count_detail::count(__builtin_return_address(0), size);
    return __libc_valloc(size);
}
void* pvalloc(std::size_t size) {
    alloc_count_detail::count(__builtin_return_address(0), size);
    return __libc_pvalloc(size);
}
}
#else
namespace alloc_count_detail {
inline void* heapAllocate(std::size_t size) { return std::malloc(size); }
inline void* heapAllocateAligned(std::size_t align, std::size_t size) { return std::aligned_alloc(align, size); }
inline void heapFree(void* p) { std::free(p); }
}  // namespace alloc_count_detail
#endif

namespace alloc_count_detail {
// The program's start-up has run: from here on each allocation is put down to its source.
struct Ready {
    Ready() {
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder, which allocates, before it is needed
        ready.store(true, std::memory_order_relaxed);
    }
};
static const Ready readyAtStart;

inline void* allocate(void* caller, std::size_t size) {
    count(caller, size);
    if (void* p = heapAllocate(size ? size : 1)) return p;
    throw std::bad_alloc();
}
inline void* allocateAligned(void* caller, std::size_t size, std::align_val_t align) {
    count(caller, size);
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = heapAllocateAligned(a, (size + a - 1) / a * a)) return p;
    throw std::bad_alloc();
}
}  // namespace alloc_count_detail

void* operator new(std::size_t size) { return alloc_count_detail::allocate(__builtin_return_address(0), size); }
void* operator new[](std::size_t size) { return alloc_count_detail::allocate(__builtin_return_address(0), size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return alloc_count_detail::allocate(__builtin_return_address(0), size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return alloc_count_detail::allocate(__builtin_return_address(0), size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t a) {
    return alloc_count_detail::allocateAligned(__builtin_return_address(0), size, a);
}
void* operator new[](std::size_t size, std::align_val_t a) {
    return alloc_count_detail::allocateAligned(__builtin_return_address(0), size, a);
}
void operator delete(void* p) noexcept { alloc_count_detail::heapFree(p); }
void operator delete[](void* p) noexcept { alloc_count_detail::heapFree(p); }
void operator delete(void* p, std::size_t) noexcept { alloc_count_detail::heapFree(p); }
void operator delete[](void* p, std::size_t) noexcept { alloc_count_detail::heapFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { alloc_count_detail::heapFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { alloc_count_detail::heapFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { alloc_count_detail::heapFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { alloc_count_detail::heapFree(p); }
