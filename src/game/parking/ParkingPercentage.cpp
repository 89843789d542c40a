#include "game/parking/ParkingPercentage.hpp"

#include <cmath>

#include "engine/physics/Collider.hpp"
#include "engine/platform/Log.hpp"

namespace quendrel {

void ParkingPercentage::onTriggerStay(Collider& other) {
    // The car's own tag: its body collider reports as the car that carries it.
    if (other.reportingObject().tag() != "Car1") return;
    SceneObject* reference = car.get();
    if (!reference) return;
    const float distance = glm::distance(reference->position(), object().position());
    const float alignment = std::fabs(glm::dot(reference->forward(), object().forward()));
    if (distance <= minDistance && alignment >= minDot) Log::debug("Working");
}

}  // namespace quendrel
