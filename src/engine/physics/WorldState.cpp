// The Bullet world behind the physics components: joining and leaving, keeping
// poses in step with the scene, and the step itself.
#include "engine/physics/WorldState.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Fnv1a.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/ShapeGeometry.hpp"
#include "engine/physics/VehicleRaycaster.hpp"
#include "engine/platform/Log.hpp"

namespace quendrel::physics_detail {
namespace {

// Keeps a Bullet world matched to the scene's colliders, rigid bodies and wheels. Components
// joining, leaving or changing only alter their entry and set a dirty flag; sync() later does the
// Bullet work, in the order colliders, bodies, vehicles, since each is built from the one before.
// A step then reads poses moved by game code, sets wheel forces, runs Bullet once, and writes
// poses and wheel readings back to the components. Entries own the Bullet objects, while Bullet
// and the components hold plain pointers to them, so objects leave the world before they are
// freed.
constexpr int kBodySolidMask = kStaticSolid | kBodySolid | kStaticTrigger | kBodyTrigger | kGameRay | kWheelRay;
// Bullet tests a pair only when each side's mask holds the other's group. Static solids leave out
// both static groups, so a level's fixed pieces make no pairs among themselves.
constexpr int kStaticSolidMask = kBodySolid | kBodyTrigger | kGameRay | kWheelRay;
// kWheelRay is missing from both trigger masks, so a suspension ray does not find a trigger
// volume, while a game ray can.
constexpr int kBodyTriggerMask = kStaticSolid | kBodySolid | kStaticTrigger | kBodyTrigger | kGameRay;
constexpr int kStaticTriggerMask = kBodySolid | kBodyTrigger | kGameRay;
constexpr float kMaxSteerDegrees = 80.f;

// Replaces NaN and infinities only; zero and negative values pass through, so callers still clamp
// to their own range.
float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// Bullet's damping d keeps (1-d)^dt of the speed each step; dv/dt = -c v keeps e^(-c dt).
float dampingFor(float c) { return std::clamp(1.f - std::exp(-c), 0.f, 1.f); }

}  // namespace

WorldState::WorldState() {
    makeWorld();
    // Room for a crowded lot's touching pairs, so a new contact seldom grows a list mid-level.
    for (auto* pairs : {&previous_, &current_}) pairs->reserve(256);
    events_.reserve(256);
    nearRays_.reserve(256);  // what lies about a car's sensor rays
    staticWalk_.reserve(64);
}

// Builds the world the first time and replaces it when sync() finds it emptied. Nothing may be
// left in the old world, as its objects would keep pointers into freed parts.
void WorldState::makeWorld() {
    // Gravity is read before the old world goes, so a setting made by the game outlives the
    // replacement; the very first world gets 9.81 downward.
    const btVector3 gravity = world_ ? world_->getGravity() : btVector3(0, -9.81f, 0);
    // The world goes first because it holds plain pointers to the parts below, and the
    // configuration goes last because the dispatcher uses its pools.
    world_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
    // Small pools: the default ones cost milliseconds and megabytes at start.
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 256;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(info);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    world_ =
        std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_->setGravity(gravity);
    worldUsed_ = false;
    // Static things update their bounds only when moved (readMovedPoses).
    world_->setForceUpdateAllAabbs(false);
}

// Bodies and colliders are taken out of the world before their entries free them. Components that
// still exist lose their link, as they may outlive this world and would otherwise point at freed
// entries.
WorldState::~WorldState() {
    for (auto& b : bodies_) {
        dropVehicle(*b);
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->inWorld = false;
        if (RigidBody* c = b->ref.get()) c->link_.set(nullptr);
    }
    for (auto& c : colliders_) {
        if (c->object && c->placed) world_->removeCollisionObject(c->object.get());
        if (Collider* comp = c->ref.get()) comp->link_.set(nullptr);
    }
    for (auto& w : wheels_)
        if (VehicleWheel* comp = w->ref.get()) comp->link_.set(nullptr);
}

// ------------------------------------------------------------ membership

void WorldState::addCollider(Collider& c) {
    // A component already linked is left alone, so activating it twice does not make a second
    // entry.
    if (c.link_) return;
    runtime_ = &c.runtime();
    auto e = std::make_unique<ColliderEntry>();
    // Colliders and bodies draw from the same counter, so an id is not shared between the two
    // kinds.
    e->id = nextId_++;
    e->component = &c;
    e->ref = &c;
    e->tag.id = e->id;
    // The tag becomes the Bullet object's user pointer, which colliderFor() follows back to the
    // entry. Entries are held by unique_ptr, so their addresses stay put when the list grows.
    e->tag.collider = e.get();
    c.link_.set(e.get());
    colliders_.push_back(std::move(e));
    dirty_ = true;
}

void WorldState::removeCollider(Collider& c) {
    if (ColliderEntry* e = c.link_.get()) {
        // The entry is only marked here. Its Bullet object stays in the world until the next
        // sync() takes it out and erases the entry.
        e->alive = false;
        unwatchStatic(*e);  // while its object is sure to be there
    }
    dirty_ = true;
}

// A rebuild takes the collider out and places it again with a fresh shape at the next sync();
// several changes before then cost one rebuild.
void WorldState::colliderChanged(Collider& c) {
    if (ColliderEntry* e = c.link_.get()) e->rebuild = true;
    dirty_ = true;
}

void WorldState::addBody(RigidBody& b) {
    if (b.link_) return;
    runtime_ = &b.runtime();
    auto e = std::make_unique<BodyEntry>();
    e->component = &b;
    e->ref = &b;
    e->tag.id = nextId_++;
    e->tag.body = e.get();
    b.link_.set(e.get());
    bodies_.push_back(std::move(e));
    dirty_ = true;
}

void WorldState::removeBody(RigidBody& b) {
    if (BodyEntry* e = b.link_.get()) e->alive = false;
    dirty_ = true;
}

void WorldState::bodyShapeChanged(RigidBody& b) {
    if (BodyEntry* e = b.link_.get()) e->shapeDirty = true;
    dirty_ = true;
}

void WorldState::applyBodySettings(RigidBody& b) {
    // Takes effect at once, without sync(). A body not yet built needs nothing here, because
    // buildBody() pushes the settings itself.
    if (BodyEntry* e = b.link_.get(); e && e->body && e->inWorld) pushSettings(*e);
}

void WorldState::addWheel(VehicleWheel& w) {
    if (w.link_) return;
    auto e = std::make_unique<WheelEntry>();
    e->component = &w;
    e->ref = &w;
    w.link_.set(e.get());
    wheels_.push_back(std::move(e));
    dirty_ = true;
}

void WorldState::removeWheel(VehicleWheel& w) {
    if (WheelEntry* e = w.link_.get()) e->alive = false;
    dirty_ = true;
}

// ------------------------------------------------------------------ sync

BodyEntry* WorldState::ownerOf(ColliderEntry& e, bool& excluded) {
    // A null result has two meanings, told apart by this flag: false means no body above, so the
    // collider is static; true means its body is not active, so the collider must not be placed at
    // all.
    excluded = false;
    RigidBody* body = e.component->object().getInParents<RigidBody>();
    if (!body) return nullptr;
    BodyEntry* entry = body->link_.get();
    if (!entry || !entry->alive) excluded = true;  // its body is switched off: so is the collider
    return excluded ? nullptr : entry;
}

// Bullet puts a body's origin at its centre of mass, so this is the object's pose shifted by that
// offset, with the rotation unchanged. writeBackPoses() applies the opposite shift.
btTransform WorldState::bodyFrame(BodyEntry& b) const {
    const SceneObject& o = b.component->object();
    return poseOf(o) * btTransform(btQuaternion::getIdentity(), toBt(b.component->centerOfMass()));
}

void WorldState::sync() {
    if (!dirty_) return;
    dirty_ = false;

    // A component can be destroyed without having been removed first; its empty reference then
    // marks the entry as leaving. This must come before any loop below that follows the component
    // pointer.
    for (auto& e : colliders_)
        if (e->alive && !e->ref) e->alive = false;
    for (auto& e : bodies_)
        if (e->alive && !e->ref) e->alive = false;
    for (auto& e : wheels_)
        if (e->alive && !e->ref) e->alive = false;

    // Leaving colliders first, while their bodies still stand.
    for (auto& e : colliders_)
        if (!e->alive) unplaceCollider(*e);
    std::erase_if(colliders_, [](const std::unique_ptr<ColliderEntry>& e) { return !e->alive; });

    for (auto& b : bodies_) {
        if (b->alive) continue;
        dropVehicle(*b);
        // A body's solids have no Bullet object of their own, so resetting their fields is enough.
        // They count as unplaced and, if still alive, are given a new owner or made static further
        // down in this same call.
        for (ColliderEntry* s : b->solids) {
            s->placed = false;
            s->owner = nullptr;
            s->childIndex = -1;
        }
        b->solids.clear();
        // Walks a copy, because unplaceCollider() erases from the very list being read.
        for (ColliderEntry* t : std::vector<ColliderEntry*>(b->triggers)) unplaceCollider(*t);
        for (WheelEntry* w : b->wheels) w->owner = nullptr;
        if (b->inWorld) world_->removeRigidBody(b->body.get());
        b->inWorld = false;
    }
    std::erase_if(bodies_, [](const std::unique_ptr<BodyEntry>& b) { return !b->alive; });

    for (auto& w : wheels_) {
        // A leaving wheel is taken off its body's list before the entry is erased, and the vehicle
        // is rebuilt, which renumbers the wheels that stay.
        if (w->alive || !w->owner) continue;
        std::erase(w->owner->wheels, w.get());
        w->owner->vehicleDirty = true;
        w->owner = nullptr;
    }
    std::erase_if(wheels_, [](const std::unique_ptr<WheelEntry>& w) { return !w->alive; });

    // Emptied (a scene went): a new Bullet world, so the next scene starts from
    // the same broadphase, pair cache and solver state every time it loads.
    if (worldUsed_ && world_->getNumCollisionObjects() == 0) {
        previous_.clear();
        makeWorld();
    }

    // Every collider goes to the body above it, or stands alone as a static one.
    for (auto& e : colliders_) {
        bool excluded = false;
        BodyEntry* want = ownerOf(*e, excluded);
        // The old owner is still recorded at this point, so unplaceCollider() takes the collider
        // off the right body and marks that body's shape for rebuilding.
        if (e->placed && (e->rebuild || want != e->owner || excluded)) unplaceCollider(*e);
        if (!e->placed && !excluded) {
            e->owner = want;
            placeCollider(*e);
        }
    }
    for (auto& w : wheels_) {
        RigidBody* body = w->component->object().getInParents<RigidBody>();
        BodyEntry* want = body ? body->link_.get() : nullptr;
        // Wheels move between bodies only when the owner differs. Both the old and the new vehicle
        // are marked, since Bullet's vehicle has no call to take a single wheel away.
        if (want == w->owner) continue;
        if (w->owner) {
            std::erase(w->owner->wheels, w.get());
            w->owner->vehicleDirty = true;
        }
        w->owner = want;
        if (want) {
            want->wheels.push_back(w.get());
            want->vehicleDirty = true;
        }
    }
    for (auto& b : bodies_) {
        // Shape before vehicle: a vehicle needs a body that is already in the world, and
        // buildBody() itself marks the vehicle dirty when there are wheels.
        if (b->shapeDirty) buildBody(*b);
        if (b->vehicleDirty) buildVehicle(*b);
    }
}

// Takes one of three ways. A solid under a body is only listed there, for buildBody() to join into
// the compound; a trigger gets a collision object of its own, carried by its body if it has one; a
// solid standing alone becomes a static rigid body.
void WorldState::placeCollider(ColliderEntry& e) {
    Collider& c = *e.component;
    SceneObject& o = c.object();
    e.isTrigger = c.isTrigger();
    e.shape = makeShape(c.shape(), o.worldScale());
    e.rebuild = false;
    e.placed = true;
    // The pose placed now is remembered, so readMovedStatics() can tell a real move from a
    // repeated notice.
    e.seenPosition = o.position();
    e.seenRotation = o.rotation();
    if (e.owner && !e.isTrigger) {
        e.owner->solids.push_back(&e);
        e.owner->shapeDirty = true;
        return;
    }
    const btTransform world = colliderPose(c);
    if (e.isTrigger) {
        e.object = std::make_unique<btCollisionObject>();
        e.object->setCollisionShape(e.shape.get());
        e.object->setWorldTransform(world);
        e.object->setCollisionFlags(
            btCollisionObject::CF_NO_CONTACT_RESPONSE |
            (e.owner ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT));
        e.object->setUserPointer(&e.tag);
        if (e.owner) {
            e.local = bodyFrame(*e.owner).inverse() * world;
            e.owner->triggers.push_back(&e);
            // A trigger must not report the body that carries it. On a first build the body does
            // not exist yet, and buildBody() sets the same rule once it does.
            if (e.owner->body) e.object->setIgnoreCollisionCheck(e.owner->body.get(), true);
            // Bullet skips a pair when both sides are inactive. A carried trigger therefore stays
            // active, so that it still meets static things, which sleep; a static trigger may
            // sleep and relies on the other side being active.
            e.object->forceActivationState(DISABLE_DEACTIVATION);
            world_->addCollisionObject(e.object.get(), kBodyTrigger, kBodyTriggerMask);
        } else {
            e.object->forceActivationState(ISLAND_SLEEPING);
            world_->addCollisionObject(e.object.get(), kStaticTrigger, kStaticTriggerMask);
            watchStatic(e);
        }
        return;
    }
    // Zero mass makes the body static in Bullet: it pushes others but is not moved by them.
    btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, e.shape.get());
    auto body = std::make_unique<btRigidBody>(info);
    body->setWorldTransform(world);
    body->setUserPointer(&e.tag);
    world_->addRigidBody(body.get(), kStaticSolid, kStaticSolidMask);
    e.object = std::move(body);
    watchStatic(e);
}

