/*
 * Each frame measures the car against the bay's axis, picks an aim point and a direction of
 * travel, and turns them into pedal and arrow presses that the car's own controller reads as
 * player input. Approach leads to Align, and a car stopped out of line goes through BackUp to
 * Approach again. The geometry is worked out for the end of the car that enters the bay, `facing_`
 * telling which, and is converted to real forward or reverse only at the end.
 */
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
// The order is shared with the key list in press() and with held_, which are indexed by position
// here.
constexpr const char* kControls[] = {"Gas", "Brake", "Left", "Right"};
constexpr std::int64_t kFingerBase = 9000;  // touch ids of the autopilot's fingers
constexpr float kWheelBase = 2.7f;
constexpr float kMaxSteer = 35.f;
constexpr float kHoldBrakeDeceleration = 7.f;  // what the no-pedal brake gives, roughly

// Panels that are not set are skipped.
bool screensUp(const General& hub) {
    for (const Ref<SceneObject>* o : {&hub.successImage, &hub.crashedImage, &hub.beforeGameOverPanel,
                                      &hub.gameoverPanel, &hub.completePanel, &hub.pausePanel, &hub.tutorialPanel})
        if (*o && (*o)->activeInHierarchy()) return true;
    return false;
}
}  // namespace

// Sends input only when a control changes state. held_ is updated after the event has gone out, so
// a press that finds no input or no button is tried again on the next call.
void ParkingAutopilot::press(const std::string& control, bool down) {
    int index = 0;
    while (index < 4 && control != kControls[index]) ++index;
    if (index == 4 || held_[index] == down) return;
    Input* input = Input::current();
    if (!input) return;
    if (pressKeys) {
        const Key keys[] = {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow};
        down ? input->keyDown(keys[index]) : input->keyUp(keys[index]);
        held_[index] = down;
        return;
    }
    TouchControl* button = ControlKit::current().find(control);
    if (down && !button) return;
    // Each control has a finger of its own, so a pedal and an arrow can be held together.
    const std::int64_t finger = kFingerBase + index;
    if (down) {
        input->touchDown(finger, button->rect(runtime().screenSize()).center());
    } else {
        // A release goes through even when the button can no longer be found, so its finger does
        // not stay down.
        input->touchUp(finger, button ? button->rect(runtime().screenSize()).center() : glm::vec2{0.f});
    }
    held_[index] = down;
}

void ParkingAutopilot::releaseAll() {
    for (const char* c : kControls) press(c, false);
}

void ParkingAutopilot::onDeactivated() { releaseAll(); }

