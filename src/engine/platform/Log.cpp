#include "engine/platform/Log.hpp"

#include <cstdio>
#include <deque>

namespace quendrel {
namespace {
constexpr std::size_t kHistoryLimit = 20000;

struct LogState {
    std::mutex mutex;
    std::deque<LogLine> lines;
    bool echo = true;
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
    if (s.echo) std::fprintf(stderr, "%s%s\n", prefix(level), text.c_str());
    s.lines.push_back(LogLine{level, std::move(text)});
    if (s.lines.size() > kHistoryLimit) s.lines.pop_front();
}

std::vector<LogLine> Log::history() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return {s.lines.begin(), s.lines.end()};
}

std::size_t Log::count(const std::string& text) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    std::size_t n = 0;
    for (const LogLine& l : s.lines) n += l.text == text;
    return n;
}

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
}

void Log::setEcho(bool echo) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.echo = echo;
}

}  // namespace quendrel
