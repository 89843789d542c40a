#pragma once
// The game's scenes by build index. Every move between the menu and a level goes
// through the loading screen, which opens LevelsManager::levelToLoad.
namespace quendrel::scenes {

inline constexpr int kMenu = 0;
inline constexpr int kGameplay = 1;
inline constexpr int kLoading = 2;

}  // namespace quendrel::scenes
