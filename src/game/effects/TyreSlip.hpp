#pragma once
// How hard a car's tyres work, read from how the car moves: they spin when the
// car pulls away from a standstill under full throttle, lock when it stops
// harder than the tyres can roll (their brakes beyond their grip, or the car
// slowing faster than rolling tyres could stop it), and slide when it turns harder than they can
// hold. Each reads 0 (gripping) to 1 (all-out); smoke and skid marks show only
// above kThreshold. The car's acceleration comes from its velocity step to
// step, smoothed over a few steps so one jolt does not read as a skid.
#include "engine/core/Math.hpp"

namespace quendrel {

struct TyreSlip {
    float spin = 0.f;   // pulling away
    float lock = 0.f;   // braking
    float slide = 0.f;  // turning
    // Rubber on the road: locked or sliding tyres leave marks.
    float marks() const { return lock > slide ? lock : slide; }
    // Smoke: a launch and a locked stop smoke; a slide a little less.
    float smoke() const {
        const float m = lock > slide * 0.7f ? lock : slide * 0.7f;
        return spin > m ? spin : m;
    }
};

struct TyreMotion {
    Vec3 velocity{0.f};         // the car's, world
    Vec3 forward{kForward};     // the car's heading
    bool throttle = false;      // a motor drives the wheels (past their brakes)
    bool grounded = true;       // some tyre touches the ground
    // The brakes hold the wheels harder than the tyres grip the road: the
    // wheels stop turning and the tyres slide on their way to a stop.
    bool brakesLocked = false;
};

class TyreSlipMeter {
public:
    static constexpr float kThreshold = 0.15f;
    // A launch starts below this speed and spins the tyres until kLaunchSpeed.
    static constexpr float kStandstill = 0.6f;
    static constexpr float kLaunchSpeed = 3.f;
    static constexpr float kLaunchSpin = 0.75f;  // the spin at a standstill
    // Braking or turning harder than kGripAccel (m/s2) starts to skid; at
    // kFullAccel the skid reads 1. Below kMarkSpeed a car rolls too slowly to mark.
    static constexpr float kGripAccel = 5.f;
    static constexpr float kFullAccel = 9.f;
    // Sideways the tyres give sooner: a full-lock turn at speed (about 0.5 g
    // here) scrubs them.
    static constexpr float kSlideAccel = 3.8f;
    static constexpr float kFullSlide = 6.5f;
    static constexpr float kMarkSpeed = 1.f;
    // Locked brakes read this much at kMarkSpeed, rising to 1 at kFullLockSpeed.
    static constexpr float kLockedLeast = 0.45f;
    static constexpr float kFullLockSpeed = 6.f;
    // Seconds over which the acceleration is smoothed.
    static constexpr float kSmoothing = 0.04f;

    // One step of dt seconds with the car moving as `motion` says.
    TyreSlip step(const TyreMotion& motion, float dt);
    // Forget the past (a car put back at its start, a car taken out of play).
    void reset();
    const TyreSlip& last() const { return last_; }

private:
    bool primed_ = false;
    bool launching_ = false;
    Vec3 lastVelocity_{0.f};
    Vec3 acceleration_{0.f};
    TyreSlip last_;
};

}  // namespace quendrel