void WorldState::watchStatic(ColliderEntry& e) {
    // Each entry holds at most one watch. The object is remembered so that unwatchStatic() ends
    // the watch on the same object it was begun on.
    if (e.watched) return;
    e.watched = &e.component->object();
    e.watched->watchPose();
}

void WorldState::unwatchStatic(ColliderEntry& e) {
    // A collider whose component is gone went with its object, and the
    // object's parents were told when it was swept.
    if (e.watched && e.ref) e.watched->unwatchPose();
    e.watched = nullptr;
}

void WorldState::unplaceCollider(ColliderEntry& e) {
    // Does nothing for a collider that is not placed, so callers need not check first.
    if (!e.placed) return;
    e.placed = false;
    unwatchStatic(e);
    if (e.object) {
        // For a rigid body, the dynamics world's version of this call also takes it off its list
        // of bodies, so one call serves triggers and static solids alike.
        world_->removeCollisionObject(e.object.get());
        e.object.reset();
    }
    if (e.owner) {
        std::erase(e.owner->solids, &e);
        std::erase(e.owner->triggers, &e);
        // Triggers are not part of the compound, so losing one does not cost a rebuild of the
        // body.
        if (!e.isTrigger) e.owner->shapeDirty = true;
    }
    e.owner = nullptr;
    e.childIndex = -1;
}

