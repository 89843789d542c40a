#include "game/parking/ParkingSpot.hpp"

#include "game/hud/General.hpp"

namespace quendrel {

bool ParkingSpot::freeFor(const SceneObject* carInPlay) const {
    if (volume && !volume->enabled()) return false;
    if (const SceneObject* owner = car.get()) return owner == carInPlay;
    return volume.get() != nullptr;
}

void ParkingSpot::onFrame() {
    SceneObject* glow = highlight.get();
    if (!glow) return;
    const General* hub = General::Instance();
    glow->setActive(freeFor(hub ? hub->activeCarController.get() : nullptr));
}

}  // namespace quendrel
