/*
 * Moves the camera after its target and lets a pinch change the field of view. The follow step
 * takes stand-off and height from the view flag in the game session, eases heading and height,
 * then closes part of the gap and steps back along the heading. CameraAim turns the camera to that
 * heading, and the next follow step reads it back from the rotation, so the two depend on running
 * in that order.
 */
#include "game/vehicle/CameraController.hpp"

#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/input/ControlKit.hpp"
#include "engine/input/Input.hpp"
#include "engine/view/Camera.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/core/GameSession.hpp"

namespace quendrel {
namespace {
constexpr float kApproach = 0.05f;  // of the remaining way, every frame
constexpr float kPinchMinHeight = 400.f;
constexpr float kMinFieldOfView = 20.f;
constexpr float kMaxFieldOfView = 60.f;

float clamp01(float v) { return v < 0.f ? 0.f : (v > 1.f ? 1.f : v); }

// Moves an angle toward another by a fraction of the short way around.
float lerpAngle(float from, float to, float t) {
    // From 350 to 10 the difference is -340, which becomes +20, so the angle goes on through 360
    // instead of swinging back. The result is not wrapped into 0 to 360.
    float delta = std::fmod(to - from, 360.f);
    if (delta > 180.f) delta -= 360.f;
    if (delta < -180.f) delta += 360.f;
    return from + delta * clamp01(t);
}
}  // namespace

float headingDegrees(const SceneObject& o) { return toEulerDegrees(o.rotation()).y; }

bool& CameraController::TopCamera(Runtime& runtime) { return GameSession::of(runtime).topCamera; }

void CameraController::onFirstFrame() { TopCamera(runtime()) = startInTopView; }

void CameraController::onFrame() { pinchZoom(); }

void CameraController::onAfterFrame() { follow(); }

void CameraController::follow() {
    Runtime& rt = runtime();
    // Searched again on each frame while the Ref is empty, so a car that appears later is still
    // picked up.
    if (!target) target = rt.findWithTag("Player");

    if (rt.loadedSceneIndex() == scenes::kMenu)
        if (SceneObject* point = cameraPoint.get()) {
            // Named once: the name is too long for a string kept in place, and this runs every frame.
            static const std::string kDragArea = "CameraController", kAxis = "Horizontal";
            const float turn = ControlKit::of(rt).axis(kDragArea, kAxis);
            point->setLocalEulerDegrees({0.f, point->localEulerDegrees().y + turn, 0.f});
        }

    // Both values are rewritten every frame, so a view switch takes effect at once and anything
    // else written to them is lost.
    if (TopCamera(runtime())) {
        distance = static_cast<float>(topCameraDistance);
        height = static_cast<float>(topCameraHeight);
    } else {
        distance = static_cast<float>(backCameraDistance);
        height = static_cast<float>(backCameraHeight);
    }
    SceneObject* t = target.get();
    if (!t) return;  // nothing to follow: a scene without a car

    const float dt = rt.clock().deltaTime();
    const float wantedHeading = TopCamera(runtime()) && northUpTopView ? 0.f : headingDegrees(*t);
    const float wantedHeight = t->position().y + height;
    SceneObject& self = object();
    if (startAtRest && !placed_) {
        // Where steps 8 and 9 balance: 20 stand-off steps behind the target.
        placed_ = true;
        heading_ = wantedHeading;
        const float w = glm::radians(wantedHeading);
        Vec3 rest = t->position() - (distance / kApproach) * Vec3{std::sin(w), 0.f, std::cos(w)};
        rest.y = wantedHeight;
        self.setPosition(rest);
        return;
    }
    float heading = headingDegrees(self);
    float currentHeight = self.position().y;
    heading = lerpAngle(heading, wantedHeading, rotationDamping * dt);
    heading_ = heading;
    currentHeight = currentHeight + (wantedHeight - currentHeight) * clamp01(heightDamping * dt);

    Vec3 p = self.position();
    // The approach and the step back are both per frame, so the resting distance does not depend
    // on the frame rate. With distance 0.5 and the camera 10 behind, it gains 0.5 and gives 0.5
    // back; scaling only one by time would move that balance.
    p += kApproach * (t->position() - p);
    const float h = glm::radians(heading);
    p -= distance * Vec3{std::sin(h), 0.f, std::cos(h)};
    p.y = currentHeight;
    self.setPosition(p);
}

void CameraController::pinchZoom() {
    const Input& input = Input::of(runtime());
    if (input.touchCount() != 2) return;
    const Touch& a = input.touch(0);
    const Touch& b = input.touch(1);
    if (!(a.position.y > kPinchMinHeight && b.position.y > kPinchMinHeight)) return;
    const float before = glm::distance(a.position - a.deltaPosition, b.position - b.deltaPosition);
    const float now = glm::distance(a.position, b.position);
    Camera* camera = object().get<Camera>();
    if (!camera) return;
    // Fingers closing from 300 to 250 apart widen the view by 5 degrees at the default speed of
    // 0.1; spreading them narrows it.
    float fov = camera->fieldOfView + (before - now) * perspectiveZoomSpeed;
    camera->fieldOfView = fov < kMinFieldOfView ? kMinFieldOfView : (fov > kMaxFieldOfView ? kMaxFieldOfView : fov);
}

}  // namespace quendrel
