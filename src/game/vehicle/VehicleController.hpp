#pragma once
// A second way to drive a car of the player's build: it works in the physics
// steps, uses lighter torques with a brake button of its own, takes the
// direction from the shared reverse flag, and on hitting an obstacle only plays
// its crash sound (no health, no haptics, no HUD gate).
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/VehicleWheel.hpp"
#include "engine/view/Light.hpp"

namespace quendrel {

class VehicleController : public Cloneable<VehicleController> {
public:
    enum class ControllerType { buttons = 0, steering = 1, tilt = 2 };

    Ref<AudioSource> engineSound, crashSound, reverseBeep;
    // A light touch plays this instead of the crash source's clip (HitSound).
    AudioClipPtr bumpClip;
    Ref<RigidBody> thisrb;
    Ref<SceneObject> flParent, frParent;
    Ref<SceneObject> wheelFrontLeft, wheelFrontRight, wheelRearLeft, WheelRearRight;
    Ref<VehicleWheel> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    Ref<Light> brakeLight01, brakeLight02;
    Ref<Light> revereLight01, reverseLight02;
    ControllerType thisController = ControllerType::buttons;

    static constexpr float kMotorTorque = 500.f;
    static constexpr float kBrakeTorque = 1000.f;
    static constexpr float kButtonSteer = 35.f;
    static constexpr float kButtonSteerStep = 50.f;
    static constexpr float kWheelAxisFactor = 10.f;
    static constexpr float kTiltFactor = 50.f;
    static constexpr float kAnalogSteerStep = 80.f;
    static constexpr float kSpeedFactor = 3.6f;

    void onFirstFrame() override;
    void onPhysicsStep() override;
    void onFrame() override;
    void onContactStart(const Contact& contact) override;

private:
    float steerTarget() const;
    void steer(float stepTime);

    float currentSpeed = 0.f;
};

}  // namespace quendrel
