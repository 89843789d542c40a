#include "game/vehicle/CameraLead.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/vehicle/CameraController.hpp"

namespace quendrel {
namespace {
// A direction laid flat and made a unit vector (forward when it points straight up or down).
Vec3 flat(Vec3 v) {
    v.y = 0.f;
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : kForward;
}
}  // namespace

void CameraLead::place() {
    if (!hasObject()) return;
    SceneObject& point = object();
    const float lead = CameraController::TopCamera(runtime()) ? 0.f : backLead;
    point.setLocalPosition(lead * flat(point.localRotation() * kForward));
}

Vec3 CameraLead::focus() const {
    const SceneObject& point = object();
    const SceneObject* car = point.parent();
    const Vec3 base = car ? car->position() : point.position();
    if (CameraController::TopCamera(runtime())) return base;
    return base + lookAhead * flat(point.forward()) + Vec3{0.f, lookAboveCar, 0.f};
}

}  // namespace quendrel
