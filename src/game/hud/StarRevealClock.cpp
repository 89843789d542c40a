/*
 * Writes the time scale every frame, 1 during an uncovered star reveal and 0 otherwise, so a scale
 * set elsewhere lasts only until this component's next frame.
 */
#include "game/hud/StarRevealClock.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "game/hud/StarFxController.hpp"

namespace quendrel {

bool StarRevealClock::revealing(Runtime& game) {
    const starFxController* fx = starFxController::myStarFxController(game);
    return fx && fx->isActiveAndEnabled() && !fx->isEnd;
}

bool StarRevealClock::covered(Runtime& game) {
    // Without platform services nothing counts as covering the game.
    PlatformServices* services = game.system<PlatformServices>();
    return services && services->overlays().anyModal();
}

void StarRevealClock::onFrame() {
    Runtime& rt = runtime();
    rt.clock().setTimeScale(revealing(rt) && !covered(rt) ? 1.f : 0.f);
}

}  // namespace quendrel
