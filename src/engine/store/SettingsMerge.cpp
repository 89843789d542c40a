/*
 * Joins three maps key by key: the result starts as a copy of the file's values, and each key this
 * copy holds is then added or settled by its rule. The inputs are not changed. A missing key is
 * not taken as a deletion, so a key held by either side is in the result.
 */
#include "engine/store/SettingsMerge.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace quendrel {
namespace {

const SettingsValue* find(const SettingsValues& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : &it->second;
}

const std::int32_t* number(const SettingsValue* value) { return value ? std::get_if<std::int32_t>(value) : nullptr; }

std::int32_t clamped(std::int64_t v) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(v, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

SettingsValue merged(MergeRule rule, const SettingsValue* base, const SettingsValue& mine, const SettingsValue& theirs) {
    const std::int32_t* m = number(&mine);
    const std::int32_t* t = number(&theirs);
    if (rule == MergeRule::Highest && m && t) return std::max(*m, *t);
    if (rule == MergeRule::Sum && m && t) {
        const std::int32_t* b = number(base);
        // With base 100, mine 130 and the file at 120 this gives 120 + 30 = 150. Without an
        // integer base, all of mine counts as added; 64-bit arithmetic keeps the sum from
        // overflowing before the clamp.
        return clamped(std::int64_t{*t} + (std::int64_t{*m} - (b ? *b : 0)));
    }
    // Highest and Sum also end here when either side holds text.
    const bool changedHere = !base || *base != mine;
    return changedHere ? mine : theirs;
}

}  // namespace

SettingsValues mergeSettings(const SettingsValues& base, const SettingsValues& mine, const SettingsValues& theirs,
                             const MergeRules& rules) {
    SettingsValues out = theirs;
    for (const auto& [key, value] : mine) {
        const auto it = out.find(key);
        if (it == out.end()) {
            out.emplace(key, value);
            continue;
        }
        const MergeRule rule = rules ? rules(key) : MergeRule::Latest;
        it->second = merged(rule, find(base, key), value, it->second);
    }
    return out;
}

}  // namespace quendrel
