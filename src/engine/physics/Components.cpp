// The physics components: settings, and joining or leaving the world as they
// are switched on and off.
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/physics/WorldState.hpp"
#include "engine/platform/Log.hpp"

namespace quendrel {
namespace {

// Finds the world through the component's runtime, or returns null when there is none, so each
// caller tests the result. The warned flag is shared by all physics components: only the first
// object to get here without a world is named in the log.
physics_detail::WorldState* worldOf(const Component& c) {
    PhysicsWorld* w = c.runtime().system<PhysicsWorld>();
    if (!w) {
        static bool warned = false;
        if (!warned) {
            warned = true;
            Log::warning("Object '" + c.object().name() +
                         "' has a physics component but the runtime has no physics world; it is not simulated.");
        }
        return nullptr;
    }
    return &w->state();
}

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// ------------------------------------------------------------------ Contact

const std::string& Contact::otherTag() const {
    // A static string, because the function returns a reference that must stay valid when there is
    // no other object.
    static const std::string none;
    return otherObject ? otherObject->tag() : none;
}

// ----------------------------------------------------------------- Collider

void Collider::setTrigger(bool trigger) {
    if (trigger_ == trigger) return;
    trigger_ = trigger;
    shapeChanged();
}

RigidBody* Collider::attachedRigidBody() const { return object().getInParents<RigidBody>(); }

SceneObject& Collider::reportingObject() const {
    RigidBody* body = attachedRigidBody();
    return body ? body->object() : object();
}

void Collider::onActivated() {
    if (auto* w = worldOf(*this)) w->addCollider(*this);
}

void Collider::onDeactivated() {
    // An empty link means there is nothing to take out. The link is cleared only after
    // removeCollider, which is handed the collider while it is still linked, and it is cleared
    // even when no world is found.
    if (!link_) return;
    if (auto* w = worldOf(*this)) w->removeCollider(*this);
    link_.set(nullptr);
}

void Collider::shapeChanged() {
    // Outside the world the new value is just stored; shape() reports it whenever it is next
    // asked.
    if (!link_) return;
    if (auto* w = worldOf(*this)) w->colliderChanged(*this);
}

void BoxCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}
void BoxCollider::setSize(Vec3 size) {
    size_ = size;
    shapeChanged();
}
void SphereCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}
void SphereCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}
void CylinderCollider::setCenter(Vec3 center) {
    center_ = center;
    shapeChanged();
}
void CylinderCollider::setRadius(float radius) {
    radius_ = radius;
    shapeChanged();
}

// ---------------------------------------------------------------- RigidBody

void RigidBody::setMass(float kilograms) {
    // Must come before the range test: NaN < 0.001 is false, so NaN would slip past the minimum.
    // NaN and infinity become 1 kg, while 0 or -5 is raised to 0.001 kg with a warning.
    kilograms = finiteOr(kilograms, 1.f);
    if (kilograms < 0.001f) {
        Log::warning("A rigid body's mass of " + std::to_string(kilograms) + " kg is too small; 0.001 kg is used.");
        kilograms = 0.001f;
    }
    mass_ = kilograms;
    settingsChanged();
}

void RigidBody::setDrag(float c) {
    // A negative, NaN or infinite drag is stored as 0.
    drag_ = std::max(0.f, finiteOr(c, 0.f));
    settingsChanged();
}

void RigidBody::setAngularDrag(float c) {
    angularDrag_ = std::max(0.f, finiteOr(c, 0.f));
    settingsChanged();
}

void RigidBody::setKinematic(bool kinematic) {
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    // Reaches the world through bodyShapeChanged, as a new centre of mass does; mass, drag and
    // constraints go through applyBodySettings.
    shapeChanged();
}

void RigidBody::setConstraints(int mask) {
    // Bits outside FreezeAll are dropped.
    constraints_ = mask & FreezeAll;
    settingsChanged();
}

void RigidBody::setCenterOfMass(Vec3 local) {
    centerOfMass_ = local;
    shapeChanged();
}

Vec3 RigidBody::velocity() const {
    // A linked entry may still have no body, so both are tested before falling back to the stored
    // value.
    if (auto* e = link_.get(); e && e->body) return e->motionVelocity;
    return velocity_;
}

void RigidBody::setVelocity(Vec3 v) {
    // One bad component rejects the whole vector and the old velocity stays.
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) return;
    velocity_ = v;
    if (auto* e = link_.get(); e && e->body) {
        // The linear factor scales each axis: with a factor of (1, 0, 1), a velocity of (3, 2, 0)
        // becomes (3, 0, 0). Reading it back into motionVelocity makes velocity() report what the
        // body really took.
        e->body->setLinearVelocity(physics_detail::toBt(v) * e->body->getLinearFactor());
        e->motionVelocity = physics_detail::fromBt(e->body->getLinearVelocity());
        // Bullet does not move a sleeping body, so a new velocity has to wake it.
        e->body->activate(true);
    }
}

float RigidBody::speed() const { return glm::length(velocity()); }

Vec3 RigidBody::angularVelocity() const {
    if (auto* e = link_.get(); e && e->body) return physics_detail::fromBt(e->body->getAngularVelocity());
    return angularVelocity_;
}

void RigidBody::setAngularVelocity(Vec3 w) {
    if (!std::isfinite(w.x) || !std::isfinite(w.y) || !std::isfinite(w.z)) return;
    angularVelocity_ = w;
    if (auto* e = link_.get(); e && e->body) {
        e->body->setAngularVelocity(physics_detail::toBt(w) * e->body->getAngularFactor());
        e->body->activate(true);
    }
}

void RigidBody::onActivated() {
    if (auto* w = worldOf(*this)) w->addBody(*this);
}

void RigidBody::onDeactivated() {
    if (!link_) return;
    // Keep the motion for a later switch-on.
    velocity_ = velocity();
    angularVelocity_ = angularVelocity();
    if (auto* w = worldOf(*this)) w->removeBody(*this);
    link_.set(nullptr);
}

void RigidBody::settingsChanged() {
    if (!link_) return;
    if (auto* w = worldOf(*this)) w->applyBodySettings(*this);
}

void RigidBody::shapeChanged() {
    if (!link_) return;
    if (auto* w = worldOf(*this)) w->bodyShapeChanged(*this);
}

// ------------------------------------------------------------- VehicleWheel

void VehicleWheel::onActivated() {
    if (auto* w = worldOf(*this)) w->addWheel(*this);
}

void VehicleWheel::onDeactivated() {
    if (!link_) return;
    if (auto* w = worldOf(*this)) w->removeWheel(*this);
    link_.set(nullptr);
    // A wheel out of the world must not keep reporting its last ground contact, slip or spin.
    grounded_ = false;
    sideSlip_ = 0.f;
    rpm_ = 0.f;
}

}  // namespace quendrel
