#pragma once
// The suspension rays of one car: the closest solid under each wheel, never the
// car itself and never a trigger volume (a bay on the road must not stop the car).
//
// The world is asked once a step for the solids about the car; each wheel's ray
// is then met exactly against just those shapes (boxes, spheres, cylinders and
// bodies made of them), instead of walking the world and running the general
// convex ray test for every wheel.
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletDynamicsCommon.h>

#include <vector>

#include "engine/physics/WorldState.hpp"

namespace quendrel::physics_detail {

// Where a ray from `from` along `delta` (fraction 0..1 of it) first meets a
// shape placed at `pose`; false when it misses within the ray or starts inside
// the shape (as Bullet's own ray test has it).
bool rayMeetsShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                   const btVector3& delta, btScalar& fraction, btVector3& normal);

class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btCollisionWorld& world, const btCollisionObject* chassis);

    // A new step: the solids about the car are looked up again at its first ray.
    void beginStep() { nearbyKnown_ = false; }
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override;

private:
    void findNearby(const btVector3& from, const btVector3& to);

    btCollisionWorld& world_;
    const btCollisionObject* chassis_;
    std::vector<const btCollisionObject*> nearby_;  // kept: the solids about the car this step
    bool nearbyKnown_ = false;
};

}  // namespace quendrel::physics_detail
