/*
 * Writes log lines to standard error and into a ring of the newest 20000, both held in one
 * function-local state. One mutex guards the ring and the echo flag, so lines from different
 * threads do not interleave. The debug switch is atomic instead, so it can be read without the
 * lock.
 */
#include "engine/platform/Log.hpp"

#include <atomic>
#include <cstdio>

namespace quendrel {
namespace {
constexpr std::size_t kHistoryLimit = 20000;

// The history is a ring in one block made at the first line, so writing a line
// (some are written every frame) allocates nothing beyond its own text.
struct LogState {
    std::mutex mutex;
    std::vector<LogLine> lines;  // oldest at `oldest` once the ring is full
    std::size_t oldest = 0;
    bool echo = true;
    // Read by every debug line's writer before it builds its text.
    std::atomic<bool> debugLines{true};

    void add(LogLevel level, std::string text) {
        // Clearing the ring keeps its capacity, so this reserves only once.
        if (lines.capacity() < kHistoryLimit) lines.reserve(kHistoryLimit);
        if (lines.size() < kHistoryLimit) {
            lines.push_back(LogLine{level, std::move(text)});
            return;
        }
        lines[oldest] = LogLine{level, std::move(text)};
        oldest = (oldest + 1) % kHistoryLimit;
    }
};
LogState& state() {
    static LogState s;
    return s;
}
const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "[debug] ";
        case LogLevel::Info:
            return "[info] ";
        case LogLevel::Warning:
            return "[warning] ";
        case LogLevel::Error:
            return "[error] ";
    }
    return "";
}
}  // namespace

void Log::write(LogLevel level, std::string text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    if (level == LogLevel::Debug && !s.debugLines.load(std::memory_order_relaxed)) return;
    // Echo comes first because the text is moved into the ring next.
    if (s.echo) std::fprintf(stderr, "%s%s\n", prefix(level), text.c_str());
    s.add(level, std::move(text));
}

std::vector<LogLine> Log::history() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    // Copies from the oldest slot to the end, then the slots before it. Until the ring is full
    // oldest is 0, so the second part is empty.
    std::vector<LogLine> inOrder(s.lines.begin() + static_cast<std::ptrdiff_t>(s.oldest), s.lines.end());
    inOrder.insert(inOrder.end(), s.lines.begin(), s.lines.begin() + static_cast<std::ptrdiff_t>(s.oldest));
    return inOrder;
}

std::size_t Log::count(const std::string& text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (const LogLine& l : s.lines) n += l.text == text;
    return n;
}

// Takes no lock itself: count() locks the same mutex, which is not recursive.
bool Log::contains(const std::string& text) { return count(text) > 0; }

bool Log::anyContaining(const std::string& fragment) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    for (const LogLine& l : s.lines)
        if (l.text.find(fragment) != std::string::npos) return true;
    return false;
}

void Log::clearHistory() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.lines.clear();
    // Must go back to 0 with the lines, or history() would start past the end of the refilling
    // ring.
    s.oldest = 0;
}

void Log::setDebugLines(bool on) {
    LogState& s = state();
    // Relaxed order is enough, as no other data is published through this flag.
    s.debugLines.store(on, std::memory_order_relaxed);
}

bool Log::debugLines() {
    return state().debugLines.load(std::memory_order_relaxed);
}

void Log::setEcho(bool echo) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace quendrel
