#include "game/assists/SensorRays.hpp"

#include <cmath>
#include <tuple>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/PhysicsWorld.hpp"

namespace quendrel {
namespace {

// The car's heading on the ground, so a car that pitches under the brake does
// not aim its low rays into the asphalt.
Vec3 flatForward(const SceneObject& car) {
    Vec3 f = car.forward();
    f.y = 0.f;
    const float n = glm::length(f);
    return n > 1e-4f ? f / n : kForward;
}

// Every ray of both ends: for each end, for each sector, each height.
constexpr std::size_t kRaysPerEnd = 3 * 2;

struct EndRays {
    PhysicsWorld::Ray rays[kRaysPerEnd];
    float along[kRaysPerEnd];  // how much of a ray's length runs along the car
};

void aimEnd(const SceneObject& car, const glm::mat4& world, const SensorMount& mount, float range, float end,
            EndRays& out) {
    const Vec3 ahead = flatForward(car) * end;
    const Vec3 right{ahead.z * end, 0.f, -ahead.x * end};  // the car's right, whichever end
    std::size_t k = 0;
    for (std::size_t s = 0; s < mount.across.size(); ++s) {
        const float x = mount.across[s];
        const float outward = x == 0.f ? 0.f : glm::radians(mount.cornerOutward) * (x > 0.f ? 1.f : -1.f);
        const Vec3 direction = ahead * std::cos(outward) + right * std::sin(outward);
        const float along = std::cos(outward);
        for (float y : mount.heights) {
            out.rays[k] = {Vec3(world * glm::vec4(x, y, end * mount.bumper, 1.f)), direction, range / along};
            out.along[k] = along;
            ++k;
        }
    }
}

EndGaps gapsOf(const EndRays& aimed, const RayHit* hits, const bool* found, float range) {
    EndGaps gaps;
    for (std::size_t k = 0; k < kRaysPerEnd; ++k) {
        if (!found[k]) continue;
        const std::size_t s = k / 2;
        const float gap = hits[k].distance * aimed.along[k];
        if (!(gap < range)) continue;
        if (!gaps.sectors[s] || gap < *gaps.sectors[s]) gaps.sectors[s] = gap;
        if (!gaps.nearest || gap < *gaps.nearest) gaps.nearest = gap;
    }
    return gaps;
}

}  // namespace

CarGaps measureGaps(const SceneObject& car, const RigidBody* ownBody, const SensorMount& mount, float range) {
    static_assert(std::tuple_size_v<decltype(mount.across)> * std::tuple_size_v<decltype(mount.heights)> ==
                  kRaysPerEnd);
    PhysicsWorld* physics = car.runtime().system<PhysicsWorld>();
    if (!physics) return {};
    const glm::mat4 world = car.worldMatrix();
    // Both ends in one batch: the world is searched once for what lies about the car.
    EndRays ends[2];
    aimEnd(car, world, mount, range, 1.f, ends[0]);
    aimEnd(car, world, mount, range, -1.f, ends[1]);
    PhysicsWorld::Ray rays[2 * kRaysPerEnd];
    for (std::size_t k = 0; k < kRaysPerEnd; ++k) {
        rays[k] = ends[0].rays[k];
        rays[kRaysPerEnd + k] = ends[1].rays[k];
    }
    RayHit hits[2 * kRaysPerEnd];
    bool found[2 * kRaysPerEnd];
    physics->raycasts(rays, 2 * kRaysPerEnd, hits, found, RayFilter{true, ownBody});
    return {gapsOf(ends[0], hits, found, range), gapsOf(ends[1], hits + kRaysPerEnd, found + kRaysPerEnd, range)};
}

}  // namespace quendrel
