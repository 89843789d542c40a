#include "game/vehicle/CarSounds.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/core/HudView.hpp"
#include "game/core/LevelState.hpp"
#include "game/vehicle/CarController.hpp"
#include "game/vehicle/VehicleController.hpp"

namespace quendrel {
namespace {
// Seconds to go most of the way to a new level: a squeal starts at once and
// dies a little slower; the engine's note hardens and eases more gently.
constexpr float kSquealAttack = 0.04f;
constexpr float kSquealRelease = 0.12f;
constexpr float kLoadAttack = 0.12f;
constexpr float kLoadRelease = 0.3f;
constexpr float kSquealFloor = 0.01f;  // below this the squeal stops

float ramp(float value, float quiet, float full) { return std::clamp((value - quiet) / (full - quiet), 0.f, 1.f); }

float approach(float current, float target, float dt, float attack, float release) {
    const float seconds = target > current ? attack : release;
    return target + (current - target) * std::exp(-dt / seconds);
}
}  // namespace

bool CarSounds::driving() const {
    const SceneObject& car = object();
    if (const auto* c = car.get<CarController>()) return c->enabled();
    if (const auto* v = car.get<VehicleController>()) return v->enabled();
    return false;
}

bool CarSounds::motorPulls() const {
    for (const Ref<VehicleWheel>& w : wheels)
        if (const VehicleWheel* wheel = w.get(); wheel && std::fabs(wheel->motorTorque) > wheel->brakeTorque)
            return true;
    return false;
}

// The brakes hold, or the motor pulls against the way the car rolls.
bool CarSounds::braking(float forwardSpeed) const {
    for (const Ref<VehicleWheel>& w : wheels) {
        const VehicleWheel* wheel = w.get();
        if (!wheel) continue;
        if (wheel->brakeTorque > 0.f || wheel->motorTorque * forwardSpeed < 0.f) return true;
    }
    return false;
}

// Measured in the physics steps, so the frame time does not change what is heard.
void CarSounds::onPhysicsStep() {
    const RigidBody* b = body.get();
    const float dt = runtime().clock().deltaTime();
    if (!b || !(dt > 0.f)) return;
    // An axle slides when both its tyres slide the same way. Its two front
    // tyres steer alike, so on full lock one of them always scrubs a little
    // against the other; that scrub is not a skid.
    float slip = 0.f;
    for (std::size_t i = 0; i + 1 < wheels.size(); i += 2) {
        const VehicleWheel* left = wheels[i].get();
        const VehicleWheel* right = wheels[i + 1].get();
        if (!left || !right) continue;
        const float a = left->sideSlip(), c = right->sideSlip();
        if (a * c > 0.f) slip = std::max(slip, std::min(std::fabs(a), std::fabs(c)));
    }
    const float forwardSpeed = glm::dot(b->velocity(), object().forward());
    const float speed = std::fabs(forwardSpeed);
    const float slowing = measured_ ? (std::fabs(lastForwardSpeed_) - speed) / dt : 0.f;
    float stop = 0.f;
    if (slowing <= kStopMost && braking(forwardSpeed))
        stop = ramp(slowing, kStopQuiet, kStopFull) * ramp(std::fabs(lastForwardSpeed_), kStopSpeedQuiet, kStopSpeedFull);
    squealTarget_ = std::max(ramp(slip, kSlipQuiet, kSlipFull), stop);
    lastForwardSpeed_ = forwardSpeed;
    measured_ = true;
}

void CarSounds::hold(bool held) {
    if (held == held_) return;
    held_ = held;
    for (const Ref<AudioSource>& s : heldWhilePaused)
        if (AudioSource* source = s.get()) held ? source->pause() : source->unPause();
}

void CarSounds::onAfterFrame() {
    // The game stands still: nothing moves, so nothing of the car sounds on.
    hold(runtime().clock().timeScale() == 0.f);
    if (held_) return;
    // Under the success or crash banner and the loss screens the car's sound
    // stays as it was, as its engine pitch does.
    const HudView* hud = LevelState::hud(runtime());
    if (hud && hud->endScreenShown() && object().get<CarController>()) return;

    const float dt = runtime().clock().deltaTime();
    const bool on = driving();
    load_ = approach(load_, on && motorPulls() ? 1.f : 0.f, dt, kLoadAttack, kLoadRelease);
    squeal_ = approach(squeal_, on ? squealTarget_ : 0.f, dt, kSquealAttack, kSquealRelease);

    const AudioSource* engine = engineSound.get();
    if (AudioSource* layer = engineLoad.get()) {
        layer->setPitch(engine ? engine->pitch() : 1.f);
        layer->setVolume((engine ? engine->volume() : 1.f) * kLoadMix * load_);
    }
    if (AudioSource* tyres = tyreSqueal.get()) {
        const bool sounds = squeal_ >= kSquealFloor;
        if (sounds && !tyres->isPlaying()) tyres->play();
        if (!sounds && tyres->isPlaying()) tyres->stop();
        tyres->setVolume(kSquealVolume * squeal_);
        tyres->setPitch(0.9f + 0.25f * squeal_);
    }
}

// Taken out of play, the car's tyres fall quiet at once.
void CarSounds::onDeactivated() {
    squeal_ = squealTarget_ = 0.f;
    measured_ = false;
    if (AudioSource* tyres = tyreSqueal.get(); tyres && tyres->isPlaying()) tyres->stop();
}

}  // namespace quendrel
