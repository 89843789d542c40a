/*
 * Turns the driver's controls into wheel angles and torques each frame, then sets lights, reverse
 * beep and engine pitch in the after-frame step. Steering picks a target and moves the front
 * wheels toward it at a limited rate; Gas, Brake or neither then chooses the torques. The reverse
 * flag links the two steps: the pedals change it, and the lights and beep read it. Contacts take
 * their own path through newBump(), which decides whether a touch costs health or only makes a
 * sound. Both frame steps are skipped while the end screen shows.
 */
#include "game/vehicle/CarController.hpp"

#include <cstring>

#include "engine/core/Math.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/Singletons.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Contact.hpp"
#include "engine/platform/services/Haptics.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/HudView.hpp"
#include "game/vehicle/DriverInput.hpp"
#include "game/vehicle/HitSound.hpp"

namespace quendrel {
namespace {
constexpr float kButtonSteer = CarController::kFullLock;
constexpr float kButtonSteerStep = 200.f;
constexpr float kTiltFactor = 75.f;
constexpr float kAnalogSteerStep = 80.f;
constexpr float kMotorTorque = 1200.f;
constexpr float kHoldBrakeTorque = 50000.f;
constexpr float kReverseDelay = 1.f;
constexpr float kReverseBeepSpeed = 5.f;
constexpr float kBrakeLightSpeed = 5.f;
constexpr float kSpeedFactor = 4.f;

bool held(Runtime& runtime, const char* name) { return controlHeld(runtime, name); }
void switchLight(const Ref<Light>& light, bool on) {
    if (Light* l = light.get()) l->setEnabled(on);
}
}  // namespace

CarController* CarController::Instance(Runtime& runtime) {
    return findOnly(GameSession::of(runtime).carController, runtime);
}

bool CarController::frozenByScreens() const {
    const HudView* hud = LevelState::hud(runtime());
    return hud && hud->endScreenShown();
}

float CarController::steerTarget() const {
    // The autopilot steers through the button source whatever control the player has chosen.
    const bool buttons = thisController == ControllerType::buttons || drivenByAutopilot;
    const SteerSource source = buttons                                      ? SteerSource::Buttons
                               : thisController == ControllerType::steering ? SteerSource::SteeringWheel
                                                                            : SteerSource::Tilt;
    return steeringTarget(runtime(), source, {kButtonSteer, kWheelAxisFactor, kTiltFactor});
}

void CarController::steer(float target, float stepPerSecond, bool readAgainForRight) {
    // The rate is per second: 200 with a frame of 0.02 s lets a wheel turn at most 4 degrees in
    // that frame.
    const float step = stepPerSecond * runtime().clock().deltaTime();
    if (VehicleWheel* fl = frontLeftWheel.get()) fl->steerAngle = moveTowards(fl->steerAngle, target, step);
    // The analog modes read their input again for the second wheel.
    const float rightTarget = readAgainForRight ? steerTarget() : target;
    if (VehicleWheel* fr = frontRightWheel.get()) fr->steerAngle = moveTowards(fr->steerAngle, rightTarget, step);
}

void CarController::setAllWheels(float motor, float brake, bool setMotor) {
    for (const Ref<VehicleWheel>* w : {&frontLeftWheel, &frontRightWheel, &rearLeftWheel, &rearRightWheel}) {
        VehicleWheel* wheel = w->get();
        if (!wheel) continue;
        wheel->brakeTorque = brake;
        // Without setMotor the motor torque stays as last written and only the brake changes.
        if (setMotor) wheel->motorTorque = motor;
    }
}

void CarController::onFrame() {
    if (frozenByScreens()) return;

    if (thisController == ControllerType::buttons || drivenByAutopilot) {
        steer(steerTarget(), kButtonSteerStep, false);
    } else {
        steer(steerTarget(), kAnalogSteerStep, true);
    }

    if (held(runtime(), "Gas")) {
        reverse(runtime()) = false;
        RevOnce = false;
        setAllWheels(kMotorTorque, 0.f, true);
    } else if (held(runtime(), "Brake")) {
        // A held pedal comes through here every frame; RevOnce lets it start just one delay
        // routine. Gas clears it, so letting go of Brake and pressing it again does not start
        // another.
        if (!RevOnce) {
            startRoutine(ReverseDelay());
            RevOnce = true;
        }
        // This pedal also drives the car backward: it gives the motor the opposite sign to Gas and
        // releases the brake torque.
        setAllWheels(-kMotorTorque, 0.f, true);
    } else {
        setAllWheels(0.f, kHoldBrakeTorque, false);  // the motor keeps its last torque
    }

    turnHub(flParent.get(), frontLeftWheel.get(), shownSteer_[0]);
    turnHub(frParent.get(), frontRightWheel.get(), shownSteer_[1]);
    const float dt = runtime().clock().deltaTime();
    const std::pair<const Ref<SceneObject>*, const Ref<VehicleWheel>*> spins[] = {
        {&wheelFrontLeft, &frontLeftWheel},
        {&wheelFrontRight, &frontRightWheel},
        {&wheelRearLeft, &rearLeftWheel},
        {&WheelRearRight, &rearRightWheel},
    };
    for (auto [mesh, wheel] : spins)
        if (SceneObject* m = mesh->get(); m && wheel->get()) m->rotateLocal(kRight, (*wheel)->rpm() * dt * 2.f);
}

// A front wheel's hub turned to its steer angle; while neither the angle nor
// the hub's turn has changed since, it is left as it is.
void CarController::turnHub(SceneObject* hub, const VehicleWheel* wheel, ShownSteer& shown) {
    if (!hub || !wheel) return;
    const float angle = wheel->steerAngle;
    const Quat now = hub->localRotation();
    // The bits are compared, so only an exact repeat is skipped. The hub's own turn is part of the
    // test, so a hub that something else has turned is set again even when the steer angle stands
    // still.
    if (shown.valid && std::memcmp(&angle, &shown.angle, sizeof angle) == 0 &&
        std::memcmp(&now, &shown.turn, sizeof now) == 0)
        return;
    hub->setLocalEulerDegrees({0.f, angle, 0.f});
    // The turn is read back from the hub, not computed, so that next frame's bit comparison can
    // match it.
    shown = {hub->localRotation(), angle, true};
}

Routine CarController::ReverseDelay() {
    co_await WaitForGameSeconds{kReverseDelay};
    reverse(runtime()) = true;
}

void CarController::onAfterFrame() {
    if (frozenByScreens()) return;

    const RigidBody* ownBody = object().get<RigidBody>();
    const float ownSpeed = ownBody ? ownBody->speed() : 0.f;
    AudioSource* beep = reverseBeep.get();
    if (reverse(runtime()) && ownSpeed >= kReverseBeepSpeed) {
        if (beep && !beep->isPlaying()) beep->play();
        switchLight(revereLight01, true);
        switchLight(reverseLight02, true);
    } else {
        if (beep && beep->isPlaying()) beep->stop();
        switchLight(revereLight01, false);
        switchLight(reverseLight02, false);
    }

    // currentSpeed is still last frame's value here, since it is refreshed below. It is four times
    // the body's speed, so the limit of 5 means 1.25, whereas the reverse test above compares the
    // plain speed. This block comes second, so where both apply its switching off wins.
    if (currentSpeed <= kBrakeLightSpeed) {
        switchLight(brakeLight01, true);
        switchLight(brakeLight02, true);
        switchLight(revereLight01, false);
        switchLight(reverseLight02, false);
        if (beep && beep->isPlaying()) beep->stop();
    } else {
        switchLight(brakeLight01, false);
        switchLight(brakeLight02, false);
    }

    currentSpeed = kSpeedFactor * (thisrb ? thisrb->speed() : 0.f);

    // With Gas held, a body speed of 2.5 gives currentSpeed 10 and pitch 1.25; without Gas the
    // pitch is 0.2 at any speed.
    if (AudioSource* engine = engineSound.get()) engine->setPitch(held(runtime(), "Gas") ? currentSpeed / 10.f + 0.25f : 0.2f);
}

void CarController::onContactStart(const Contact& contact) {
    // The tag of the collider touched: a car's body collider is tagged "Cars"
    // whatever its car's own tag, so the first car ("Car1") costs a third too.
    const std::string& tag = contact.otherCollider ? contact.otherCollider->object().tag() : contact.otherTag();
    if (tag != "Obstacle" && tag != "Cars") return;
    if (newBump(contact.otherObject)) {
        hit(contact.impactSpeed);
    } else {
        playCrash(contact.impactSpeed);
    }
}

// Called only to stamp the time, its answer unused: the wait before the same object can cost
// health again then runs from the parting, not from the first touch.
void CarController::onContactEnd(const Contact& contact) { newBump(contact.otherObject); }

bool CarController::newBump(SceneObject* other) {
    const double now = runtime().clock().gameTime();
    bool fresh = true;
    LastTouch* kept = nullptr;
    // The loop runs to the end because the entry for this object may lie behind a spent one, and
    // the match must win. A null object never matches, so it counts as a new bump. The list grows
    // only when each entry belongs to another object touched within the window.
    for (LastTouch& t : touches_) {
        if (t.other.get() == other && other) {
            fresh = now - t.at >= kOneBumpSeconds;
            kept = &t;
        } else if (!kept && (!t.other || now - t.at >= kOneBumpSeconds)) {
            kept = &t;  // a spent entry takes the new one
        }
    }
    if (!kept) kept = &touches_.emplace_back();
    kept->other = other;
    kept->at = now;
    return fresh;
}

// The harder the hit, the louder; a touch only knocks.
void CarController::playCrash(float impactSpeed) {
    AudioSource* crash = crashSound.get();
    if (!crash || !crashClip) return;
    const HitSound sound = HitSound::of(impactSpeed);
    crash->playOneShot(sound.clip(crashClip, bumpClip), sound.volume);
}

void CarController::hit(float impactSpeed) {
    playCrash(impactSpeed);
    Haptics::of(runtime()).lightImpact();
    Damage();
}

void CarController::Damage() {
    float& health = healthValue(runtime());
    health = health - kHit;
    if (HudView* hud = LevelState::hud(runtime())) hud->showHealth(health);
}

// Switched off with a pedal held (an empty meter, the hand-over), the car would
// otherwise keep its last motor torque and drive on by itself.
void CarController::onDeactivated() { setAllWheels(0.f, kHoldBrakeTorque, true); }

}  // namespace quendrel