// Picks the nearest bay whose volume is enabled, or returns null when there is none.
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
    // Lets go of everything when there is nothing to drive or a screen is up. car_ and the phase
    // are kept, so the same car later resumes where it was.
    if (!car || !controller || !controller->enabled() || screensUp(*hub)) {
        releaseAll();
        return;
    }
    // A different car in play starts afresh. The bay is chosen once here and kept, so it does not
    // change while the car drives.
    if (car_.get() != car) {
        car_ = car;
        bay_ = chooseBay(*car);
        phase_ = Phase::Approach;
        facing_ = 0.f;
        approachWay_ = 1.f;
    }
    SceneObject* bay = bay_.get();
    if (!bay) {
        releaseAll();
        return;
    }
    const float dt = runtime().clock().deltaTime();
    const Vec3 axis = bay->forward();
    // The car goes into the bay nose first, or tail first when it faces away
    // (the bay counts a car either way round); decided again on the bay's axis.
    const auto faceTheBay = [&] { facing_ = glm::dot(car->forward(), axis) >= 0.f ? 1.f : -1.f; };
    // Zero means undecided, as set for a new car.
    if (facing_ == 0.f) faceTheBay();
    Vec3 nose = car->forward() * facing_, side = car->right() * facing_;

    // Where the car stands relative to the bay's axis.
    const Vec3 offset = car->position() - bay->position();
    // Negative in front of the centre: a car 9 units short of it has along = -9 and remaining_ =
    // 9.
    const float along = glm::dot(offset, axis);
    const float lateral = glm::dot(offset, bay->right());
    // The dot product of two unit vectors can round to slightly more than 1, where asin gives NaN;
    // the clamp prevents that.
    const float headingError = glm::degrees(std::asin(glm::clamp(glm::dot(side, axis), -1.f, 1.f)));
    remaining_ = -along;
    const float speed = controller->thisrb ? controller->thisrb->speed() : 0.f;

    const Vec3 staging = bay->position() - axis * approachDistance;
    const bool nearStaging =
        glm::distance(Vec3{car->position().x, 0.f, car->position().z}, Vec3{staging.x, 0.f, staging.z}) < 3.f;
    const bool onTheAxis = std::fabs(lateral) < 0.7f && std::fabs(headingError) < 15.f;
    // Requires the car to be short of the centre, so a car standing beyond it still heads for the
    // staging point first. After faceTheBay(), nose and side must be computed again, as everything
    // below uses them.
    if (phase_ == Phase::Approach && along < 0.f && (nearStaging || onTheAxis)) {
        phase_ = Phase::Align;
        faceTheBay();
        nose = car->forward() * facing_;
        side = car->right() * facing_;
    }
    const float noseSpeed = controller->thisrb ? glm::dot(controller->thisrb->velocity(), nose) : 0.f;
    if (phase_ == Phase::Align) {
        // Stopped near the centre but out of line: back up and come in again.
        const bool misaligned = std::fabs(lateral) > 0.5f || std::fabs(headingError) > 8.f;
        // The time counts only while all conditions hold without a break; one frame outside them
        // sets it back to 0.
        stoppedFor_ = speed < 0.05f && std::fabs(remaining_) < 0.5f && misaligned ? stoppedFor_ + dt : 0.f;
        if (stoppedFor_ > 0.5f) {
            phase_ = Phase::BackUp;
            backedUp_ = 0.f;
        }
    }

    Vec3 aim;
    if (phase_ == Phase::Approach) {
        aim = staging;
        // A staging point well behind the nose (the car stands in the bay, or
        // past the point) is reached going the other way.
        const float ahead = glm::dot(staging - car->position(), nose);
        // Between -1.5 and 1.5 the earlier choice stands, so the car does not switch direction
        // repeatedly while passing the point.
        if (ahead < -1.5f) approachWay_ = -1.f;
        if (ahead > 1.5f) approachWay_ = 1.f;
    } else {
        // The aim slides along the axis ahead of the car: with along = -6 and lookAhead = 5 it
        // lies 1 unit short of the centre. It may pass the centre, which keeps it from closing in
        // on the car at the end.
        aim = bay->position() + axis * (along + lookAhead);
    }
    // Which way the car moves (+1 nose first), and how its wheels must turn to
    // bring that end towards the aim: pure pursuit, mirrored when it backs.
    float way = phase_ == Phase::Approach ? approachWay_ : 1.f;
    const auto pursuit = [&](float w) {
        const Vec3 toAim = aim - car->position();
        const float ahead = glm::dot(toAim, nose * w);
        const float right = glm::dot(toAim, side * w);
        const float alpha = std::atan2(right, ahead);
        // The floor of 1 keeps a very near aim from demanding extreme steering. An aim 5 ahead and
        // 1 to the right gives a distance of 5.1 and about 11.7 degrees.
        const float distance = std::max(std::sqrt(ahead * ahead + right * right), 1.f);
        const float steer = glm::degrees(std::atan2(2.f * kWheelBase * std::sin(alpha), distance));
        return glm::clamp(steer, -kMaxSteer, kMaxSteer) * w * facing_;
    };
    float wanted = pursuit(way);

    bool push = false;  // the pedal that drives the car `way`
    if (phase_ == Phase::BackUp) {
        way = -1.f;
        wanted = 0.f;
        // Adds up the distance backed; after more than 6 units, the next frame starts again from
        // Approach.
        backedUp_ += std::fabs(noseSpeed) * dt;
        push = noseSpeed > -1.2f;
        if (backedUp_ > 6.f) phase_ = Phase::Approach;
    } else if (phase_ == Phase::Align && remaining_ < -0.25f) {
        // Past the centre: back up slowly with the wheels straight.
        way = -1.f;
        wanted = 0.f;
        push = noseSpeed > -0.8f;
    } else {
        // Approach adds the stretch from the staging point to the bay, so the car rolls through
        // that point instead of stopping there.
        const float toGo = phase_ == Phase::Approach ? glm::length(aim - car->position()) + approachDistance : remaining_;
        // Braking distance v²/(2a) plus the tolerance: at speed 3 that is 9/14 + 0.05, about 0.69.
        const float stopping = speed * speed / (2.f * kHoldBrakeDeceleration) + stopTolerance;
        // The allowed speed falls as the centre nears: the full 3 down to 3.85 units to go, about
        // 1.47 at 1 unit.
        const float target = std::min(cruiseSpeed, std::sqrt(2.f * 1.2f * std::max(toGo - 0.1f, 0.f)));
        // Without a push neither pedal is held, and CarController then applies its holding brake,
        // so letting go is how the car slows and stops.
        push = toGo > stopping && noseSpeed * way < target;
    }
    // Backing out of a bay entered tail first has both factors at -1, so it takes Gas.
    const bool forward = way * facing_ > 0.f;

    const float steer = controller->frontLeftWheel ? controller->frontLeftWheel->steerAngle : 0.f;
    // An arrow steers towards full lock and its release towards straight, so angles between are
    // held by tapping. The 2-degree margin avoids presses for tiny errors.
    const bool steerRight = wanted > steer + 2.f;
    const bool steerLeft = wanted < steer - 2.f;
    press("Gas", push && forward);
    press("Brake", push && !forward);
    press("Right", steerRight);
    press("Left", steerLeft && !steerRight);
}

}  // namespace quendrel