// Makes the compound shape afresh from the listed solids but keeps an existing btRigidBody, so its
// velocity, and the pointers that triggers hold to it, survive a change of shape.
void WorldState::buildBody(BodyEntry& b) {
    RigidBody& rb = *b.component;
    const btTransform frame = bodyFrame(b);
    const btTransform toLocal = frame.inverse();
    auto compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.solids.size()));
    for (std::size_t i = 0; i < b.solids.size(); ++i) {
        ColliderEntry& s = *b.solids[i];
        s.local = toLocal * colliderPose(*s.component);
        // The child's number in the compound equals its place in solids; colliderFor() relies on
        // this to turn a hit child into its collider.
        s.childIndex = static_cast<int>(i);
        compound->addChildShape(s.local, s.shape.get());
    }
    // The body leaves the world while its shape and flags change and is added again below, so that
    // Bullet sets up its bounds and contact pairs from the new ones.
    if (b.inWorld) world_->removeRigidBody(b.body.get());
    b.inWorld = false;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(rb.mass(), nullptr, compound.get());
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.tag);
        // The component's velocities count only at the first build; later rebuilds carry on with
        // the speed Bullet has.
        b.body->setLinearVelocity(toBt(rb.velocity_));
        b.body->setAngularVelocity(toBt(rb.angularVelocity_));
        b.motionVelocity = rb.velocity_;
    } else {
        b.body->setCollisionShape(compound.get());
    }
    // The old compound is freed here, and not earlier, because until the branch above has run the
    // body still points at it.
    b.compound = std::move(compound);
    int flags = b.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
    if (rb.isKinematic()) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    b.body->setCollisionFlags(flags);
    b.body->setWorldTransform(frame);
    // Bullet works out a kinematic body's velocity from the gap between these two poses, so making
    // them equal keeps the placement itself from counting as motion.
    b.body->setInterpolationWorldTransform(frame);
    b.body->forceActivationState(DISABLE_DEACTIVATION);
    world_->addRigidBody(b.body.get(), kBodySolid, kBodySolidMask);
    b.inWorld = true;
    // Comes after the body is added, since Bullet gives an added body the world's gravity unless
    // its flag forbids it, and this call sets the body's own choice.
    pushSettings(b);
    for (ColliderEntry* t : b.triggers) {
        t->local = toLocal * colliderPose(*t->component);
        t->object->setIgnoreCollisionCheck(b.body.get(), true);
    }
    updateRiders(b);
    // Without this, readMovedPoses() would take the pose just placed for a move by game code.
    b.writtenPosition = rb.object().position();
    b.writtenRotation = rb.object().rotation();
    b.shapeDirty = false;
    // Wheel mounts are measured from the centre of mass, so a body rebuilt around a new one needs
    // them measured again.
    if (!b.wheels.empty()) b.vehicleDirty = true;
}

