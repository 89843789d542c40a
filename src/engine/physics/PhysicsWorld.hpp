#pragma once
// The physics world as a system of the runtime (Bullet inside). Add it before
// loading a scene: rt.addSystem(std::make_unique<PhysicsWorld>()).
#include <cstddef>
#include <cstdint>
#include <functional>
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

    // Reads moved static and kinematic poses, simulates dt seconds in one step,
    // writes dynamic poses back, then delivers the reports.
    void physicsStep(float dt) override;

    // Closest collider along the ray (see Physics.hpp for the rules). False
    // (and hit untouched) when nothing is hit, the direction is zero or the
    // length is not positive. A component casts in its own runtime's world,
    // runtime().system<PhysicsWorld>() (null in a runtime without physics).
    bool raycast(Vec3 origin, Vec3 direction, float length, RayHit& hit, const RayFilter& filter = {});
    // Several short rays that lie close together, with one filter: the world is
    // searched once for what lies about them all, then each ray is tried
    // against only that. Each hit is the one raycast() would give; found[i]
    // says whether ray i hit. Cheaper than one raycast() per ray when the rays
    // share a neighbourhood (a car's distance sensors).
    struct Ray {
        Vec3 origin{0.f};
        Vec3 direction{0.f, 0.f, 1.f};
        float length = 0.f;
    };
    void raycasts(const Ray* rays, std::size_t count, RayHit* hits, bool* found, const RayFilter& filter = {});

    Vec3 gravity() const;
    void setGravity(Vec3 g);
    // Physics steps simulated so far.
    long stepCount() const;
    // A hash of every body's pose and velocities: equal worlds give equal hashes.
    std::uint64_t stateHash();
    // Called after every step with the world's hash (checks of repeatable runs).
    void setStepListener(std::function<void(std::uint64_t)> listener) { stepListener_ = std::move(listener); }

    physics_detail::WorldState& state() { return *state_; }

private:
    std::unique_ptr<physics_detail::WorldState> state_;
    std::function<void(std::uint64_t)> stepListener_;
};

}  // namespace quendrel
