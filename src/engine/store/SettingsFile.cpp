#include "engine/store/SettingsFile.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace quendrel {
namespace {

using Json = nlohmann::json;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The length of the well-formed UTF-8 sequence at text[i], or 0 when it is not one.
std::size_t sequenceLength(std::string_view text, std::size_t i) {
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    const std::size_t left = text.size() - i;
    const unsigned char c = at(0);
    if (c < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range allowed for the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0) low = 0xA0;   // no overlong forms
        if (c == 0xED) high = 0x9F;  // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0) low = 0x90;
        if (c == 0xF4) high = 0x8F;  // nothing above U+10FFFF
    } else {
        return 0;
    }
    if (left < length || at(1) < low || at(1) > high) return 0;
    for (std::size_t k = 2; k < length; ++k)
        if (!continuation(at(k))) return 0;
    return length;
}

// Replaces every byte that is not part of well-formed UTF-8 with U+FFFD, the way
// the store itself writes such texts; nothing when the text is already fine.
std::optional<std::string> repairedUtf8(std::string_view text) {
    std::optional<std::string> out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = sequenceLength(text, i);
        if (n == 0 && !out) out.emplace(text.substr(0, i));
        if (out) {
            if (n == 0) {
                out->append(kReplacement);
            } else {
                out->append(text.substr(i, n));
            }
        }
        i += n == 0 ? 1 : n;
    }
    return out;
}

// A key as a log line shows it: quoted, escaped, and cut short when long.
std::string quotedKey(std::string_view key) {
    constexpr std::size_t kShown = 48;
    std::string shown(key.substr(0, kShown));
    std::string quoted = Json(shown).dump(-1, ' ', true, Json::error_handler_t::replace);
    if (key.size() > kShown) quoted += "...";
    return quoted;
}

// Builds the values straight from the parser's events: no document tree, no
// conversions that could throw or overflow, and anything nested deeper than a
// value is skipped, however deep it goes.
class SettingsReader final : public nlohmann::json_sax<Json> {
public:
    SettingsReader(std::string_view text, bool textsWereRepaired) : text_(text), repaired_(textsWereRepaired) {}

    bool null() override { return scalar("null is not a number or text"); }
    bool boolean(bool v) override { return scalar(std::string(v ? "true" : "false") + " is not a number or text"); }
    bool number_integer(number_integer_t v) override {
        if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
            return scalar(std::to_string(v) + " is not a 32-bit integer");
        return scalar({}, SettingsValue(static_cast<std::int32_t>(v)));
    }
    bool number_unsigned(number_unsigned_t v) override {
        if (v > static_cast<number_unsigned_t>(std::numeric_limits<std::int32_t>::max()))
            return scalar(std::to_string(v) + " is not a 32-bit integer");
        return scalar({}, SettingsValue(static_cast<std::int32_t>(v)));
    }
    bool number_float(number_float_t, const string_t& text) override {
        return scalar(text.substr(0, 32) + " is not a whole number");
    }
    bool string(string_t& v) override {
        if (depth_ == 2 && inValues_ && repaired_ && v.find(kReplacement) != std::string::npos) noteRepaired();
        return scalar({}, SettingsValue(std::move(v)));
    }
    bool binary(binary_t&) override { return scalar("binary data is not a number or text"); }

    bool start_object(std::size_t) override {
        if (depth_ == 2 && inValues_) confirmLast();
        if (depth_ == 0) {
            topIsObject_ = true;
        } else if (depth_ == 1 && topKey_ == "values") {
            valuesIsObject_ = true;  // a repeated "values" replaces the earlier one, as in any JSON reader
            values_.clear();
            inValues_ = true;
        } else {
            nested("a group of values is not a number or text");
        }
        ++depth_;
        return true;
    }
    bool end_object() override { return leave(); }
    bool start_array(std::size_t) override {
        if (depth_ == 0) return false;  // a list is not our file; no need to read on
        if (depth_ == 2 && inValues_) confirmLast();
        nested("a list is not a number or text");
        ++depth_;
        return true;
    }
    bool end_array() override { return leave(); }
    bool key(string_t& k) override {
        if (depth_ == 1) topKey_ = k;
        if (depth_ == 2 && inValues_) {
            confirmLast();
            key_ = std::move(k);
            if (repaired_ && key_.find(kReplacement) != std::string::npos) noteRepaired();
        }
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        syntaxErrorAt_ = position;
        return false;
    }

