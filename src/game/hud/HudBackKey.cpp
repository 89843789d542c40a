#include "game/hud/HudBackKey.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "game/core/Show.hpp"
#include "game/hud/General.hpp"

namespace quendrel {
void HudBackKey::onFrame() {
    if (Input::of(runtime()).keyWentDown(Key::Back)) goBack();
}

void HudBackKey::goBack() {
    if (PlatformServices::of(runtime()).overlays().backOut()) return;
    General* g = hub.get();
    if (!g) return;
    if (isShown(g->tutorialPanel)) return g->CloseTutorial();
    if (isShown(g->pausePanel)) return g->ResumeGameButton();
    if (isShown(g->beforeGameOverPanel)) return g->ContinueNoButton();
    if (isShown(g->gameoverPanel) || isShown(g->completePanel)) return g->MainMenuButton();
    // While a banner plays out the level's end or a crash, there is nothing to pause into.
    if (isShown(g->successImage) || isShown(g->crashedImage)) return;
    if (isShown(g->mainControls)) g->PauseGameButton();
}

}  // namespace quendrel
