#pragma once
// Every key the game keeps in the settings store.
namespace quendrel::keys {

inline constexpr const char* LevelNumber = "LevelNumber";
inline constexpr const char* TotalCoins = "TotalCoins";
inline constexpr const char* Controller = "Controller";
inline constexpr const char* SOUND = "SOUND";  // "On" / "Off", written by the main screen
inline constexpr const char* Sound = "Sound";  // 0 on / 1 off, written by the level selection
inline constexpr const char* Tutorial = "Tutorial";
inline constexpr const char* GEM = "GEM";
inline constexpr const char* Stars = "Stars";
// The driving assists of the settings panel (see game/assists/AssistChoices.hpp).
inline constexpr const char* GuideLines = "GuideLines";  // absent: first levels only; 1 on; 0 off
inline constexpr const char* Sensors = "Sensors";        // absent or 1: on; 0 off

// "LEVEL02" .. "LEVEL10": the unlock key of level n (2 to 10).
const char* unlockKey(int level);

// "BestStars01" .. "BestStars10": the most stars level n (1 to 10) was won with,
// 1 to 3; absent until it is first won.
const char* bestStarsKey(int level);

}  // namespace quendrel::keys
