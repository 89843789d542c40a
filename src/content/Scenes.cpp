/*
 * Fills the runtime's scene table with one builder each for the menu, gameplay and loading scenes.
 */
#include "content/Scenes.hpp"

#include "content/GameplayScene.hpp"
#include "content/LoadingScene.hpp"
#include "content/MenuScene.hpp"
#include "engine/core/Runtime.hpp"
#include "game/core/BuildIndex.hpp"

namespace quendrel::content {

void registerScenes(Runtime& runtime, const std::filesystem::path& levelFile, int level) {
    runtime.scenes().add(scenes::kMenu, "menu", buildMenuScene);
    LevelSource levels = levelFile.empty() ? levelFiles() : levelFilesWith(levelFile, level);
    // The lambda keeps its own copy of levels, so the builder can still run after this function
    // has returned.
    runtime.scenes().add(scenes::kGameplay, "gameplay",
                         [levels](SceneBuild& build) { buildGameplayScene(build, levels); });
    runtime.scenes().add(scenes::kLoading, "loading", buildLoadingScene);
}

}  // namespace quendrel::content
