#include "engine/input/TouchControls.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {
namespace {
constexpr float kPi = 3.14159265f;
}

void TouchButton::updateControl(std::span<const Touch* const> fingers, const ScreenRect& rect, float) {
    held_ = std::any_of(fingers.begin(), fingers.end(), [&](const Touch* t) { return rect.contains(t->position); });
}

// ------------------------------------------------------------ steering wheel

float SteeringWheel::axis(const std::string& axisName) const {
    if (axisName != "Horizontal" || maxAngle <= 0.f) return 0.f;
    const float full = std::clamp(fullTurnAxis, 0.f, kLargestSteeringAxis);
    return std::clamp(angle_ / maxAngle, -1.f, 1.f) * full;
}

void SteeringWheel::updateControl(std::span<const Touch* const> fingers, const ScreenRect& rect, float realDt) {
    grabbed_ = !fingers.empty();
    if (!grabbed_) {
        const float limit = std::max(maxAngle, 0.f);
        const Input& keys = Input::of(runtime());
        const bool right = keys.keyHeld(Key::RightArrow) || keys.keyHeld(Key::D);
        const bool left = keys.keyHeld(Key::LeftArrow) || keys.keyHeld(Key::A);
        if (right != left) {  // a key turns the wheel toward its lock, and holds it there
            const float turn = std::max(keyTurnSpeed, 0.f) * std::max(realDt, 0.f);
            angle_ = right ? std::min(limit, angle_ + turn) : std::max(-limit, angle_ - turn);
            return;
        }
        const float back = std::max(returnSpeed, 0.f) * std::max(realDt, 0.f);
        angle_ = angle_ > 0.f ? std::max(0.f, angle_ - back) : std::min(0.f, angle_ + back);
        return;
    }
    // The first finger turns the wheel by the angle it swept round the centre.
    const Touch& t = *fingers.front();
    const glm::vec2 centre = rect.center();
    const glm::vec2 now = t.position - centre;
    const glm::vec2 before = t.position - t.deltaPosition - centre;
    // Near the hub the angle of a finger jumps about; ignore it there.
    const float hub = 0.1f * std::min(rect.width, rect.height);
    if (glm::dot(now, now) < hub * hub || glm::dot(before, before) < hub * hub) return;
    float swept = std::atan2(now.y, now.x) - std::atan2(before.y, before.x);
    if (swept > kPi) swept -= 2 * kPi;
    if (swept < -kPi) swept += 2 * kPi;
    // Screen y is up, so a clockwise drag sweeps a negative angle: that is a right turn.
    const float limit = std::max(maxAngle, 0.f);
    angle_ = std::clamp(angle_ - swept * 180.f / kPi, -limit, limit);
}

void SteeringWheel::resetControl() {
    angle_ = 0.f;
    grabbed_ = false;
}

// ---------------------------------------------------------------- drag area

float DragArea::axis(const std::string& axisName) const { return axisName == "Horizontal" ? horizontal_ : 0.f; }

void DragArea::updateControl(std::span<const Touch* const> fingers, const ScreenRect&, float) {
    dragging_ = !fingers.empty();
    horizontal_ = 0.f;
    const float full = fullScaleDrag * runtime().screenSize().y;
    if (!dragging_ || !(full > 0.f)) return;
    horizontal_ = std::clamp(fingers.front()->deltaPosition.x / full, -1.f, 1.f);
}

void DragArea::resetControl() {
    horizontal_ = 0.f;
    dragging_ = false;
}

}  // namespace quendrel
