#pragma once
// Reading the settings file. Whatever bytes are on disk, reading ends in one of
// five outcomes and never throws: no file yet, loaded (perhaps with single bad
// values left out), damaged (cannot be parsed as our file: set it aside, keeping
// the values that were whole before the damage), unreadable (it is there but
// cannot be read: leave it alone and do not save), or newer (a later version of
// the game wrote it: leave it alone and do not save).
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

namespace quendrel {

using SettingsValue = std::variant<std::int32_t, std::string>;
using SettingsValues = std::unordered_map<std::string, SettingsValue>;

// The file is {"quendrel-settings": 1, "values": {"Key": 3, "Other": "text"}}.
inline constexpr const char* kSettingsFormatKey = "quendrel-settings";
inline constexpr int kSettingsFormatVersion = 1;
// Real files are well under a kilobyte; anything this big is not ours. The
// writer refuses to write more, so every file it writes reads back.
inline constexpr std::size_t kMaxSettingsFileBytes = 1024 * 1024;

enum class SettingsFileOutcome { Missing, Loaded, Damaged, Unreadable, Newer };

struct SettingsFileContents {
    SettingsFileOutcome outcome = SettingsFileOutcome::Missing;
    SettingsValues values;
    // Damaged, unreadable or newer: why, as a clause ("it is not valid JSON").
    std::string reason;
    // Loaded: every value. Damaged: the values that were whole before the
    // damage (a file of ours cut off), often none.
    // Loaded: the keys whose values were left out, each with why.
    std::vector<std::string> droppedValues;
    // Loaded: the keys whose key or text had bytes that are not UTF-8, now U+FFFD.
    std::vector<std::string> repairedTexts;
};

// The text with every byte that is not part of well-formed UTF-8 replaced by
// U+FFFD, as the file keeps it: the store holds only what it can write back.
std::string wellFormedUtf8(std::string_view text);

// Parses the text of a settings file (never Missing or Unreadable).
SettingsFileContents parseSettingsText(std::string_view text);

// Reads and parses the file. Files larger than maxBytes are damaged and are not
// read beyond that; anything that is not a regular file is unreadable.
SettingsFileContents readSettingsFile(const std::filesystem::path& file,
                                      std::size_t maxBytes = kMaxSettingsFileBytes);

}  // namespace quendrel
