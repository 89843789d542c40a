/*
 * Answers Bullet's vehicle code when it asks what lies under a wheel. castRay() runs one ray test
 * through a callback that leaves out the chassis and passes through objects without contact
 * response, then copies the closest hit into the result. The world and the chassis are not owned
 * here, so both must outlive the raycaster.
 */
#pragma once
// The suspension rays of one car: the closest solid under each wheel, never the
// car itself and never a trigger volume (a bay on the road must not stop the car).
#include <BulletDynamics/Vehicle/btVehicleRaycaster.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/WorldState.hpp"

namespace quendrel::physics_detail {

class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(btCollisionWorld& world, const btCollisionObject* chassis) : world_(world), chassis_(chassis) {}

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Closest : btCollisionWorld::ClosestRayResultCallback {
            Closest(const btVector3& a, const btVector3& b, const btCollisionObject* self)
                : ClosestRayResultCallback(a, b), self(self) {}
            bool needsCollision(btBroadphaseProxy* proxy) const override {
                if (proxy->m_clientObject == self) return false;
                return ClosestRayResultCallback::needsCollision(proxy);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
                // Giving back the fraction found so far leaves the ray at its present length, so a
                // solid behind this object can still be hit.
                if (!r.m_collisionObject->hasContactResponse()) return m_closestHitFraction;
                return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
            }
            const btCollisionObject* self;
        };
        Closest ray(from, to, chassis_);
        ray.m_collisionFilterGroup = kWheelRay;
        ray.m_collisionFilterMask = kStaticSolid | kBodySolid;
        world_.rayTest(from, to, ray);
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        // Non-null tells the vehicle that the wheel has ground under it; the interface wants a
        // plain void*, hence the cast.
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }

private:
    btCollisionWorld& world_;
    const btCollisionObject* chassis_;
};

}  // namespace quendrel::physics_detail
