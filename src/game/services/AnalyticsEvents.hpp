#pragma once
// Every event the game sends to the analytics service, for the main screen and
// the gameplay HUD. The sender passes its own runtime: the services and the
// stored level are that game's.
#include <cstdint>

namespace quendrel {
class Runtime;
}

namespace quendrel::analytics {

inline constexpr const char* kLevelStart = "level_start";
inline constexpr const char* kLevelComplete = "level_complete";
inline constexpr const char* kLevelIndex = "level_index";

// The service's standard game-start event ("game_start").
void sendGameStart(Runtime& runtime);
// "level_start" / "level_complete" with "level_index" = the stored "LevelNumber".
void sendLevelStart(Runtime& runtime);
void sendLevelComplete(Runtime& runtime);

}  // namespace quendrel::analytics
