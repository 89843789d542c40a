// The settings store fed a fuzzed settings file. Only the store's public
// operations are used, and nothing is assumed about how it treats a damaged
// file (kept, set aside, logged): it must not crash, throw or misbehave, and
// whatever it reads must survive a save and a reopen unchanged.
#include <charconv>
#include <nlohmann/json.hpp>
#include <set>

#include "FuzzEntries.hpp"
#include "ScratchFolder.hpp"
#include "engine/store/SettingsStore.hpp"

namespace quendrel::fuzz {
namespace {

constexpr std::size_t kMaxFileKeys = 64;

// The game's own keys, and the keys the file names (when it is JSON), so that
// a value the file does hold is among those read.
std::set<std::string> keysToRead(std::string_view file) {
    std::set<std::string> keys{"LevelNumber", "LEVEL02", "LEVEL03", "LEVEL04", "LEVEL05", "LEVEL06",
                               "LEVEL07",     "LEVEL08", "LEVEL09", "LEVEL10", "TotalCoins", "Controller",
                               "SOUND",       "Sound",   "Tutorial", "GEM",    "Stars"};
    const nlohmann::json doc = nlohmann::json::parse(file.begin(), file.end(), nullptr, false);
    auto collect = [&](const nlohmann::json& object) {
        if (!object.is_object()) return;
        for (auto it = object.begin(); it != object.end() && keys.size() < kMaxFileKeys; ++it) keys.insert(it.key());
    };
    if (!doc.is_discarded()) {
        collect(doc);
        if (doc.is_object())
            for (const auto& item : doc.items()) collect(item.value());
    }
    return keys;
}

struct Reading {
    bool has = false;
    std::int32_t number = 0;
    std::string text;
    bool operator==(const Reading&) const = default;
};

Reading read(const SettingsStore& store, const std::string& key) {
    return {store.hasKey(key), store.getInt(key), store.getString(key)};
}

std::string describe(const Reading& r) {
    if (!r.has) return "absent";
    return "int " + std::to_string(r.number) + " / text \"" + printable(r.text, 60) + "\"";
}

// "key\0value\0file"; with no NUL the whole input is the file.
struct RoundTripInput {
    std::string key = "TotalCoins";
    std::string value = "1000";
    std::string_view file;
};

RoundTripInput split(std::string_view input) {
    RoundTripInput in;
    const std::size_t keyEnd = input.find('\0');
    if (keyEnd == std::string_view::npos) {
        in.file = input;
        return in;
    }
    in.key = std::string(input.substr(0, keyEnd));
    const std::size_t valueEnd = input.find('\0', keyEnd + 1);
    if (valueEnd == std::string_view::npos) {
        in.value = std::string(input.substr(keyEnd + 1));
        return in;
    }
    in.value = std::string(input.substr(keyEnd + 1, valueEnd - keyEnd - 1));
    in.file = input.substr(valueEnd + 1);
    return in;
}

std::optional<std::int32_t> wholeNumber(const std::string& text) {
    std::int32_t n = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, n);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return n;
}

}  // namespace

Result settingsRead(std::string_view input) {
    ScratchFolder folder;
    const auto file = folder.write(SettingsStore::kFileName, input);
    SettingsStore store(file);
    for (const std::string& key : keysToRead(input)) {
        const Reading r = read(store, key);
        if (!r.has && (r.number != 0 || !r.text.empty()))
            return "key '" + printable(key) + "' is absent but reads " + describe({true, r.number, r.text});
        if (r.number != 0 && !r.text.empty())
            return "key '" + printable(key) + "' reads both as an integer and as a text: " + describe(r);
    }
    return std::nullopt;
}

Result settingsRoundTrip(std::string_view input) {
    const RoundTripInput in = split(input);
    std::set<std::string> keys = keysToRead(in.file);
    keys.insert(in.key);

    ScratchFolder folder;
    const auto file = folder.write(SettingsStore::kFileName, in.file);
    std::vector<Reading> before;
    {
        SettingsStore store(file);
        if (auto n = wholeNumber(in.value))
            store.setInt(in.key, *n);
        else
            store.setString(in.key, in.value);
        store.flushAndWait();
        // A file the store leaves alone (a newer game's) is not saved over: nothing to read back.
        if (!store.saving()) return std::nullopt;
        for (const std::string& key : keys) before.push_back(read(store, key));
    }
    SettingsStore reopened(file);
    std::size_t i = 0;
    for (const std::string& key : keys) {
        const Reading after = read(reopened, key);
        if (!(after == before[i]))
            return "after storing '" + printable(in.key) + "' = \"" + printable(in.value) +
                   "\", saving and reopening, key '" + printable(key) + "' reads " + describe(after) +
                   " instead of " + describe(before[i]);
        ++i;
    }
    return std::nullopt;
}

}  // namespace quendrel::fuzz