void WorldState::pushSettings(BodyEntry& b) {
    RigidBody& rb = *b.component;
    btRigidBody& body = *b.body;
    if (rb.isKinematic()) {
        // Zero mass keeps forces and contacts from moving a kinematic body; its pose comes from
        // the scene alone.
        body.setMassProps(0.f, btVector3(0, 0, 0));
    } else {
        btVector3 inertia(0, 0, 0);
        if (b.compound->getNumChildShapes() > 0) {
            b.compound->calculateLocalInertia(rb.mass(), inertia);
        } else {
            // A body without solids has no extent to work an inertia out from, so a tenth of its
            // mass is used on each axis: 130 for a mass of 1300.
            inertia.setValue(rb.mass() * 0.1f, rb.mass() * 0.1f, rb.mass() * 0.1f);
        }
        body.setMassProps(rb.mass(), inertia);
    }
    body.updateInertiaTensor();
    // A drag of 1 gives a damping of 1 - e^-1, about 0.63, which leaves about 37% of the speed
    // after one second whatever the step length.
    body.setDamping(dampingFor(rb.drag()), dampingFor(rb.angularDrag()));
    const int m = rb.constraints();
    const btVector3 linear(m & RigidBody::FreezePositionX ? 0.f : 1.f, m & RigidBody::FreezePositionY ? 0.f : 1.f,
                           m & RigidBody::FreezePositionZ ? 0.f : 1.f);
    const btVector3 angular(m & RigidBody::FreezeRotationX ? 0.f : 1.f, m & RigidBody::FreezeRotationY ? 0.f : 1.f,
                            m & RigidBody::FreezeRotationZ ? 0.f : 1.f);
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    // The factors act only on forces and impulses still to come, so speed already held along a
    // newly frozen axis is removed here.
    body.setLinearVelocity(body.getLinearVelocity() * linear);
    body.setAngularVelocity(body.getAngularVelocity() * angular);
    b.motionVelocity *= fromBt(linear);
    if (rb.useGravity() && !rb.isKinematic()) {
        body.setFlags(body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(world_->getGravity());
    } else {
        body.setFlags(body.getFlags() | BT_DISABLE_WORLD_GRAVITY);
        body.setGravity(btVector3(0, 0, 0));
    }
    // The suspension's force limit grows with the car.
    if (b.vehicle)
        for (int i = 0; i < b.vehicle->getNumWheels(); ++i)
            b.vehicle->getWheelInfo(i).m_maxSuspensionForce = rb.mass() * 9.81f * 4.f;
}

// The world drops its pointer to the vehicle first, then the vehicle goes before the raycaster it
// points to. Harmless when there is no vehicle.
void WorldState::dropVehicle(BodyEntry& b) {
    if (b.vehicle) world_->removeAction(b.vehicle.get());
    b.vehicle.reset();
    b.raycaster.reset();
}

void WorldState::buildVehicle(BodyEntry& b) {
    dropVehicle(b);
    // Cleared before the early return, so a body without wheels is not tried again at every sync.
    b.vehicleDirty = false;
    if (b.wheels.empty() || !b.body || !b.inWorld) return;
    RigidBody& rb = *b.component;
    b.raycaster = std::make_unique<VehicleRaycaster>(*world_, b.body.get());
    btRaycastVehicle::btVehicleTuning tuning;
    b.vehicle = std::make_unique<btRaycastVehicle>(tuning, b.body.get(), b.raycaster.get());
    // Right is x, up is y and forward is z, which is why driveWheels() reads column 2 of the
    // body's basis as forward.
    b.vehicle->setCoordinateSystem(0, 1, 2);
    const btTransform toLocal = bodyFrame(b).inverse();
    for (std::size_t i = 0; i < b.wheels.size(); ++i) {
        WheelEntry& w = *b.wheels[i];
        VehicleWheel& c = *w.component;
        // Taken relative to the centre of mass, not the object's origin: with the centre 0.3 below
        // the origin, a wheel at height 0 is mounted at +0.3.
        const btVector3 mount = toLocal * toBt(c.object().position());
        const float radius = std::max(0.01f, finiteOr(c.radius, 0.35f));
        const float rest = std::max(0.f, finiteOr(c.suspensionDistance, 0.2f));
        btWheelInfo& info =
            b.vehicle->addWheel(mount, btVector3(0, -1, 0), btVector3(-1, 0, 0), rest, radius, tuning, mount.z() > 0);
        const float k = std::max(1.f, finiteOr(c.suspensionStiffness, 60.f));
        info.m_suspensionStiffness = k;
        // Bullet wants a damping rate, not a ratio: ratio x 2 x sqrt(stiffness). At the defaults,
        // 0.3 x 2 x sqrt(60) is about 4.6 for compression, and 0.5 gives about 7.7 for rebound.
        info.m_wheelsDampingCompression =
            std::clamp(finiteOr(c.suspensionDamping, 0.3f), 0.f, 2.f) * 2.f * std::sqrt(k);
        info.m_wheelsDampingRelaxation =
            std::clamp(finiteOr(c.suspensionRelaxation, 0.5f), 0.f, 2.f) * 2.f * std::sqrt(k);
        info.m_frictionSlip = std::max(0.f, finiteOr(c.friction, 1.f));
        info.m_rollInfluence = 0.1f;
        // In centimetres. Travel equal to the rest length lets the spring be pressed down to
        // length zero but no further.
        info.m_maxSuspensionTravelCm = rest * 100.f;
        info.m_maxSuspensionForce = rb.mass() * 9.81f * 4.f;
        // This is also Bullet's wheel number; driveWheels() and readWheels() use it to find the
        // wheel's data.
        w.index = static_cast<int>(i);
    }
    b.vehicle->resetSuspension();
    // Gives the wheels a pose and marks them as off the ground until their first rays are cast.
    for (int i = 0; i < b.vehicle->getNumWheels(); ++i) b.vehicle->updateWheelTransform(i, false);
    world_->addAction(b.vehicle.get());
}

// Finds the collider behind a Bullet hit. A collider's own object answers directly; a body answers
// with the solid at the child number, or its first solid when the number is out of range. Null
// when the object has no tag or the body no solids.
ColliderEntry* WorldState::colliderFor(const btCollisionObject* o, int childIndex) const {
    auto* w = static_cast<WorldObject*>(o->getUserPointer());
    if (!w) return nullptr;
    if (w->collider) return w->collider;
    if (!w->body || w->body->solids.empty()) return nullptr;
    if (childIndex >= 0 && childIndex < static_cast<int>(w->body->solids.size())) return w->body->solids[childIndex];
    return w->body->solids.front();
}

// ------------------------------------------------------------------ step

void WorldState::updateRiders(BodyEntry& b) {
    if (b.triggers.empty()) return;
    const btTransform& frame = b.body->getWorldTransform();
    for (ColliderEntry* t : b.triggers) {
        t->object->setWorldTransform(frame * t->local);
        // Refreshes the bounds at once, so the broadphase does not keep looking for the trigger at
        // its former place.
        world_->updateSingleAabb(t->object.get());
    }
}

void WorldState::readMovedPoses() {
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        RigidBody& rb = *b->component;
        const SceneObject& o = rb.object();
        const Vec3 p = o.position();
        const Quat q = o.rotation();
        if (rb.isKinematic()) {
            // Bullet takes the body's velocity from the change of pose.
            b->body->setWorldTransform(bodyFrame(*b));
            updateRiders(*b);
        } else if (p != b->writtenPosition || q != b->writtenRotation) {
            // Game code moved a simulated body: it is put there, keeping its motion.
            const btTransform frame = bodyFrame(*b);
            b->body->setWorldTransform(frame);
            b->body->setInterpolationWorldTransform(frame);
            world_->updateSingleAabb(b->body.get());
            // The spring goes back to its rest length, so compression from the old place does not
            // kick the car at the new one.
            if (b->vehicle) b->vehicle->resetSuspension();
            updateRiders(*b);
            b->writtenPosition = p;
            b->writtenRotation = q;
        }
    }
    // Static colliders cost nothing until something moves them or a parent.
    if (runtime_) runtime_->takePoseChanges([this](SceneObject& moved) { readMovedStatics(moved); });
}

