#include "content/Scenes.hpp"

#include "content/GameplayScene.hpp"
#include "content/LoadingScene.hpp"
#include "content/MenuScene.hpp"
#include "engine/core/Runtime.hpp"

namespace quendrel::content {

void registerScenes(Runtime& runtime) {
    // The scenes are filled in as their components arrive; until then each is an
    // empty scene so the program can start and load them.
    runtime.scenes().add(kMenuScene, "menu", buildMenuScene);
    runtime.scenes().add(kGameplayScene, "gameplay",
                         [levels = levelFiles()](SceneBuild& build) { buildGameplayScene(build, levels); });
    runtime.scenes().add(kLoadingScene, "loading", buildLoadingScene);
}

}  // namespace quendrel::content
