#pragma once
#include <filesystem>

// The game's scene table: 0 the menu, 1 the gameplay scene, 2 the loading screen.
namespace quendrel {
class Runtime;
}

namespace quendrel::content {

inline constexpr int kMenuScene = 0;
inline constexpr int kGameplayScene = 1;
inline constexpr int kLoadingScene = 2;

// Adds every scene builder of the game to the runtime's scene table. With a
// level file, the gameplay scene plays it in place of the shipped level of the
// number it gives.
void registerScenes(Runtime& runtime, const std::filesystem::path& levelFile = {}, int level = 0);

}  // namespace quendrel::content
