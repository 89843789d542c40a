#include "engine/platform/services/TimeText.hpp"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace quendrel {

std::string utcTimestamp(std::chrono::system_clock::time_point when) {
    char text[kUtcTimestampSize];
    writeUtcTimestamp(text, when);
    return text;
}

void writeUtcTimestamp(char (&out)[kUtcTimestampSize], std::chrono::system_clock::time_point when) {
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count();
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[96];  // room for any int in every field, so g++ sees no truncation
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", utc.tm_year + 1900, utc.tm_mon + 1,
                  utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec, static_cast<int>(ms % 1000));
    // Every field fits until the year 10000.
    const std::size_t n = std::min(std::strlen(text), kUtcTimestampSize - 1);
    std::memcpy(out, text, n);
    out[n] = '\0';
}

}  // namespace quendrel
