#pragma once
// Wall-clock timestamps for the services' records.
#include <chrono>
#include <string>

namespace quendrel {

// UTC, ISO 8601 with milliseconds: 2026-12-23T09:32:13.250Z.
std::string utcTimestamp(std::chrono::system_clock::time_point when = std::chrono::system_clock::now());

}  // namespace quendrel
