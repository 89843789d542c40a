#pragma once
// Sums of stored 32-bit integers (coins, level numbers): a store file can hold
// any value, so a sum past either limit stops at that limit rather than wrap.
#include <algorithm>
#include <cstdint>
#include <limits>

namespace quendrel {

inline std::int32_t saturatingAdd(std::int32_t a, std::int32_t b) {
    const std::int64_t sum = static_cast<std::int64_t>(a) + b;
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(sum, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

}  // namespace quendrel