// Walks down from a moved object without recursion, entering only children that are watched or
// have something watched below them. An object's own colliders are checked only when it is watched
// itself.
void WorldState::readMovedStatics(SceneObject& moved) {
    staticWalk_.clear();
    staticWalk_.push_back(&moved);
    while (!staticWalk_.empty()) {
        SceneObject& o = *staticWalk_.back();
        staticWalk_.pop_back();
        for (SceneObject* child : o.children())
            if (child->watchedBelow()) staticWalk_.push_back(child);
        if (!o.poseWatched()) continue;
        for (const auto& component : o.components()) {
            auto* c = dynamic_cast<Collider*>(component.get());
            ColliderEntry* e = c ? c->link_.get() : nullptr;
            // Colliders owned by a body are passed over, as they move with that body.
            if (!e || !e->placed || e->owner || !e->object) continue;
            const Vec3 p = o.position();
            const Quat q = o.rotation();
            // The same object can be reached twice, through its own notice and through a parent's;
            // the second visit finds the pose already seen and stops here.
            if (p == e->seenPosition && q == e->seenRotation) continue;
            e->seenPosition = p;
            e->seenRotation = q;
            e->object->setWorldTransform(colliderPose(*c));
            world_->updateSingleAabb(e->object.get());
        }
    }
}

