#pragma once
// The fuzzers' entry functions. Each takes one input as raw bytes and returns
// nothing when the code under test behaved, or a sentence saying what went
// wrong. The libFuzzer programs and the test suite's replay of the saved crash
// inputs call the same functions, so a replayed input fails the same way.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quendrel::fuzz {

using Result = std::optional<std::string>;
using Entry = Result (*)(std::string_view input);

struct Target {
    const char* name;  // as in fuzz/seeds/<name>/ and fuzz/regressions/<name>/
    Entry entry;
};

// The level file parser on the input as a level file.
Result levelLayout(std::string_view input);
// The settings store opening the input as its settings file and reading keys.
Result settingsRead(std::string_view input);
// The input is "key\0value\0file": open the file, store the value (an integer
// when it is one), save, reopen, and every key must read back as before.
Result settingsRoundTrip(std::string_view input);

const std::vector<Target>& targets();
const Target* findTarget(std::string_view name);

// Runs an entry; an exception escaping the code under test is a failure too.
Result run(const Target& target, std::string_view input);

// The input shown in a failure message: printable ASCII as is, other bytes as \xNN.
std::string printable(std::string_view bytes, std::size_t limit = 200);

}  // namespace quendrel::fuzz
