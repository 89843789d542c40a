/*
 * Lights the highlight each frame from freeFor, where a switched-off volume outranks the owner car
 * and a bay with neither is never free.
 */
#include "game/parking/ParkingSpot.hpp"

#include "game/core/LevelState.hpp"

namespace quendrel {

bool ParkingSpot::freeFor(const SceneObject* carInPlay) const {
    if (volume && !volume->enabled()) return false;
    if (const SceneObject* owner = car.get()) return owner == carInPlay;
    return volume.get() != nullptr;
}

void ParkingSpot::onFrame() {
    SceneObject* glow = highlight.get();
    if (!glow) return;
    glow->setActive(freeFor(LevelState::carInPlay(runtime())));
}

}  // namespace quendrel
