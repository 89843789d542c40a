#pragma once
// Drives one player car: turns the player's input into steer angles and wheel
// torques, turns the visible wheels, runs the reverse beep, the brake and reverse
// lights and the engine pitch, and takes a third of the health on every hit.
#include <vector>

#include "engine/audio/AudioClip.hpp"
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/VehicleWheel.hpp"
#include "engine/view/Light.hpp"
#include "game/core/LevelState.hpp"

namespace quendrel {

class CarController : public Cloneable<CarController> {
public:
    enum class ControllerType { buttons = 0, steering = 1, tilt = 2 };

    // The first car controller found in this runtime's scene, kept from then on.
    static CarController* Instance(Runtime& runtime);

    AudioClipPtr crashClip;
    // Played in place of crashClip for a light touch (HitSound); none: crashClip always.
    AudioClipPtr bumpClip;
    Ref<AudioSource> engineSound;
    Ref<AudioSource> crashSound;
    Ref<AudioSource> reverseBeep;
    Ref<RigidBody> thisrb;
    Ref<SceneObject> flParent, frParent;
    Ref<SceneObject> wheelFrontLeft, wheelFrontRight, wheelRearLeft, WheelRearRight;
    Ref<VehicleWheel> frontLeftWheel, frontRightWheel, rearLeftWheel, rearRightWheel;
    // The car in play is reversing (shared by the game's cars).
    static bool& reverse(Runtime& runtime) { return LevelState::of(runtime).reverse; }
    Ref<Light> brakeLight01, brakeLight02;
    Ref<Light> revereLight01, reverseLight02;
    float currentSpeed = 0.f;
    // The level's health, shared by its cars.
    static float& healthValue(Runtime& runtime) { return LevelState::of(runtime).healthValue; }
    ControllerType thisController = ControllerType::buttons;
    // While the autopilot shows the player how to park, the car steers by the
    // arrow buttons it holds, whatever control mode the player chose.
    bool drivenByAutopilot = false;

    // The steer angle of the Right and Left buttons, the car's full lock, and the
    // steering wheel's degrees per unit of its axis (so its axis reaches full
    // lock at kFullLock / kWheelAxisFactor).
    static constexpr float kFullLock = 35.f;
    static constexpr float kWheelAxisFactor = 10.f;

    // The value nearest a third in single precision: three hits leave the health just below 0.
    static constexpr float kHit = 1.f / 3.f;
    // One bump, one hit: a touch of an object that begins within this much game
    // time of the last touch of that same object beginning or ending (a bounce
    // off a wall and back onto it) is the same bump. Its crash sounds again; it
    // costs nothing more.
    static constexpr double kOneBumpSeconds = 0.5;

    void onFrame() override;
    void onAfterFrame() override;
    void onContactStart(const Contact& contact) override;
    void onContactEnd(const Contact& contact) override;
    // A car taken out of play lets go of its pedals (see the .cpp).
    void onDeactivated() override;

private:
    bool frozenByScreens() const;
    void steer(float target, float stepPerSecond, bool readAgainForRight);
    float steerTarget() const;
    void setAllWheels(float motor, float brake, bool setMotor);
    Routine ReverseDelay();
    void Damage();
    void hit(float impactSpeed);
    void playCrash(float impactSpeed);
    // Whether a touch of other now starts a new bump; notes the touch either way.
    bool newBump(SceneObject* other);

    // The turn last given to a front wheel's hub, and the steer angle it shows.
    struct ShownSteer {
        Quat turn{};
        float angle = 0.f;
        bool valid = false;
    };
    static void turnHub(SceneObject* hub, const VehicleWheel* wheel, ShownSteer& shown);
    ShownSteer shownSteer_[2];

    bool RevOnce = false;
    struct LastTouch {
        Ref<SceneObject> other;
        double at = 0.0;  // game time it last began or ended
    };
    std::vector<LastTouch> touches_;
};

}  // namespace quendrel
