#pragma once
// The menu scene (build index 0): the main screen, the level selection with its
// chapter pages, the settings panel, and a car on a turntable behind them.
#include "engine/core/SceneTable.hpp"

namespace quendrel::content {

// Links the menu's buttons open.
inline constexpr const char* kRateUsLink = "https://play.google.com/store/apps/details?id=com.quendrel.parking";
inline constexpr const char* kPrivacyLink = "https://quendrel.example.com/privacy";
inline constexpr const char* kMoreGamesLink = "https://play.google.com/store/apps/developer?id=Quendrel+Games";

void buildMenuScene(SceneBuild& build);

}  // namespace quendrel::content
