#include "engine/physics/BulletMemory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <array>
#include <cstdlib>
#include <atomic>
#include <mutex>
#include <new>

#include "engine/core/AddressSanitizer.hpp"

namespace quendrel::bullet_memory {
namespace {

// Power-of-two classes from 32 bytes to 64 KiB, each request carrying a
// 16-byte header: a mark that says the memory is this allocator's, and its
// class (Bullet's free passes no size).
constexpr std::size_t kHeader = 16;
constexpr std::uint64_t kMark = 0x51554e4442554c4cull;
constexpr std::size_t kSmallest = 32;
constexpr std::size_t kClasses = 12;  // 32 B .. 64 KiB
constexpr std::size_t kUnpooled = kClasses;
// The first block is made at start-up: room for a crowded lot's contact pairs.
constexpr std::size_t kBlockBytes = 1024 * 1024;

constexpr bool kPooled = !kUnderAddressSanitizer;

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

// Under AddressSanitizer each request is the heap's own, with nothing around
// it, so an overrun or a use after free is caught.
void* allocate(std::size_t size) {
    Pool& p = pool();
    p.requests.fetch_add(1, std::memory_order_relaxed);
    if (!kPooled) {
        p.fromHeap.fetch_add(1, std::memory_order_relaxed);
        return std::malloc(size ? size : 1);
    }
    const std::size_t bytes = size + kHeader;
    const std::size_t c = classOf(bytes);
    char* block;
    if (c >= kClasses) {
        block = static_cast<char*>(::operator new(bytes));
        p.fromHeap.fetch_add(1, std::memory_order_relaxed);
    } else {
        std::lock_guard lock(p.mutex);
        if (FreeNode* node = p.heads[c]) {
            p.heads[c] = node->next;
            block = reinterpret_cast<char*>(node);
        } else {
            block = p.carve(kSmallest << c);
        }
    }
    auto* header = reinterpret_cast<std::uint64_t*>(block);
    header[0] = kMark;
    header[1] = c >= kClasses ? kUnpooled : c;
    return block + kHeader;
}

void release(void* memory) {
    if (!memory) return;
    if (!kPooled) {
        std::free(memory);
        return;
    }
    char* block = static_cast<char*>(memory) - kHeader;
    auto* header = reinterpret_cast<std::uint64_t*>(block);
    // Memory Bullet took with its own allocator before this one was set
    // (a static Bullet object made before start-up reached here) goes back there.
    if (header[0] != kMark) {
        std::free(memory);
        return;
    }
    const std::size_t c = static_cast<std::size_t>(header[1]);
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

// Before main() and before the program's other static objects, so Bullet
// objects made at start-up already take their memory here.
struct InstallFirst {
    InstallFirst() { install(); }
};
__attribute__((init_priority(101))) const InstallFirst installedAtStart;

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
