#include "game/menus/SplashScript.hpp"

#include "engine/core/Runtime.hpp"
#include "game/core/BuildIndex.hpp"

namespace quendrel {

void SplashScript::onFirstFrame() { Timer = kSplashSeconds; }

void SplashScript::onFrame() {
    Runtime& rt = runtime();
    if (Timer > 0.f) Timer -= rt.clock().deltaTime();
    // Asked again every frame until the scene is replaced.
    if (Timer <= 0.f) rt.loadScene(scenes::kGameplay);
}

}  // namespace quendrel
