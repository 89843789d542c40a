#pragma once
// FNV-1a over bytes: a quick 64-bit hash for checksums and state comparisons.
#include <cstddef>
#include <cstdint>

namespace quendrel {

inline constexpr std::uint64_t kFnv1aSeed = 1469598103934665603ull;

inline std::uint64_t fnv1a(const void* data, std::size_t size, std::uint64_t seed = kFnv1aSeed) {
    const auto* p = static_cast<const unsigned char*>(data);
    std::uint64_t h = seed;
    for (std::size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace quendrel