// Works in two passes, because the car's acceleration depends on the drive of all its wheels
// together and each wheel's final force depends on that acceleration. Ground contact and wheel
// load are those of the last rays cast.
void WorldState::driveWheels(float dt) {
    for (auto& b : bodies_) {
        if (!b->vehicle) continue;
        RigidBody& rb = *b->component;
        btRaycastVehicle& v = *b->vehicle;
        const float mass = rb.mass();
        // The motor's share of each wheel, after its brake (a braked wheel does not drive).
        struct Drive {
            float force = 0.f;    // torque / radius beyond the brake
            float inertia = 0.f;  // drivetrain inertia / radius^2
            float brake = 0.f;    // brake force
        };
        Drive drive[16];
        float sumForce = 0.f, sumInertia = 0.f;
        const int n = std::min(v.getNumWheels(), 16);
        for (WheelEntry* w : b->wheels) {
            // Keeps the index within both Bullet's wheels and the fixed array above.
            if (w->index < 0 || w->index >= n) continue;
            VehicleWheel& c = *w->component;
            const btWheelInfo& info = v.getWheelInfo(w->index);
            const float r = info.m_wheelsRadius;
            const float motor = finiteOr(c.motorTorque, 0.f);
            const float brake = std::max(0.f, finiteOr(c.brakeTorque, 0.f));
            Drive& d = drive[w->index];
            if (brake > 0.f && brake >= std::fabs(motor)) {
                // The brake keeps only what the motor does not cancel: brake 800 against motor 500
                // at radius 0.35 leaves 300 / 0.35, about 857 N.
                d.brake = (brake - std::fabs(motor)) / r;
            } else if (motor != 0.f) {
                // Keeps the motor's sign, so reverse works alike: motor -1200 with brake 200 gives
                // -1000 / 0.35, about -2857 N.
                d.force = std::copysign(std::fabs(motor) - brake, motor) / r;
                // A wheel in the air does not push the car, so it stays out of the sums and keeps
                // its full force.
                if (info.m_raycastInfo.m_isInContact) {
                    // Dividing by the radius squared turns the rotating inertia into an equal mass
                    // at the tyre: 110 / 0.35^2 is about 898 kg.
                    d.inertia = std::max(0.f, finiteOr(c.drivetrainInertia, 0.f)) / (r * r);
                    sumForce += d.force;
                    sumInertia += d.inertia;
                }
            }
            // Applies to front and rear wheels alike; a steering angle that is not finite counts
            // as straight ahead.
            v.setSteeringValue(btRadians(std::clamp(finiteOr(c.steerAngle, 0.f), -kMaxSteerDegrees, kMaxSteerDegrees)),
                               w->index);
        }
        // While the car speeds up, the motors also spin up the drivetrain:
        // m a = sum(F - J a) - drag  =>  a = (sum F - drag) / (m + sum J).
        const btVector3 forward = b->body->getWorldTransform().getBasis().getColumn(2);
        const float forwardSpeed = b->body->getLinearVelocity().dot(forward);
        const float dragForce = mass * rb.drag() * forwardSpeed;
        // Four wheels at 1200 N m on a 1300 kg car at rest: 13714 N over 1300 + 3592 kg gives
        // about 2.8 m/s2, where the mass alone would give over 10.
        const float accel = (sumForce - dragForce) / (mass + sumInertia);
        for (WheelEntry* w : b->wheels) {
            if (w->index < 0 || w->index >= n) continue;
            VehicleWheel& c = *w->component;
            const btWheelInfo& info = v.getWheelInfo(w->index);
            Drive& d = drive[w->index];
            const float load = info.m_raycastInfo.m_isInContact ? std::max(0.f, info.m_wheelsSuspensionForce) : 0.f;
            const float grip = std::max(0.f, finiteOr(c.friction, 1.f)) * load;
            float engine = 0.f;
            if (d.force != 0.f) {
                // In that example each wheel gives up 898 x 2.8 of its 3429 N and passes on about
                // 911 N; four of those on 1300 kg give the same 2.8 m/s2.
                engine = d.force - d.inertia * accel;
                // The drivetrain only takes from the motor, never adds to it.
                if (engine * d.force < 0.f) engine = 0.f;
                if (std::fabs(engine) > std::fabs(d.force)) engine = d.force;
            }
            // A wheel in the air has no load and so no grip, and its brake force is zero.
            float brake = std::min(d.brake, grip);
            // The larger of the two is taken, not the sum, so rolling resistance does not add to a
            // brake. A quarter of 1300 kg at 0.015 gives about 48 N.
            if (engine == 0.f) brake = std::max(brake, std::max(0.f, finiteOr(c.rollingResistance, 0.f)) * load);
            v.applyEngineForce(engine, w->index);
            // Bullet's brake is the largest impulse per step.
            v.setBrake(brake * dt, w->index);
        }
    }
}

