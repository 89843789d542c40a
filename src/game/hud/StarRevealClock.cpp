#include "game/hud/StarRevealClock.hpp"

#include "engine/core/Runtime.hpp"
#include "game/hud/StarFxController.hpp"

namespace quendrel {

bool StarRevealClock::revealing(Runtime& game) {
    const starFxController* fx = starFxController::myStarFxController(game);
    return fx && fx->isActiveAndEnabled() && !fx->isEnd;
}

void StarRevealClock::onFrame() { runtime().clock().setTimeScale(revealing(runtime()) ? 1.f : 0.f); }

}  // namespace quendrel