    void finish(bool parsed, SettingsFileContents& out) {
        out.outcome = SettingsFileOutcome::Damaged;
        if (newerFormat_) {
            // Whatever else is wrong with it, a later game's file is that game's to mend.
            out.outcome = SettingsFileOutcome::Newer;
            out.reason = std::string("its \"") + kSettingsFormatKey + "\" field is " + std::to_string(*newerFormat_) +
                         ": a newer version of the game wrote it (this one reads format " +
                         std::to_string(kSettingsFormatVersion) + ")";
        } else if (syntaxErrorAt_) {
            out.reason = "it is not valid JSON (it stops making sense at byte " + std::to_string(*syntaxErrorAt_) + ")";
            // A file of ours cut off (or spoilt part way): the values that were
            // whole before the damage are kept. The last one read may have been
            // cut short (a number's last digits), so it goes unless the file
            // went on past it.
            if (formatSeen_ && formatIsOne_) {
                if (lastUnconfirmed_ && !commaBefore(*syntaxErrorAt_)) values_.erase(key_);
                out.values = std::move(values_);
            }
        } else if (!parsed || !topIsObject_ || !valuesIsObject_ || !formatSeen_) {
            out.reason = "it is not a settings file of this game";
        } else if (!formatIsOne_) {
            out.reason = std::string("its \"") + kSettingsFormatKey + "\" field is not the number 1";
        } else {
            out.outcome = SettingsFileOutcome::Loaded;
            out.values = std::move(values_);
            out.droppedValues = std::move(dropped_);
            out.repairedTexts = std::move(repairedKeys_);
        }
    }

private:
    // A scalar anywhere: the format field, a stored value, or something to skip.
    // Either `problem` says why a stored value is left out, or `value` holds it.
    bool scalar(std::string problem, std::optional<SettingsValue> value = std::nullopt) {
        if (depth_ == 0) return false;  // a bare number or text is not our file
        if (depth_ == 1) {
            if (topKey_ == kSettingsFormatKey) {
                formatSeen_ = true;
                const bool whole = value && std::holds_alternative<std::int32_t>(*value);
                formatIsOne_ = whole && std::get<std::int32_t>(*value) == kSettingsFormatVersion;
                if (whole && std::get<std::int32_t>(*value) > kSettingsFormatVersion)
                    newerFormat_ = std::get<std::int32_t>(*value);
            } else if (topKey_ == "values") {
                valuesIsObject_ = false;
                inValues_ = false;
            }
        } else if (depth_ == 2 && inValues_) {
            if (value) {
                values_.insert_or_assign(key_, std::move(*value));
                lastUnconfirmed_ = true;
            } else {
                drop(problem);
            }
        }
        return true;
    }

