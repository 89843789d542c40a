#include "game/parking/ParkingTriggerRelay.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/core/LevelState.hpp"

namespace quendrel {

Component* ParkingTriggerRelay::receiver() const {
    Component* target = driver.get();
    // A switched-off driver hears nothing, as if the engine reported to it directly.
    if (!target || target == this || !target->isActiveAndEnabled()) return nullptr;
    // With a hub in the scene, only the car in play parks.
    if (LevelState::hud(runtime()) && LevelState::carInPlay(runtime()) != &object()) return nullptr;
    return target;
}

void ParkingTriggerRelay::onTriggerStay(Collider& other) {
    if (Component* target = receiver()) target->onTriggerStay(other);
}

void ParkingTriggerRelay::onTriggerExit(Collider& other) {
    if (Component* target = receiver()) target->onTriggerExit(other);
}

}  // namespace quendrel
