#pragma once
// Where Bullet's memory comes from. Bullet takes memory whenever a new pair of
// things starts to touch (collision algorithms, contact lists, the pair
// cache's growth): through plain malloc, where neither the game's allocation
// counts nor its pools could see it. Here it is served from size classes cut
// from kept blocks, made through operator new, so a level's Bullet work takes
// memory from the heap only when the kept blocks run out, and every such
// allocation is counted with the rest.
#include <cstddef>
#include <cstdint>

namespace quendrel::bullet_memory {

// Set up before any Bullet object is made (a static initializer of the
// physics library does it); later calls do nothing.
void install();

// Calls into Bullet's allocator since the start, and how many of them went to the heap.
struct Counts {
    std::uint64_t requests = 0;
    std::uint64_t fromHeap = 0;
};
Counts counts();

// Whether memory comes from the kept blocks; under AddressSanitizer each
// request is a heap allocation of its own, so a use after free is caught.
bool pooled();

}  // namespace quendrel::bullet_memory
