#pragma once
// The game's log. Every line goes to standard error and into a bounded in-memory
// history that tests read to check the game's fixed texts.
#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

namespace quendrel {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // Safe from any thread: ad and analytics callbacks log from their workers.
    static void write(LogLevel level, std::string text);
    static void debug(std::string text) { write(LogLevel::Debug, std::move(text)); }
    static void info(std::string text) { write(LogLevel::Info, std::move(text)); }
    static void warning(std::string text) { write(LogLevel::Warning, std::move(text)); }
    static void error(std::string text) { write(LogLevel::Error, std::move(text)); }

    static std::vector<LogLine> history();
    static bool contains(const std::string& text);  // a line equal to text
    static std::size_t count(const std::string& text);
    static bool anyContaining(const std::string& fragment);
    static void clearHistory();
    // Stops echoing to standard error (benchmarks, quiet tests).
    static void setEcho(bool echo);
    // Debug lines are kept and echoed only while this is on (the default; the
    // program turns them off in release builds, where some come every frame).
    static void setDebugLines(bool on);
    static bool debugLines();
};

}  // namespace quendrel
