#pragma once
// A simulated body: its object's pose is driven by the physics world (dynamic),
// or the world follows the object's pose (kinematic). Its shape is made of the
// colliders on its object and its children.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/WorldLink.hpp"

namespace quendrel {

namespace physics_detail {
struct BodyEntry;
class WorldState;
}  // namespace physics_detail

class RigidBody : public Cloneable<RigidBody> {
public:
    // Constraint bits: frozen world axes of motion (mask values as scene data uses them).
    enum Constraint : int {
        FreezeNone = 0,
        FreezePositionX = 2,
        FreezePositionY = 4,
        FreezePositionZ = 8,
        FreezeRotationX = 16,
        FreezeRotationY = 32,
        FreezeRotationZ = 64,
        FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
        FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
        FreezeAll = FreezePosition | FreezeRotation,  // 126
    };

    RigidBody() = default;
    explicit RigidBody(float mass) { setMass(mass); }

    // Kilograms; at least 0.001 (smaller values are raised with a log line).
    float mass() const { return mass_; }
    void setMass(float kilograms);
    // Linear drag c: with no other force, dv/dt = -c v. 0 = none.
    float drag() const { return drag_; }
    void setDrag(float c);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float c);
    bool isKinematic() const { return kinematic_; }
    void setKinematic(bool kinematic);
    bool useGravity() const { return useGravity_; }
    // Bits of Constraint; the full set (126) holds the body completely still.
    int constraints() const { return constraints_; }
    void setConstraints(int mask);
    // Centre of mass in the object's frame (a car's sits low).
    Vec3 centerOfMass() const { return centerOfMass_; }
    void setCenterOfMass(Vec3 local);

    // World velocity in units per second; speed is its length.
    Vec3 velocity() const;
    void setVelocity(Vec3 v);
    float speed() const;
    // World angular velocity in radians per second.
    Vec3 angularVelocity() const;
    void setAngularVelocity(Vec3 w);

    void onActivated() override;
    void onDeactivated() override;

private:
    friend class physics_detail::WorldState;
    void settingsChanged();  // mass, drag, constraints, ... pushed to the world
    void shapeChanged();     // kinematic flag or centre of mass: rebuilt

    float mass_ = 1.f;
    float drag_ = 0.f;
    float angularDrag_ = 0.05f;
    bool kinematic_ = false;
    bool useGravity_ = true;
    int constraints_ = FreezeNone;
    Vec3 centerOfMass_{0.f};
    Vec3 velocity_{0.f};
    Vec3 angularVelocity_{0.f};
    physics_detail::WorldLink<physics_detail::BodyEntry> link_;
};

}  // namespace quendrel
