#pragma once
// Every key the game keeps in the settings store.
#include <string>

#include "engine/store/SettingsMerge.hpp"

namespace quendrel::keys {

inline constexpr const char* LevelNumber = "LevelNumber";
inline constexpr const char* TotalCoins = "TotalCoins";
// The control mode: 1 touch buttons, 2 tilt, 3 the on-screen steering wheel
// (added later; 1 and 2 keep their first meaning). A first start stores 1.
inline constexpr const char* Controller = "Controller";
inline constexpr int kButtonsMode = 1;
inline constexpr int kTiltMode = 2;
inline constexpr int kWheelMode = 3;
inline constexpr const char* SOUND = "SOUND";  // "On" / "Off", written by the main screen
inline constexpr const char* Sound = "Sound";  // 0 on / 1 off, written by the level selection
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* GEM = "GEM";
inline constexpr const char* Stars = "Stars";
// The driving assists of the settings panel (see game/assists/AssistChoices.hpp).
inline constexpr const char* GuideLines = "GuideLines";  // absent: first levels only; 1 on; 0 off
inline constexpr const char* Sensors = "Sensors";        // absent or 1: on; 0 off

// How a save joins these keys with the file when another copy of the game on
// the same data folder saved meanwhile: unlocks, best stars and the gem count
// only rise, coins earned by either copy add up, every other key keeps the
// value chosen last.
MergeRule mergeRule(const std::string& key);

// "LEVEL02" .. "LEVEL10": the unlock key of level n (2 to 10).
const char* unlockKey(int level);

// "BestStars01" .. "BestStars10": the most stars level n (1 to 10) was won with,
// 1 to 3; absent until it is first won.
const char* bestStarsKey(int level);

}  // namespace quendrel::keys
