#include "engine/physics/BulletMemory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <atomic>
#include <mutex>
#include <new>

namespace quendrel::bullet_memory {
namespace {

// Power-of-two classes from 32 bytes to 64 KiB, each request carrying a
// 16-byte header that names its class (Bullet's free passes no size).
constexpr std::size_t kHeader = 16;
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kClasses = 12;  // 32 B .. 64 KiB
constexpr std::size_t kUnpooled = kClasses;
// The first block is made at start-up: room for a crowded lot's contact pairs.
constexpr std::size_t kBlockBytes = 1024 * 1024;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

struct FreeNode {
    FreeNode* next;
};

// Blocks are never given back: Bullet objects may be freed at any time up to the exit.
struct Pool {
    std::mutex mutex;
    std::array<FreeNode*, kClasses> heads{};
    char* cut = nullptr;
    char* end = nullptr;
    std::atomic<std::uint64_t> requests{0}, fromHeap{0};

    char* carve(std::size_t bytes) {
        if (static_cast<std::size_t>(end - cut) < bytes) {
            cut = static_cast<char*>(::operator new(kBlockBytes));
            end = cut + kBlockBytes;
            fromHeap.fetch_add(1, std::memory_order_relaxed);
        }
        char* p = cut;
        cut += bytes;
        return p;
    }
};

Pool& pool() {
    static Pool* const shared = [] {
        auto* p = new Pool;
        if (kPooled) p->carve(kSmallest);  // the first block, made before any Bullet object
        return p;
    }();
    return *shared;
}

std::size_t classOf(std::size_t bytes) {
    std::size_t c = 0;
    for (std::size_t size = kSmallest; size < bytes; size <<= 1) ++c;
    return c;
}

void* allocate(std::size_t size) {
    Pool& p = pool();
    p.requests.fetch_add(1, std::memory_order_relaxed);
    const std::size_t bytes = size + kHeader;
    const std::size_t c = kPooled ? classOf(bytes) : kUnpooled;
    char* block;
    if (c >= kClasses) {
        block = static_cast<char*>(::operator new(bytes));
        p.fromHeap.fetch_add(1, std::memory_order_relaxed);
        *reinterpret_cast<std::size_t*>(block) = kUnpooled;
        return block + kHeader;
    }
    {
        std::lock_guard lock(p.mutex);
        if (FreeNode* node = p.heads[c]) {
            p.heads[c] = node->next;
            block = reinterpret_cast<char*>(node);
        } else {
            block = p.carve(kSmallest << c);
        }
    }
    *reinterpret_cast<std::size_t*>(block) = c;
    return block + kHeader;
}

void release(void* memory) {
    if (!memory) return;
    char* block = static_cast<char*>(memory) - kHeader;
    const std::size_t c = *reinterpret_cast<std::size_t*>(block);
    if (c >= kClasses) {
        ::operator delete(block);
        return;
    }
    Pool& p = pool();
    std::lock_guard lock(p.mutex);
    auto* node = reinterpret_cast<FreeNode*>(block);
    node->next = p.heads[c];
    p.heads[c] = node;
}

// Before main(): Bullet must never hand this allocator memory it got elsewhere.
const bool installedAtStart = (install(), true);

}  // namespace

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        pool();
        btAlignedAllocSetCustom(&allocate, &release);
    });
}

Counts counts() {
    Pool& p = pool();
    return {p.requests.load(std::memory_order_relaxed), p.fromHeap.load(std::memory_order_relaxed)};
}

bool pooled() { return kPooled; }

}  // namespace quendrel::bullet_memory
