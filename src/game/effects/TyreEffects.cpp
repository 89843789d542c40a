/*
 * Gathers the body's motion and the state of the wheels into one reading per physics step, lets
 * the slip meter judge it, and turns the answer into a skid track and smoke for each wheel. The
 * reading is for the whole car; each wheel then decides by its own ground contact and drive
 * whether it shows anything. When a link is missing, the effects are off or the car is out of
 * play, all carried state is dropped.
 */
#include "game/effects/TyreEffects.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
namespace {

// The size of the torque counts, not its sign, so reversing drives too; equal motor and brake
// torque does not.
bool drives(const VehicleWheel& w) { return std::fabs(w.motorTorque) > std::max(0.f, w.brakeTorque); }

}  // namespace

bool TyreEffects::inPlay() const {
    const CarController* controller = object().get<CarController>();
    return controller && controller->isActiveAndEnabled();
}

void TyreEffects::stop() {
    // Without this, the velocity from before the break would be compared with the one after it and
    // read as a violent jolt.
    meter_.reset();
    for (SkidTrack& t : tracks_) t.lift();
    puffsDue_.fill(0.f);
}

void TyreEffects::onPhysicsStep() {
    EffectField* f = field.get();
    RigidBody* rb = body.get();
    if (!f || !rb || !f->enabled() || !inPlay()) {
        stop();
        return;
    }
    const float dt = runtime().clock().deltaTime();
    TyreMotion motion;
    motion.velocity = rb->velocity();
    motion.forward = object().forward();
    motion.grounded = false;
    // Each tyre carries about its share of the car's weight; a brake that
    // pulls harder than that share grips locks its wheel.
    int wheelCount = 0, locked = 0;
    for (const Ref<VehicleWheel>& w : wheels) wheelCount += w ? 1 : 0;
    const float share = rb->mass() * 9.81f / static_cast<float>(std::max(1, wheelCount));
    for (const Ref<VehicleWheel>& w : wheels)
        if (const VehicleWheel* wheel = w.get()) {
            motion.throttle = motion.throttle || drives(*wheel);
            motion.grounded = motion.grounded || wheel->isGrounded();
            // Torque over radius is the force at the tread. A 1200 kg car on four wheels puts 2943
            // N on each, so with friction 1 and radius 0.3 a wheel locks above about 883 of net
            // brake torque.
            const float held = std::max(0.f, wheel->brakeTorque) - std::fabs(wheel->motorTorque);
            if (wheel->isGrounded() && held > 0.f && held / std::max(0.05f, wheel->radius) > wheel->friction * share)
                ++locked;
        }
    // One locked wheel alone does not count as a locked stop.
    motion.brakesLocked = locked >= 2;
    // Must come before the wheel loop, because smoke() reads this same result back through slip().
    const TyreSlip slip = meter_.step(motion, dt);

    const float marks = slip.marks();
    const float smokeAmount = slip.smoke();
    for (int i = 0; i < kWheels; ++i) {
        const VehicleWheel* wheel = wheels[static_cast<std::size_t>(i)].get();
        SkidTrack& track = tracks_[static_cast<std::size_t>(i)];
        if (!wheel || !wheel->isGrounded()) {
            track.lift();
            continue;
        }
        if (marks > TyreSlipMeter::kThreshold)
            track.skid(*f, wheel->contactPoint(), tyreWidth, 0.35f + 0.65f * marks);
        else
            track.lift();
        // A launch smokes from the wheels that drive; a skid from every tyre.
        const bool smoking = slip.spin > TyreSlipMeter::kThreshold ? drives(*wheel) : marks > TyreSlipMeter::kThreshold;
        // Smoke has its own test since a slide counts for less in it: a slide of 0.2 leaves marks
        // but gives only 0.14 of smoke, under the threshold.
        if (smoking && smokeAmount > TyreSlipMeter::kThreshold)
            smoke(*wheel, i, smokeAmount, motion.velocity, dt);
        else
            puffsDue_[static_cast<std::size_t>(i)] = 0.f;
    }
}

void TyreEffects::smoke(const VehicleWheel& wheel, int index, float amount, const Vec3& velocity, float dt) {
    float& due = puffsDue_[static_cast<std::size_t>(index)];
    // The fraction carries over, so the rate does not depend on the step length. At full slip and
    // 0.02 s steps, 0.56 is added each time: the second step emits one puff and keeps 0.12.
    due += kPuffsPerSecond * amount * dt;
    const Vec3 forward = object().forward();
    // Spinning tyres throw their smoke back from the way they pull; a skid
    // leaves it where it was made, drifting a little after the car.
    const float pull = wheel.motorTorque >= 0.f ? 1.f : -1.f;
    while (due >= 1.f) {
        due -= 1.f;
        ParticleSpawn puff;
        puff.look = ParticleLook::Smoke;
        puff.position = wheel.contactPoint() + Vec3{0.f, 0.18f, 0.f} + random_.inBall() * 0.12f;
        const Vec3 thrown = slip().spin > TyreSlipMeter::kThreshold ? -forward * pull * random_.between(0.8f, 1.8f)
                                                                      : velocity * 0.25f;
        puff.velocity = thrown + random_.flatDirection() * random_.between(0.1f, 0.45f) +
                        Vec3{0.f, random_.between(0.35f, 0.8f), 0.f};
        puff.life = random_.between(1.3f, 2.2f);
        puff.startSize = random_.between(0.45f, 0.6f);
        puff.endSize = random_.between(1.8f, 2.6f);
        const float grey = random_.between(0.9f, 0.97f);
        puff.colour = Colour{grey, grey, grey * 1.02f, std::min(0.85f, 0.45f + 0.45f * amount)};
        puff.gravity = -0.3f;  // warm smoke rises
        puff.drag = 1.4f;
        field->emit(puff);
    }
}

}  // namespace quendrel
