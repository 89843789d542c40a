/*
 * Drives a car from the player's controls and plays its crash sounds. Each physics step turns
 * pedals and steering into wheel torques, steer angles and brake lights, then poses the visible
 * wheels. Each frame handles the reverse beep, the reverse lights and the engine pitch. Both paths
 * read the reverse flag that the level's state shares with CarController, so one switch changes
 * the drive direction, beep and lights together. A contact only makes a sound here; it takes no
 * health.
 */
#include "game/vehicle/VehicleController.hpp"

#include <initializer_list>
#include <string>

#include "engine/core/Math.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Contact.hpp"
#include "game/vehicle/CarController.hpp"
#include "game/vehicle/DriverInput.hpp"
#include "game/vehicle/HitSound.hpp"

namespace quendrel {
namespace {

bool held(Runtime& runtime, const char* name) { return controlHeld(runtime, name); }
void switchLight(const Ref<Light>& light, bool on) {
    if (Light* l = light.get()) l->setEnabled(on);
}

}  // namespace

// The flag lives in the level's state, not in this car, so a value left set would start the drive
// in reverse.
void VehicleController::onFirstFrame() { CarController::reverse(runtime()) = false; }

float VehicleController::steerTarget() const {
    // Tilt also for any value the scene may have put here.
    const SteerSource source = thisController == ControllerType::buttons    ? SteerSource::Buttons
                               : thisController == ControllerType::steering ? SteerSource::SteeringWheel
                                                                            : SteerSource::Tilt;
    // The three factors fill SteerFactors by position: button, wheel, tilt. All are floats, so a
    // swapped pair would still compile.
    return steeringTarget(runtime(), source, {kButtonSteer, kWheelAxisFactor, kTiltFactor});
}

void VehicleController::steer(float stepTime) {
    // The rate times the step's length keeps the turning speed the same whatever the step length.
    const float step = (thisController == ControllerType::buttons ? kButtonSteerStep : kAnalogSteerStep) * stepTime;
    // Each front wheel reads the input afresh.
    if (VehicleWheel* fl = frontLeftWheel.get()) fl->steerAngle = moveTowards(fl->steerAngle, steerTarget(), step);
    if (VehicleWheel* fr = frontRightWheel.get()) fr->steerAngle = moveTowards(fr->steerAngle, steerTarget(), step);
}

void VehicleController::onPhysicsStep() {
    const float stepTime = runtime().clock().deltaTime();
    const std::initializer_list<const Ref<VehicleWheel>*> all = {&frontLeftWheel, &frontRightWheel, &rearLeftWheel,
                                                                 &rearRightWheel};

    // Reverse only flips the sign, and without Gas the torque is 0. Brake is not consulted, so
    // both pedals can act at once.
    const float motor =
        held(runtime(), "Gas") ? (CarController::reverse(runtime()) ? -kMotorTorque : kMotorTorque) : 0.f;
    for (const Ref<VehicleWheel>* w : all)
        if (VehicleWheel* wheel = w->get()) wheel->motorTorque = motor;

    steer(stepTime);

    const bool braking = held(runtime(), "Brake");
    // Written on every step, 0 included, because a wheel would otherwise keep its last brake
    // torque after the pedal is let go.
    for (const Ref<VehicleWheel>* w : all)
        if (VehicleWheel* wheel = w->get()) wheel->brakeTorque = braking ? kBrakeTorque : 0.f;
    switchLight(brakeLight01, braking);
    switchLight(brakeLight02, braking);

    // Both pivots and all four meshes follow the front-left wheel.
    const VehicleWheel* lead = frontLeftWheel.get();
    // Without a front-left wheel the other wheels are still driven and braked; only the visible
    // parts stay still.
    if (!lead) return;
    for (const Ref<SceneObject>* pivot : {&flParent, &frParent})
        if (SceneObject* p = pivot->get()) p->setLocalEulerDegrees({0.f, lead->steerAngle, 0.f});
    const float spin = lead->rpm() * stepTime * 2.f;
    for (const Ref<SceneObject>* mesh : {&wheelFrontLeft, &wheelFrontRight, &wheelRearLeft, &WheelRearRight})
        if (SceneObject* m = mesh->get()) m->rotateLocal(kRight, spin);
}

void VehicleController::onFrame() {
    AudioSource* beep = reverseBeep.get();
    if (CarController::reverse(runtime())) {
        // Started only when silent, so that the beep is not restarted on every frame.
        if (beep && !beep->isPlaying()) beep->play();
    } else if (beep && beep->isPlaying()) {
        beep->stop();
    }
    switchLight(revereLight01, CarController::reverse(runtime()));
    switchLight(reverseLight02, CarController::reverse(runtime()));

    currentSpeed = kSpeedFactor * (thisrb ? thisrb->speed() : 0.f);

    // Uses the speed just computed: with Gas held, a currentSpeed of 20 gives 2.25 and a
    // standstill 0.25; without Gas the pitch is 0.2 at any speed.
    if (AudioSource* engine = engineSound.get()) engine->setPitch(held(runtime(), "Gas") ? currentSpeed / 10.f + 0.25f : 0.2f);
}

void VehicleController::onContactStart(const Contact& contact) {
    // As for the player's car, the tag of the collider touched counts.
    const std::string& tag = contact.otherCollider ? contact.otherCollider->object().tag() : contact.otherTag();
    for (const char* crashTag : {"Obstacles", "VLC", "Box", "RoadBlock", "Barrier"}) {
        if (tag == crashTag) {
            // Over any crash still sounding, as loud as the hit was hard.
            if (AudioSource* crash = crashSound.get(); crash && crash->clip) {
                // An impact speed of 3 is half of kLoudAt, so the volume is 0.25 + 0.75 * 0.5 =
                // 0.625, with the full crash clip.
                const HitSound sound = HitSound::of(contact.impactSpeed);
                crash->playOneShot(sound.clip(crash->clip, bumpClip), sound.volume);
            }
            return;
        }
    }
}

}  // namespace quendrel
