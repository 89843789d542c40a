#include "game/hud/HudBackKey.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "game/hud/General.hpp"

namespace quendrel {
namespace {
bool shown(const Ref<SceneObject>& panel) {
    const SceneObject* o = panel.get();
    return o && o->activeInHierarchy();
}
}  // namespace

void HudBackKey::onFrame() {
    if (Input* input = Input::current(); input && input->keyWentDown(Key::Back)) goBack();
}

void HudBackKey::goBack() {
    if (PlatformServices::of(runtime()).overlays().backOut()) return;
    General* g = hub.get();
    if (!g) return;
    if (shown(g->tutorialPanel)) return g->CloseTutorial();
    if (shown(g->pausePanel)) return g->ResumeGameButton();
    if (shown(g->beforeGameOverPanel)) return g->ContinueNoButton();
    if (shown(g->gameoverPanel) || shown(g->completePanel)) return g->MainMenuButton();
    // While a banner plays out the level's end or a crash, there is nothing to pause into.
    if (shown(g->successImage) || shown(g->crashedImage)) return;
    if (shown(g->mainControls)) g->PauseGameButton();
}

}  // namespace quendrel
