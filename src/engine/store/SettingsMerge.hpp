#pragma once
// How a save joins this copy's values with the file as another copy of the game
// (a second window on the same data folder) may have left it since this copy
// last wrote it. Each key has a rule: progress only rises, earnings add up, and
// any other value is the one chosen last.
#include <functional>
#include <string>

#include "engine/store/SettingsFile.hpp"

namespace quendrel {

enum class MergeRule {
    Latest,   // this copy's value when it changed it since its last save, otherwise the file's
    Highest,  // the higher of the two integers (unlocks, best results)
    Sum,      // the file's value plus what this copy added since its last save (coins)
};

using MergeRules = std::function<MergeRule(const std::string& key)>;

// base: this copy's values as it last saved (or loaded) them; mine: its values
// now; theirs: the file now. Keys only the file has are kept. Without rules
// every key is Latest.
SettingsValues mergeSettings(const SettingsValues& base, const SettingsValues& mine, const SettingsValues& theirs,
                             const MergeRules& rules);

}  // namespace quendrel
