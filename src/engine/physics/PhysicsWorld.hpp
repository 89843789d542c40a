#pragma once
// The physics world as a system of the runtime (Bullet inside). Add it before
// loading a scene: rt.addSystem(std::make_unique<PhysicsWorld>()).
#include <memory>

#include "engine/core/EngineSystem.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/RayFilter.hpp"

namespace quendrel {

struct RayHit;

namespace physics_detail {
class WorldState;
}

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the current runtime, or null when it has none.
    static PhysicsWorld* current();

    // Reads moved static and kinematic poses, simulates dt seconds in one step,
    // writes dynamic poses back, then delivers the reports.
    void physicsStep(float dt) override;

    // Closest collider along the ray (see Physics.hpp for the rules).
    bool raycast(Vec3 origin, Vec3 direction, float length, RayHit& hit, const RayFilter& filter = {});

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    // Physics steps simulated so far.
    long stepCount() const;

    physics_detail::WorldState& state() { return *state_; }

private:
    std::unique_ptr<physics_detail::WorldState> state_;
};

}  // namespace quendrel
