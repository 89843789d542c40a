/*
 * Turns each event into one line of JSON, appends it to the log file and keeps a copy in memory.
 * customEvent() stamps the time, builds the line in the reused buffer line_ and hands it to
 * appendToFile(); the count and the ring of recent events are then updated whether or not the
 * write worked. Lines of plain text and integers are put together by hand, others go through the
 * JSON library, and both ways must give the same format.
 */
#include "engine/platform/services/LocalAnalytics.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <nlohmann/json.hpp>

#include "engine/platform/JsonQuote.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/TimeText.hpp"

namespace quendrel {
namespace {

// Text that JSON writes as it is, apart from a backslash before '"' and '\':
// printable ASCII. Anything else goes through the JSON library.
bool plainText(const std::string& text) {
    // Bytes from 0x80 up fail either way: as a signed char they are negative and so below 0x20, as
    // an unsigned one they are above 0x7e.
    for (const char c : text)
        if (c < 0x20 || c > 0x7e) return false;
    return true;
}

bool plainValue(const AnalyticsValue& value) {
    if (std::holds_alternative<double>(value)) return false;  // the library's shortest round-trip form
    if (const auto* text = std::get_if<std::string>(&value)) return plainText(*text);
    return true;
}

template <class Int>
void appendInteger(std::string& out, Int value) {
    // A 64-bit integer needs at most 20 characters, sign included. to_chars writes no terminator,
    // hence the append by range.
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

// Must not be given a double: the last branch takes whatever is left for a string, and std::get
// throws on another type. jsonLine() tests plainValue() first to keep doubles away.
void appendValue(std::string& out, const AnalyticsValue& value) {
    if (const auto* i = std::get_if<std::int32_t>(&value)) {
        appendInteger(out, *i);
    } else if (const auto* l = std::get_if<std::int64_t>(&value)) {
        appendInteger(out, *l);
    } else if (const auto* b = std::get_if<bool>(&value)) {
        out += *b ? "true" : "false";
    } else {
        appendJsonQuoted(out, std::get<std::string>(value));
    }
}

// The line as the JSON library writes it: the keys of each object in sorted
// order, no spaces.
void jsonLine(std::string& out, const char* time, const std::string& name, const AnalyticsParameters& parameters) {
    bool plain = plainText(name);
    for (const auto& [key, value] : parameters) plain = plain && plainText(key) && plainValue(value);
    if (!plain) {
        nlohmann::json line;
        line["time"] = time;
        line["event"] = name;
        line["parameters"] = nlohmann::json::object();
        for (const auto& parameter : parameters) {
            nlohmann::json& slot = line["parameters"][parameter.first];
            std::visit([&slot](const auto& v) { slot = v; }, parameter.second);
        }
        out = line.dump();
        return;
    }
    // The fixed keys are sorted by hand here: event "start" with level 3 gives
    // {"event":"start","parameters":{"level":3},"time":"..."}.
    out.clear();
    out += "{\"event\":";
    appendJsonQuoted(out, name);
    out += ",\"parameters\":{";
    bool first = true;
    for (const auto& [key, value] : parameters) {
        if (!first) out += ',';
        first = false;
        appendJsonQuoted(out, key);
        out += ':';
        appendValue(out, value);
    }
    out += "},\"time\":\"";
    out += time;  // digits and punctuation only
    out += "\"}";
}

int openForAppend(const std::filesystem::path& file) {
    return ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}

// write() may take only part of the text, so the loop goes on from where it stopped. An
// interrupted call is repeated; a result of 0 counts as failure, or the loop could spin forever.
bool writeAll(int fd, const std::string& text) {
    const char* at = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, at, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        at += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

LocalAnalytics::LocalAnalytics(std::filesystem::path dataDirectory)
    : file_(dataDirectory.empty() ? dataDirectory : dataDirectory / kFileName) {
    line_.reserve(512);
}

void LocalAnalytics::customEvent(const std::string& name, const AnalyticsParameters& parameters) {
    char time[kUtcTimestampSize];
    writeUtcTimestamp(time, std::chrono::system_clock::now());
    if (!file_.empty()) {
        jsonLine(line_, time, name, parameters);
        line_ += '\n';
        appendToFile();
    }
    ++counts_[name];
    // Written over a kept slot: its strings and parameter nodes are reused.
    Event& event = events_.next();
    event.name = name;
    event.parameters = parameters;
    event.time = time;
}

void LocalAnalytics::prepareEvent(const std::string& name, const AnalyticsParameters& parameters) {
    // try_emplace leaves an existing count alone, so preparing an event that was already sent does
    // not reset it.
    counts_.try_emplace(name, 0);
    events_.prepare(Event{name, parameters, std::string(kUtcTimestampSize - 1, '0')});
}

void LocalAnalytics::appendToFile() {
    int fd = openForAppend(file_);
    if (fd < 0 && errno == ENOENT) {
        // The data folder is made on the first event (or again, if it was removed).
        std::error_code ec;
        std::filesystem::create_directories(file_.parent_path(), ec);
        fd = openForAppend(file_);
    }
    bool written = false;
    if (fd >= 0) {
        written = writeAll(fd, line_);
        // close() stands first in the test so that the descriptor is released even after a failed
        // write; an error from it counts as a failed write too.
        written = ::close(fd) == 0 && written;
    }
    if (!written && !failureLogged_) {
        failureLogged_ = true;  // once: a full disk would otherwise flood the log
        Log::warning("Analytics events cannot be written to '" + file_.string() + "'; they are kept in memory.");
    }
}

std::size_t LocalAnalytics::count(const std::string& name) const {
    const auto it = counts_.find(name);
    return it == counts_.end() ? 0 : it->second;
}

}  // namespace quendrel
