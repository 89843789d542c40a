/*
 * Forwards the public physics calls to WorldState and answers ray queries against the Bullet
 * world. A single ray goes through Bullet's own ray test, while a batch first collects the objects
 * near all its rays and then tests each ray against those. Both ways use the same GameRay callback
 * to choose the closest acceptable collider and fillHit() to turn it into a RayHit, so they follow
 * the same rules. Before searching, both call sync() and then refresh the bounds if aabbsStale_ is
 * set, because the broadphase finds objects by those bounds.
 */
#include "engine/physics/PhysicsWorld.hpp"

#include "engine/physics/BulletMemory.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/ShapeGeometry.hpp"
#include "engine/physics/WorldState.hpp"

namespace quendrel {

// The comma operator makes install() run before the WorldState is built, so it comes ahead of what
// that constructor allocates.
PhysicsWorld::PhysicsWorld() : state_((bullet_memory::install(), std::make_unique<physics_detail::WorldState>())) {}
// Defined here because the header merely declares WorldState, and unique_ptr needs the complete
// type to delete it.
PhysicsWorld::~PhysicsWorld() = default;

void PhysicsWorld::physicsStep(float dt) {
    state_->step(dt);
    // The hash is not computed for the listener unless one is set.
    if (stepListener_) stepListener_(state_->stateHash());
}

std::uint64_t PhysicsWorld::stateHash() { return state_->stateHash(); }

// Works in chunks so the converted rays fit in a fixed array on the stack: 70 rays go as 32, 32
// and 6. Each chunk makes its own neighbourhood search and writes to its own stretch of hits and
// found.
void PhysicsWorld::raycasts(const Ray* rays, std::size_t count, RayHit* hits, bool* found, const RayFilter& filter) {
    constexpr std::size_t kChunk = 32;
    physics_detail::WorldState::BatchRay batch[kChunk];
    for (std::size_t start = 0; start < count; start += kChunk) {
        const std::size_t n = std::min(kChunk, count - start);
        for (std::size_t i = 0; i < n; ++i)
            batch[i] = {rays[start + i].origin, rays[start + i].direction, rays[start + i].length};
        state_->raycasts(batch, n, hits + start, found + start, filter);
    }
}

bool PhysicsWorld::raycast(Vec3 origin, Vec3 direction, float length, RayHit& hit, const RayFilter& filter) {
    return state_->raycast(origin, direction, length, hit, filter);
}

Vec3 PhysicsWorld::gravity() const { return physics_detail::fromBt(state_->world().getGravity()); }

void PhysicsWorld::setGravity(Vec3 g) {
    state_->world().setGravity(physics_detail::toBt(g));
    // Bodies take the world's gravity when they join; refresh the ones already in.
    auto& world = state_->world();
    // upcast() gives null for collision objects that are not rigid bodies. Static and kinematic
    // bodies are not moved by gravity, and a body flagged to ignore world gravity keeps its own
    // setting.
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
    // The state and filter are held by reference, so they must outlive the callback.
    GameRay(const WorldState& state, Vec3 origin, const RayFilter& filter)
        : state(state), origin(origin), filter(filter) {}

    bool passesThrough(const ColliderEntry& c) const {
        if (filter.solidsOnly && c.isTrigger) return true;
        // A collider without a body is not affected by the ignore setting.
        return filter.ignore && c.owner && c.owner->component == filter.ignore;
    }

    // The returned fraction tells Bullet how far along the ray still matters. A refused collider
    // returns the old value, so things behind it can still be found. With hits at 0.6, 0.8 and
    // 0.4, the first is taken, the second dropped and the third replaces the first.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        // For a compound shape Bullet passes the child's index in m_triangleIndex; -1 stands for a
        // shape with no such detail.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        ColliderEntry* c = state.colliderFor(r.m_collisionObject, child);
        if (!c || !c->ref || passesThrough(*c) || containsPoint(*c->component, origin)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        best = c;
        // A normal given in the object's frame is rotated into world space.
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

namespace {

// Needs a ray with a best collider and a unit dir. The ray was cast to origin + dir * length, so
// the hit fraction scales straight to a distance: 0.25 of length 20 is 5 units.
void fillHit(const GameRay& ray, Vec3 origin, Vec3 dir, float length, RayHit& hit) {
    Collider* c = ray.best->component;
    hit.collider = c;
    hit.object = &c->object();
    hit.rigidBody = ray.best->owner ? ray.best->owner->component : nullptr;
    hit.distance = ray.m_closestHitFraction * length;
    hit.point = origin + dir * hit.distance;
    hit.normal = fromBt(ray.normal.normalized());
}

// Keeps NaN and infinity out of Bullet, and directions too short to normalise away from the
// division by their length.
bool usable(Vec3 origin, Vec3 direction, float length) {
    return finite(origin) && finite(direction) && std::isfinite(length) && length > 0.f &&
           glm::length(direction) > 1e-6f;
}

// With solidsOnly set, trigger volumes already drop out by group, before their shapes are tested.
int rayMask(const RayFilter& filter) {
    return filter.solidsOnly ? (kStaticSolid | kBodySolid) : (kStaticSolid | kBodySolid | kStaticTrigger | kBodyTrigger);
}

// Everything whose bounds meet the box and that the filter does not pass
// through whole (the ignored body's compound and the volumes that ride it).
struct NearRays : btBroadphaseAabbCallback {
    NearRays(std::vector<btCollisionObject*>& out, const RayFilter& filter) : out(out), filter(filter) {}
    bool process(const btBroadphaseProxy* proxy) override {
        // The group and mask must agree both ways, as in Bullet's own ray test. It has to happen
        // here because rayTestSingle() does no such filtering.
        if (!(proxy->m_collisionFilterGroup & rayMask(filter)) || !(proxy->m_collisionFilterMask & kGameRay))
            return true;
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (filter.ignore) {
            // The user pointer leads to a body directly or through a collider's owner; both must
            // be tried to leave out trigger volumes that ride the ignored body.
            const auto* tag = static_cast<const WorldObject*>(o->getUserPointer());
            const BodyEntry* body = tag ? tag->body : nullptr;
            if (!body && tag && tag->collider) body = tag->collider->owner;
            if (body && body->component == filter.ignore) return true;
        }
        out.push_back(o);
        return true;
    }
    std::vector<btCollisionObject*>& out;
    const RayFilter& filter;
};

}  // namespace

bool WorldState::raycast(Vec3 origin, Vec3 direction, float length, RayHit& hit, const RayFilter& filter) {
    // Refusing before anything is written leaves hit untouched.
    if (!usable(origin, direction, length)) return false;
    const float norm = glm::length(direction);
    sync();
    if (aabbsStale_) {
        // Bodies moved in the last step; their bounds are refreshed for rays.
        world_->updateAabbs();
        // Clearing the flag spares later rays the cost of updating the bounds again.
        aabbsStale_ = false;
    }
    const Vec3 dir = direction / norm;
    const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
    GameRay ray(*this, origin, filter);
    ray.m_collisionFilterGroup = kGameRay;
    ray.m_collisionFilterMask = rayMask(filter);
    world_->rayTest(from, to, ray);
    if (!ray.best) return false;
    fillHit(ray, origin, dir, length, hit);
    return true;
}

void WorldState::raycasts(const BatchRay* rays, std::size_t count, RayHit* hits, bool* found, const RayFilter& filter) {
    // The box starts inside out, with lo at the largest value and hi at the smallest, so the first
    // usable ray sets both corners.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
    bool any = false;
    for (std::size_t i = 0; i < count; ++i) {
        found[i] = false;
        const BatchRay& r = rays[i];
        // Unusable rays must not stretch the shared box; the second loop skips the same ones.
        if (!usable(r.origin, r.direction, r.length)) continue;
        const btVector3 from = toBt(r.origin), to = toBt(r.origin + r.direction / glm::length(r.direction) * r.length);
        lo.setMin(from);
        lo.setMin(to);
        hi.setMax(from);
        hi.setMax(to);
        any = true;
    }
    if (!any) return;
    sync();
    if (aabbsStale_) {
        world_->updateAabbs();
        aabbsStale_ = false;
    }
    nearRays_.clear();
    NearRays near(nearRays_, filter);
    world_->getBroadphase()->aabbTest(lo, hi, near);
    // Each found[i] is already false here, so returning early is a complete answer.
    if (nearRays_.empty()) return;
    for (std::size_t i = 0; i < count; ++i) {
        const BatchRay& r = rays[i];
        if (!usable(r.origin, r.direction, r.length)) continue;
        const Vec3 dir = r.direction / glm::length(r.direction);
        const btVector3 from = toBt(r.origin), to = toBt(r.origin + dir * r.length);
        btVector3 rayLo = from, rayHi = from;
        rayLo.setMin(to);
        rayHi.setMax(to);
        btTransform fromT, toT;
        fromT.setIdentity();
        fromT.setOrigin(from);
        toT.setIdentity();
        toT.setOrigin(to);
        // A fresh callback per ray starts the closest fraction at 1 again; within one ray it
        // carries over from object to object.
        GameRay ray(*this, r.origin, filter);
        ray.m_collisionFilterGroup = kGameRay;
        ray.m_collisionFilterMask = rayMask(filter);
        for (btCollisionObject* o : nearRays_) {
            const btBroadphaseProxy* proxy = o->getBroadphaseHandle();
            // The shared box can be far larger than one ray's own, so in a wide fan this cheap
            // test spares a ray on the left the shapes on the right.
            if (!TestAabbAgainstAabb2(rayLo, rayHi, proxy->m_aabbMin, proxy->m_aabbMax)) continue;
            btCollisionWorld::rayTestSingle(fromT, toT, o, o->getCollisionShape(), o->getWorldTransform(), ray);
        }
        if (!ray.best) continue;
        fillHit(ray, r.origin, dir, r.length, hits[i]);
        found[i] = true;
    }
}

}  // namespace physics_detail
}  // namespace quendrel