    // An object or list opening somewhere other than the top or "values".
    void nested(const char* problem) {
        if (depth_ == 1 && topKey_ == kSettingsFormatKey) {
            formatSeen_ = true;
            formatIsOne_ = false;
        } else if (depth_ == 1 && topKey_ == "values") {
            valuesIsObject_ = false;
            inValues_ = false;
        } else if (depth_ == 2 && inValues_) {
            drop(problem);
        }
    }
    bool leave() {
        if (depth_ == 2 && inValues_) confirmLast();
        if (--depth_ == 1) inValues_ = false;
        return true;
    }
    // Something followed the value read last, so it was not cut short.
    void confirmLast() { lastUnconfirmed_ = false; }
    // A file cut off right after a value's comma: that value was whole.
    bool commaBefore(std::size_t errorAt) const {
        std::size_t i = std::min(errorAt, text_.size());
        while (i > 0 && (text_[i - 1] == ' ' || text_[i - 1] == '\n' || text_[i - 1] == '\r' || text_[i - 1] == '\t'))
            --i;
        return i > 0 && text_[i - 1] == ',';
    }
    void drop(const std::string& problem) {
        values_.erase(key_);
        dropped_.push_back(quotedKey(key_) + " (" + problem + ")");
    }
    void noteRepaired() {
        if (repairedKeys_.empty() || repairedKeys_.back() != quotedKey(key_)) repairedKeys_.push_back(quotedKey(key_));
    }

    const std::string_view text_;
    const bool repaired_;
    std::size_t depth_ = 0;
    bool topIsObject_ = false;
    bool valuesIsObject_ = false;
    bool inValues_ = false;  // inside the (last) "values" object
    bool formatSeen_ = false;
    bool formatIsOne_ = false;
    std::optional<std::int32_t> newerFormat_;
    bool lastUnconfirmed_ = false;  // the value read last has nothing after it yet
    std::string topKey_;
    std::string key_;
    SettingsValues values_;
    std::vector<std::string> dropped_;
    std::vector<std::string> repairedKeys_;
    std::optional<std::size_t> syntaxErrorAt_;
};

std::string systemError(const std::string& what) { return what + " (" + std::strerror(errno) + ")"; }

}  // namespace

SettingsFileContents parseSettingsText(std::string_view text) {
    SettingsFileContents out;
    const std::optional<std::string> repaired = repairedUtf8(text);
    const std::string_view json = repaired ? std::string_view(*repaired) : text;
    SettingsReader reader(json, repaired.has_value());
    const bool parsed = Json::sax_parse(json.begin(), json.end(), &reader);
    reader.finish(parsed, out);
    return out;
}

SettingsFileContents readSettingsFile(const std::filesystem::path& file, std::size_t maxBytes) {
    SettingsFileContents out;
    // Non-blocking, so a pipe put where the file belongs cannot stall the start.
    const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return out;  // Missing: a first start
        out.outcome = SettingsFileOutcome::Unreadable;
        out.reason = systemError("it cannot be opened");
        return out;
    }
    const auto fail = [&](SettingsFileOutcome outcome, std::string reason) {
        ::close(fd);
        out.outcome = outcome;
        out.reason = std::move(reason);
        return out;
    };
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(SettingsFileOutcome::Unreadable, systemError("it cannot be examined"));
    if (!S_ISREG(info.st_mode)) return fail(SettingsFileOutcome::Unreadable, "it is not a regular file");
    const auto tooBig = [&](std::uint64_t size) {
        return fail(SettingsFileOutcome::Damaged, "it is " + std::to_string(size) + " bytes, far more than settings take (at most " +
                                                      std::to_string(maxBytes) + ")");
    };
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return tooBig(static_cast<std::uint64_t>(info.st_size));

    // Room for the size it has and a byte more; should it grow while we read,
    // the room grows to one byte past the cap, never further.
    std::string text(static_cast<std::size_t>(info.st_size) + 1, '\0');
    std::size_t got = 0;
    for (;;) {
        if (got == text.size()) {
            if (text.size() > maxBytes) break;
            text.resize(maxBytes + 1);
        }
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(SettingsFileOutcome::Unreadable, systemError("it cannot be read"));
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    if (got > maxBytes) return tooBig(got);
    ::close(fd);
    text.resize(got);
    return parseSettingsText(text);
}

std::string wellFormedUtf8(std::string_view text) {
    if (auto repaired = repairedUtf8(text)) return std::move(*repaired);
    return std::string(text);
}

}  // namespace quendrel
