#pragma once
// The car's sounds beyond what its controller plays. The engine's load layer
// swells while the motor pulls and rides the engine loop's pitch (the
// controller keeps setting that pitch by its own rule). The tyres squeal while
// they slide sideways in a hard turn or the car stops hard from speed; a
// parking manoeuvre does neither. And while the game's time stands still (the
// pause panel) every sound of the car holds where it is.
#include <vector>

#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/VehicleWheel.hpp"

namespace quendrel {

class CarSounds : public Cloneable<CarSounds> {
public:
    Ref<RigidBody> body;
    // In pairs across the car, front pair first: left, right, left, right.
    std::vector<Ref<VehicleWheel>> wheels;
    Ref<AudioSource> engineSound;  // the controller's engine loop
    Ref<AudioSource> engineLoad;   // the load layer, looped
    Ref<AudioSource> tyreSqueal;   // looped while the tyres squeal
    // Held while the game's time stands still (the loops and the crash).
    std::vector<Ref<AudioSource>> heldWhilePaused;

    // Sideways slide of the faster-sliding axle, units per second: quiet up
    // to kSlipQuiet, full squeal from kSlipFull. A full-lock turn at parking
    // speed slides well under kSlipQuiet.
    static constexpr float kSlipQuiet = 1.f;
    static constexpr float kSlipFull = 3.f;
    // A hard stop: braking at kStopQuiet units/s² or more (full from
    // kStopFull) while faster than kStopSpeedQuiet (full from kStopSpeedFull).
    // Letting go of the pedals at parking speed stops the car hard too, but
    // from a crawl: no squeal.
    static constexpr float kStopQuiet = 7.f;
    static constexpr float kStopFull = 11.f;
    static constexpr float kStopSpeedQuiet = 4.f;
    static constexpr float kStopSpeedFull = 7.f;
    // Faster slowing is a hit, not braking.
    static constexpr float kStopMost = 30.f;
    // Loudness of the layers against the engine loop's own volume.
    static constexpr float kLoadMix = 0.8f;
    static constexpr float kSquealVolume = 0.8f;

    // How hard the tyres squeal now (0..1) and how much the motor pulls (0..1).
    float squeal() const { return squeal_; }
    float load() const { return load_; }

    void onPhysicsStep() override;
    void onAfterFrame() override;
    void onDeactivated() override;

private:
    bool driving() const;
    bool motorPulls() const;
    bool braking(float forwardSpeed) const;
    void hold(bool held);

    float squealTarget_ = 0.f;
    float lastForwardSpeed_ = 0.f;
    bool measured_ = false;
    float squeal_ = 0.f;
    float load_ = 0.f;
    bool held_ = false;
};

}  // namespace quendrel
