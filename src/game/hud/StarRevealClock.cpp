/*
 * Sets the game clock's time scale every frame: 1 while the newest star controller is active and
 * unfinished, otherwise 0.
 */
#include "game/hud/StarRevealClock.hpp"

#include "engine/core/Runtime.hpp"
#include "game/hud/StarFxController.hpp"

namespace quendrel {

bool StarRevealClock::revealing() {
    const starFxController* fx = starFxController::myStarFxController.get();
    return fx && fx->isActiveAndEnabled() && !fx->isEnd;
}

void StarRevealClock::onFrame() { runtime().clock().setTimeScale(revealing() ? 1.f : 0.f); }

}  // namespace quendrel