void WorldState::writeBackPoses() {
    for (auto& b : bodies_) {
        if (!b->inWorld) continue;
        RigidBody& rb = *b->component;
        // Measured from the distance really covered, so a body held back by a contact shows its
        // true speed and not the one it was asked for. The divisor is above zero because step()
        // refuses other lengths.
        b->motionVelocity = fromBt((b->body->getWorldTransform().getOrigin() - b->lastOrigin) / lastDt_);
        if (!rb.isKinematic()) {
            const btTransform t =
                b->body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), toBt(-rb.centerOfMass()));
            SceneObject& o = rb.object();
            // Only simulated bodies are written to the scene; for kinematic ones the scene leads
            // and Bullet follows.
            o.setRotation(fromBt(t.getRotation()));
            o.setPosition(fromBt(t.getOrigin()));
            // Read back from the object, because readMovedPoses() compares for exact equality and
            // any rounding on the way in would look like a move by game code.
            b->writtenPosition = o.position();
            b->writtenRotation = o.rotation();
        }
        updateRiders(*b);
    }
}

void WorldState::readWheels(float dt) {
    for (auto& b : bodies_) {
        if (!b->vehicle) continue;
        for (WheelEntry* w : b->wheels) {
            if (w->index < 0 || w->index >= b->vehicle->getNumWheels()) continue;
            const btWheelInfo& info = b->vehicle->getWheelInfo(w->index);
            VehicleWheel& c = *w->component;
            // Bullet keeps 0.99 of the last step's turn as the wheel's delta rotation.
            const float omega = info.m_deltaRotation / (0.99f * dt);
            // Radians per second to turns per minute: 10 rad/s is about 95.5.
            c.rpm_ = omega * 60.f / (2.f * SIMD_PI);
            c.grounded_ = info.m_raycastInfo.m_isInContact;
            c.contactPoint_ = fromBt(info.m_raycastInfo.m_contactPointWS);
            c.suspensionLength_ = info.m_raycastInfo.m_suspensionLength;
            // The ground speed of the tyre along its axle: a tyre that grips rolls
            // with none; one that slides (a hard turn) skids sideways.
            c.sideSlip_ = 0.f;
            if (c.grounded_ && b->body) {
                const btVector3 at = info.m_raycastInfo.m_contactPointWS - b->body->getCenterOfMassPosition();
                // Bullet's own axle vector is the chassis's, unsteered; the wheel's pose is steered.
                const btVector3 axle = info.m_worldTransform.getBasis().getColumn(b->vehicle->getRightAxis());
                // The speed at the contact point includes the car's spin, so a tail swinging out
                // shows slip even while the centre moves straight ahead.
                c.sideSlip_ = static_cast<float>(b->body->getVelocityInLocalPoint(at).dot(axle));
                if (!std::isfinite(c.sideSlip_)) c.sideSlip_ = 0.f;
            }
        }
    }
}

