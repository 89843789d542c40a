#include "game/vehicle/ParkingAutopilot.hpp"

#include <cmath>
#include <limits>

#include "engine/core/Runtime.hpp"
#include "engine/input/ControlKit.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/physics/RigidBody.hpp"
#include "game/hud/General.hpp"
#include "game/parking/FreeBayHighlight.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
namespace {
constexpr const char* kControls[] = {"Gas", "Brake", "Left", "Right"};
constexpr std::int64_t kFingerBase = 9000;  // touch ids of the autopilot's fingers
constexpr float kWheelBase = 2.7f;
constexpr float kMaxSteer = 35.f;
constexpr float kHoldBrakeDeceleration = 7.f;  // what the no-pedal brake gives, roughly

bool screensUp(const General& hub) {
    for (const Ref<SceneObject>* o : {&hub.successImage, &hub.crashedImage, &hub.beforeGameOverPanel,
                                      &hub.gameoverPanel, &hub.completePanel, &hub.pausePanel, &hub.tutorialPanel})
        if (*o && (*o)->activeInHierarchy()) return true;
    return false;
}
}  // namespace

void ParkingAutopilot::press(const std::string& control, bool down) {
    int index = 0;
    while (index < 4 && control != kControls[index]) ++index;
    if (index == 4 || held_[index] == down) return;
    Input* input = Input::current();
    TouchControl* button = ControlKit::current().find(control);
    if (!input || (down && !button)) return;
    const std::int64_t finger = kFingerBase + index;
    if (down) {
        input->touchDown(finger, button->rect(runtime().screenSize()).center());
    } else {
        input->touchUp(finger, button ? button->rect(runtime().screenSize()).center() : glm::vec2{0.f});
    }
    held_[index] = down;
}

void ParkingAutopilot::releaseAll() {
    for (const char* c : kControls) press(c, false);
}

void ParkingAutopilot::onDeactivated() { releaseAll(); }

SceneObject* ParkingAutopilot::chooseBay(const SceneObject& car) const {
    SceneObject* best = nullptr;
    float bestDistance = std::numeric_limits<float>::max();
    for (FreeBayHighlight* bay : runtime().findComponents<FreeBayHighlight>()) {
        if (!bay->volume || !bay->volume->enabled()) continue;
        const float d = glm::distance(bay->object().position(), car.position());
        if (d < bestDistance) {
            bestDistance = d;
            best = &bay->object();
        }
    }
    return best;
}

void ParkingAutopilot::onFrame() {
    General* hub = General::Instance();
    SceneObject* car = hub ? hub->activeCarController.get() : nullptr;
    CarController* controller = car ? car->get<CarController>() : nullptr;
    if (!car || !controller || !controller->enabled() || screensUp(*hub)) {
        releaseAll();
        return;
    }
    if (car_.get() != car) {
        car_ = car;
        bay_ = chooseBay(*car);
    }
    SceneObject* bay = bay_.get();
    if (!bay) {
        releaseAll();
        return;
    }

    // Where the car stands relative to the bay's axis.
    const Vec3 axis = bay->forward();
    const Vec3 offset = car->position() - bay->position();
    const float along = glm::dot(offset, axis);
    remaining_ = -along;

    // Steering: pure pursuit of a point on the axis a little ahead of the car.
    const Vec3 aim = bay->position() + axis * (along + lookAhead);
    const Vec3 toAim = aim - car->position();
    const float ahead = glm::dot(toAim, car->forward());
    const float right = glm::dot(toAim, car->right());
    const float alpha = std::atan2(right, ahead);
    const float distance = std::sqrt(ahead * ahead + right * right);
    float wanted = glm::degrees(std::atan2(2.f * kWheelBase * std::sin(alpha), distance));
    wanted = glm::clamp(wanted, -kMaxSteer, kMaxSteer);

    const float speed = controller->thisrb ? controller->thisrb->speed() : 0.f;
    const float forwardSpeed = controller->thisrb ? glm::dot(controller->thisrb->velocity(), car->forward()) : 0.f;
    bool gas = false, brake = false;
    if (remaining_ < -0.25f) {
        // Past the centre: back up slowly with the wheels straight.
        wanted = 0.f;
        brake = forwardSpeed > -0.8f;
    } else {
        const float stopping = speed * speed / (2.f * kHoldBrakeDeceleration) + stopTolerance;
        const float target = std::min(cruiseSpeed, std::sqrt(2.f * 1.2f * std::max(remaining_ - 0.1f, 0.f)));
        gas = remaining_ > stopping && speed < target;
    }

    const float steer = controller->frontLeftWheel ? controller->frontLeftWheel->steerAngle : 0.f;
    const bool steerRight = wanted > steer + 2.f;
    const bool steerLeft = wanted < steer - 2.f;
    press("Gas", gas);
    press("Brake", brake);
    press("Right", steerRight);
    press("Left", steerLeft && !steerRight);
}

}  // namespace quendrel
