/*
 * Derives spin, lock and slide from the change in velocity between steps, smoothed and split along
 * and across the car's flat heading. Launch state and smoothed acceleration carry over from step
 * to step, so calls must follow the car in time order, with a reset after any break.
 */
#include "game/effects/TyreSlip.hpp"

#include <algorithm>
#include <cmath>

namespace quendrel {
namespace {

float ramp(float value, float from, float to) { return std::clamp((value - from) / (to - from), 0.f, 1.f); }

}  // namespace

void TyreSlipMeter::reset() {
    primed_ = false;
    launching_ = false;
    acceleration_ = Vec3{0.f};
    last_ = {};
}

TyreSlip TyreSlipMeter::step(const TyreMotion& m, float dt) {
    TyreSlip slip;
    if (!(dt > 0.f)) return last_;
    // The first step compares the velocity with itself, so a car already moving shows no false
    // acceleration.
    if (!primed_) {
        primed_ = true;
        lastVelocity_ = m.velocity;
    }
    const Vec3 raw = (m.velocity - lastVelocity_) / dt;
    lastVelocity_ = m.velocity;
    // Depends on elapsed time: a 0.02 s step keeps about 61% of the old value.
    const float keep = std::exp(-dt / kSmoothing);
    acceleration_ = acceleration_ * keep + raw * (1.f - keep);

    Vec3 forward = m.forward;
    forward.y = 0.f;
    forward = glm::length(forward) > 1e-4f ? glm::normalize(forward) : kForward;
    const Vec3 side{forward.z, 0.f, -forward.x};
    const Vec3 flatVelocity{m.velocity.x, 0.f, m.velocity.z};
    const float speed = glm::length(flatVelocity);
    const float along = glm::dot(flatVelocity, forward);
    const float push = glm::dot(acceleration_, forward);
    const float sideways = std::fabs(glm::dot(acceleration_, side));

    if (!m.grounded) {
        launching_ = false;
        last_ = slip;
        return slip;
    }
    // Full throttle from a standstill spins the tyres until the car has speed.
    if (m.throttle && speed < kStandstill) launching_ = true;
    // Between the two speeds the earlier state holds, so opening the throttle at 2 m/s starts no
    // spin.
    if (!m.throttle || speed >= kLaunchSpeed) launching_ = false;
    if (launching_) slip.spin = kLaunchSpin * (1.f - speed / kLaunchSpeed);
    if (speed >= kMarkSpeed) {
        // Slowing down along the way it goes.
        const bool slowing = push * along < 0.f;
        // Opposite signs mean slowing, in reverse too. Slowing at 7 gives (7 - 5) / 4 = 0.5.
        if (slowing) slip.lock = ramp(std::fabs(push), kGripAccel, kFullAccel);
        if (m.brakesLocked)
            slip.lock = std::max(slip.lock, kLockedLeast + (1.f - kLockedLeast) * ramp(speed, kMarkSpeed, kFullLockSpeed));
        slip.slide = ramp(sideways, kSlideAccel, kFullSlide);
    }
    last_ = slip;
    return slip;
}

}  // namespace quendrel