void WorldState::step(float dt) {
    // Written as a negated test so that NaN is refused too, along with zero, negative and infinite
    // lengths.
    if (!(dt > 0.f) || !std::isfinite(dt)) return;
    lastDt_ = dt;
    // The order matters: sync() makes the bodies that readMovedPoses() places, and the vehicles
    // that driveWheels() drives.
    sync();
    readMovedPoses();
    driveWheels(dt);
    for (auto& b : bodies_) {
        // Taken after moves by game code have been read, so a simulated body put elsewhere is
        // measured from its new place and the jump does not count as speed.
        if (b->inWorld) b->lastOrigin = b->body->getWorldTransform().getOrigin();
        // Keeps the speed from before this step, which a collision within the step would otherwise
        // overwrite.
        b->approachVelocity = b->motionVelocity;
        if (b->raycaster) b->raycaster->beginStep();
    }
    // With no substeps allowed, Bullet takes exactly one step of length dt and neither saves up
    // time nor interpolates poses.
    world_->stepSimulation(dt, 0);
    ++steps_;
    // Lets sync() tell a world that has been emptied from a new one that has held nothing yet,
    // which need not be replaced.
    if (world_->getNumCollisionObjects() > 0) worldUsed_ = true;
    writeBackPoses();
    readWheels(dt);
    aabbsStale_ = true;
    // Comes last, so poses and wheel readings are already those of the finished step.
    deliverReports();
}

// Chains the pose and velocities of each body in the world into one number, in the order of the
// list. Raw bytes are hashed, so the smallest difference, or the same bodies in another order,
// changes the result; with no bodies it is the seed.
std::uint64_t WorldState::stateHash() {
    sync();
    std::uint64_t h = kFnv1aSeed;
    for (const auto& b : bodies_) {
        if (!b->alive || !b->ref || !b->inWorld || !b->body) continue;  // a body of a scene that went
        const btTransform& t = b->body->getWorldTransform();
        const btQuaternion q = t.getRotation();
        const btVector3& v = b->body->getLinearVelocity();
        const btVector3& w = b->body->getAngularVelocity();
        const btScalar values[] = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(), q.x(), q.y(), q.z(), q.w(),
                                   v.x(), v.y(), v.z(), w.x(), w.y(), w.z()};
        h = fnv1a(values, sizeof values, h);
    }
    return h;
}

}  // namespace quendrel::physics_detail
