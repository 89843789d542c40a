#pragma once
#include <filesystem>

// The game's scene table, by the build indices of game/core/BuildIndex.hpp.
namespace quendrel {
class Runtime;
}

namespace quendrel::content {

// Adds every scene builder of the game to the runtime's scene table. With a
// level file, the gameplay scene plays it in place of the shipped level of the
// number it gives.
void registerScenes(Runtime& runtime, const std::filesystem::path& levelFile = {}, int level = 0);

}  // namespace quendrel::content
