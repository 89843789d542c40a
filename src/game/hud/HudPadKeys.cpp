#include "game/hud/HudPadKeys.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/Show.hpp"
#include "game/hud/General.hpp"

namespace quendrel {
namespace {
// Presses a button the way a tap would; false when it is hidden or greyed out.
bool press(const Ref<Button>& ref) {
    Button* b = ref.get();
    if (!b || !b->isActiveAndEnabled() || !b->interactable) return false;
    b->click();
    return true;
}
}  // namespace

void HudPadKeys::onFrame() {
    const Input& input = Input::of(runtime());
    if (input.padLost()) press(pauseButton);
    if (input.keyWentDown(Key::LookBack)) press(lookBackButton);
    if (input.keyWentDown(Key::Camera)) press(cameraButton);
    if (input.keyWentDown(Key::Pause) && !press(pauseButton)) {
        General* g = hub.get();
        if (g && isShown(g->pausePanel)) g->ResumeGameButton();
    }
}

}  // namespace quendrel
