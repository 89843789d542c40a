#pragma once
// Wall-clock timestamps for the services' records.
#include <chrono>
#include <cstddef>
#include <string>

namespace quendrel {

// UTC, ISO 8601 with milliseconds: 2026-12-23T09:32:13.250Z.
std::string utcTimestamp(std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

// The same text into a buffer of the caller's, with its closing zero, for a
// caller that must not allocate.
inline constexpr std::size_t kUtcTimestampSize = 25;
void writeUtcTimestamp(char (&out)[kUtcTimestampSize], std::chrono::system_clock::time_point when);

}  // namespace quendrel
