#pragma once
// A vehicle wheel on a car: a suspension ray, a tyre and a brake. A car is an
// object with a RigidBody, its colliders, and child objects that carry one
// VehicleWheel each (any number, usually four).
//
// The wheel object's position is the top of the suspension; with the
// suspension fully extended the wheel's centre hangs suspensionDistance below
// it, along the car's down direction. The wheel rolls along the car's forward
// axis; steerAngle turns it about the car's up axis.
//
// Torques are in newton metres: the drive force at the tyre is
// motorTorque / radius once the car runs at a steady speed; while it speeds
// up, part of the torque goes into spinning up the drivetrain
// (drivetrainInertia), so a car gathers speed over a few seconds. The brake
// force is brakeTorque / radius (the same for any step length), never more
// than the tyre's grip. A wheel with both a motor and a brake torque is
// braked: the brake holds against the motor, and the motor drives only with
// what it has beyond the brake. A rolling wheel loses a little speed to
// rolling resistance even with no torque, so a coasting car slows and stops.
//
// Tuned for a car of about 1.3 t: RigidBody mass 1300, drag 1, angular drag
// 0.5, centre of mass a little below the body; wheels of radius 0.35 at the
// defaults below. +1200 N m on four wheels takes it to speed 5 in about 2.5 s
// and tops out near 10; 50000 N m of brake stops it from 5 within about 1 m.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/WorldLink.hpp"

namespace quendrel {

namespace physics_detail {
struct WheelEntry;
class WorldState;
}  // namespace physics_detail

class VehicleWheel : public Cloneable<VehicleWheel> {
public:
    // --- set by the scene (read when the car's vehicle is built) ---
    float radius = 0.35f;
    float suspensionDistance = 0.2f;  // rest length of the spring
    // Spring rate per kilogram of car (N/m per kg): the car sags by
    // g / (wheels x stiffness) at rest.
    float suspensionStiffness = 60.f;
    // Damping ratios of compression and of rebound (0..1).
    float suspensionDamping = 0.3f;
    float suspensionRelaxation = 0.5f;
    // Tyre grip: the largest side or brake force is friction x wheel load.
    float friction = 1.f;
    // Rolling resistance: a force of rollingResistance x wheel load against
    // the wheel's rolling direction while the motor does not drive.
    float rollingResistance = 0.015f;
    // Rotating parts behind a driven wheel (engine and gearbox seen at the
    // wheel), kg m2.
    float drivetrainInertia = 110.f;

    // --- driven by game code every step or frame ---
    float motorTorque = 0.f;
    float brakeTorque = 0.f;
    float steerAngle = 0.f;  // degrees; positive turns right

    // Rotation speed of the wheel in revolutions per minute (positive rolling
    // forward), from the wheel's own rotation in the last step.
    float rpm() const { return rpm_; }
    bool isGrounded() const { return grounded_; }
    // Where the tyre touches the ground (world), valid while grounded.
    Vec3 contactPoint() const { return contactPoint_; }
    // Current suspension length (spring top to wheel centre).
    float suspensionLength() const { return suspensionLength_; }
    // How fast the tyre slides sideways over the ground after the last step,
    // units per second (sign: toward the car's right); 0 while it grips or is
    // off the ground. A tyre past its grip in a hard turn reads metres per second.
    float sideSlip() const { return sideSlip_; }

    void onActivated() override;
    void onDeactivated() override;

private:
    friend class physics_detail::WorldState;
    float rpm_ = 0.f;
    bool grounded_ = false;
    Vec3 contactPoint_{0.f};
    float suspensionLength_ = 0.f;
    float sideSlip_ = 0.f;
    physics_detail::WorldLink<physics_detail::WheelEntry> link_;
};

}  // namespace quendrel
