#include "game/assists/SensorRays.hpp"

#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"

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

EndGaps measureEnd(const SceneObject& car, const RigidBody* ownBody, const SensorMount& mount, float range,
                   float end) {
    const Vec3 ahead = flatForward(car) * end;
    const Vec3 right{ahead.z * end, 0.f, -ahead.x * end};  // the car's right, whichever end
    const glm::mat4 world = car.worldMatrix();
    const RayFilter filter{true, ownBody};
    EndGaps gaps;
    PhysicsWorld* physics = car.runtime().system<PhysicsWorld>();
    if (!physics) return gaps;
    for (std::size_t s = 0; s < mount.across.size(); ++s) {
        const float x = mount.across[s];
        const float outward = x == 0.f ? 0.f : glm::radians(mount.cornerOutward) * (x > 0.f ? 1.f : -1.f);
        const Vec3 direction = ahead * std::cos(outward) + right * std::sin(outward);
        const float along = std::cos(outward);
        for (float y : mount.heights) {
            const Vec3 origin = Vec3(world * glm::vec4(x, y, end * mount.bumper, 1.f));
            RayHit hit;
            if (!physics->raycast(origin, direction, range / along, hit, filter)) continue;
            const float gap = hit.distance * along;
            if (!(gap < range)) continue;
            if (!gaps.sectors[s] || gap < *gaps.sectors[s]) gaps.sectors[s] = gap;
            if (!gaps.nearest || gap < *gaps.nearest) gaps.nearest = gap;
        }
    }
    return gaps;
}

}  // namespace

CarGaps measureGaps(const SceneObject& car, const RigidBody* ownBody, const SensorMount& mount, float range) {
    return {measureEnd(car, ownBody, mount, range, 1.f), measureEnd(car, ownBody, mount, range, -1.f)};
}

}  // namespace quendrel
