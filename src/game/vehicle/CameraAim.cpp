#include "game/vehicle/CameraAim.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "game/vehicle/CameraController.hpp"
#include "game/vehicle/CameraLead.hpp"

namespace quendrel {

void CameraAim::onAfterFrame() {
    CameraController* follow = object().get<CameraController>();
    SceneObject* target = follow ? follow->target.get() : nullptr;
    if (!target) return;
    // A camera point that leads its car names the point to look at.
    const CameraLead* lead = target->get<CameraLead>();
    const Vec3 aim = lead ? lead->focus() : target->position() + Vec3{0.f, lookAboveTarget, 0.f};
    const Vec3 to = aim - object().position();
    const float flat = std::sqrt(to.x * to.x + to.z * to.z);
    // Positive X pitches the view down; straight above the target it looks straight down.
    const float pitch = glm::degrees(std::atan2(-to.y, flat));
    object().setRotation(eulerDegrees({pitch, follow->smoothedHeading(), 0.f}));
}

}  // namespace quendrel
