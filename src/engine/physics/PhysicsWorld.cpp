#include "engine/physics/PhysicsWorld.hpp"

#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/ShapeGeometry.hpp"
#include "engine/physics/WorldState.hpp"

namespace quendrel {

PhysicsWorld::PhysicsWorld() : state_(std::make_unique<physics_detail::WorldState>()) {}
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(float dt) {
    state_->step(dt);
    if (stepListener_) stepListener_(state_->stateHash());
}

std::uint64_t PhysicsWorld::stateHash() { return state_->stateHash(); }

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float length, RayHit& hit, const RayFilter& filter) {
    return state_->raycast(origin, direction, length, hit, filter);
}

Vec3 PhysicsWorld::gravity() const { return physics_detail::fromBt(state_->world().getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    state_->world().setGravity(physics_detail::toBt(g));
    // Bodies take the world's gravity when they join; refresh the ones already in.
    auto& world = state_->world();
    for (int i = 0; i < world.getNumCollisionObjects(); ++i)
        if (btRigidBody* b = btRigidBody::upcast(world.getCollisionObjectArray()[i]);
            b && !b->isStaticOrKinematicObject() && !(b->getFlags() & BT_DISABLE_WORLD_GRAVITY))
            b->setGravity(world.getGravity());
}

long PhysicsWorld::stepCount() const { return state_->steps(); }

namespace physics_detail {
namespace {

// The closest collider along the ray, leaving out any collider the ray starts
// in and any the filter passes through.
struct GameRay : btCollisionWorld::RayResultCallback {
    GameRay(const WorldState& state, Vec3 origin, const RayFilter& filter)
        : state(state), origin(origin), filter(filter) {}

    bool passesThrough(const ColliderEntry& c) const {
        if (filter.solidsOnly && c.isTrigger) return true;
        return filter.ignore && c.owner && c.owner->component == filter.ignore;
    }

    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* c = state.colliderFor(r.m_collisionObject, child);
        if (!c || !c->ref || passesThrough(*c) || containsPoint(*c->component, origin)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        normal = normalInWorld ? r.m_hitNormalLocal
                               : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const WorldState& state;
    Vec3 origin;
    const RayFilter& filter;
    ColliderEntry* best = nullptr;
    btVector3 normal{0, 1, 0};
};

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

bool WorldState::raycast(Vec3 origin, Vec3 direction, float length, RayHit& hit, const RayFilter& filter) {
    if (!finite(origin) || !finite(direction) || !std::isfinite(length) || !(length > 0.f)) return false;
    const float norm = glm::length(direction);
    if (!(norm > 1e-6f)) return false;
    sync();
    if (aabbsStale_) {
        // Bodies moved in the last step; their bounds are refreshed for rays.
        world_->updateAabbs();
        aabbsStale_ = false;
    }
    const Vec3 dir = direction / norm;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    GameRay ray(*this, origin, filter);
    ray.m_collisionFilterGroup = kGameRay;
    ray.m_collisionFilterMask = kStaticSolid | kBodySolid;
    if (!filter.solidsOnly) ray.m_collisionFilterMask |= kStaticTrigger | kBodyTrigger;
    world_->rayTest(from, to, ray);
    if (!ray.best) return false;
    Collider* c = ray.best->component;
    hit.collider = c;
    hit.object = &c->object();
    hit.rigidBody = ray.best->owner ? ray.best->owner->component : nullptr;
    hit.distance = ray.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = fromBt(ray.normal.normalized());
    return true;
}

}  // namespace physics_detail
}  // namespace quendrel
