#pragma once
// Whether this build runs under AddressSanitizer: the engine's own memory pools
// then hand out plain heap allocations, so an overrun or a use after free is
// reported instead of landing in reused memory.

namespace quendrel {

#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kUnderAddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kUnderAddressSanitizer = true;
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif
#else
inline constexpr bool kUnderAddressSanitizer = false;
#endif

}  // namespace quendrel
