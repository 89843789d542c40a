#include "content/Scenes.hpp"

#include "content/GameplayScene.hpp"
#include "content/LoadingScene.hpp"
#include "content/MenuScene.hpp"
#include "engine/core/Runtime.hpp"

namespace quendrel::content {

void registerScenes(Runtime& runtime) {
    runtime.scenes().add(kMenuScene, "menu", buildMenuScene);
    runtime.scenes().add(kGameplayScene, "gameplay",
                         [levels = levelFiles()](SceneBuild& build) { buildGameplayScene(build, levels); });
    runtime.scenes().add(kLoadingScene, "loading", buildLoadingScene);
}

}  // namespace quendrel::content
