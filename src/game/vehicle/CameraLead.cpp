#include "game/vehicle/CameraLead.hpp"

#include "engine/core/SceneObject.hpp"
#include "game/vehicle/CameraController.hpp"

namespace quendrel {
namespace {
// A direction laid flat and made a unit vector (forward when it points straight up or down).
// A car's footprint and a little room round it.
constexpr float kCarHalfWidth = 1.1f;
constexpr float kCarHalfLength = 2.3f;

Vec3 flat(Vec3 v) {
    v.y = 0.f;
    const float length = glm::length(v);
    return length > 1e-4f ? v / length : kForward;
}
}  // namespace

void CameraLead::place() {
    if (!hasObject()) return;
    framed_ = CameraController::TopCamera(runtime()) && placeOverTheTask();
    if (framed_) return;
    SceneObject& point = object();
    const float lead = CameraController::TopCamera(runtime()) ? 0.f : backLead;
    point.setLocalPosition(lead * flat(point.localRotation() * kForward));
}

bool CameraLead::placeOverTheTask() {
    TopViewFraming* frame = framing.get();
    SceneObject& point = object();
    SceneObject* car = point.parent();
    const CameraController* follow = frame ? frame->object().get<CameraController>() : nullptr;
    // Only the point the camera follows; the others wait as they are.
    if (!hasGoal_ || !car || !follow || follow->target.get() != &point) return false;
    const float carHeading = headingDegrees(*car);
    const GroundBox carBox{car->position(), kCarHalfWidth, kCarHalfLength, carHeading};
    const float above = static_cast<float>(follow->topCameraHeight);
    const float viewHeading = follow->northUpTopView ? 0.f : carHeading;
    const TopViewSpot spot = frame->frame(carBox, goal_, car->position().y + above, viewHeading);
    over_ = spot.over;
    // The camera stands `above` over the point it follows: raise the point so it stands at spot.height.
    const Vec3 world{spot.over.x, spot.height - above, spot.over.z};
    point.setLocalPosition(glm::inverse(car->rotation()) * (world - car->position()));
    return true;
}

Vec3 CameraLead::focus() const {
    const SceneObject& point = object();
    const SceneObject* car = point.parent();
    const Vec3 base = car ? car->position() : point.position();
    if (CameraController::TopCamera(runtime())) return framed_ ? over_ : base;
    return base + lookAhead * flat(point.forward()) + Vec3{0.f, lookAboveCar, 0.f};
}

}  // namespace quendrel
