#pragma once
// Colliders: the shapes the physics world sees. A collider with no rigid body on
// its object or any parent is static (walls, bays, kerbs). Colliders on a rigid
// body's object and on its children make up that body's shape; their poses
// relative to the body are taken when the body's shape is built (when a
// collider of it is switched on or off).
//
// A trigger collider (isTrigger) is a volume: nothing bounces off it, it gives
// trigger-stay and trigger-exit reports, rays hit it, vehicle wheels never see
// it. A collider that is switched off (or whose object is inactive) is out of
// the world: no contacts, no reports, rays pass through.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/physics/WorldLink.hpp"

namespace quendrel {

class RigidBody;

namespace physics_detail {
struct ColliderEntry;
class WorldState;
}  // namespace physics_detail

// The shape of a collider in its object's frame, before the object's scale.
struct ColliderShape {
    enum class Kind { Box, Sphere, Cylinder };
    Kind kind = Kind::Box;
    Vec3 center{0.f};
    Vec3 size{1.f};  // box: edge lengths; sphere: diameter in x; cylinder: diameter in x, height in y
};

class Collider : public Component {
public:
    bool isTrigger() const { return trigger_; }
    void setTrigger(bool trigger);

    // The rigid body this collider belongs to (on its object or a parent), if any.
    RigidBody* attachedRigidBody() const;
    // The object reports name as the other side: the rigid body's object, or
    // this collider's own object for a static collider.
    SceneObject& reportingObject() const;

    virtual ColliderShape shape() const = 0;

    void onActivated() override;
    void onDeactivated() override;

protected:
    // A shape setting changed: a collider in the world is rebuilt.
    void shapeChanged();

private:
    friend class physics_detail::WorldState;
    bool trigger_ = false;
    physics_detail::WorldLink<physics_detail::ColliderEntry> link_;
};

class BoxCollider : public Cloneable<BoxCollider, Collider> {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size, Vec3 center = Vec3{0.f}) : center_(center), size_(size) {}

    Vec3 center() const { return center_; }
    Vec3 size() const { return size_; }
    void setCenter(Vec3 center);
    void setSize(Vec3 size);
    ColliderShape shape() const override { return {ColliderShape::Kind::Box, center_, size_}; }

private:
    Vec3 center_{0.f};
    Vec3 size_{1.f};
};

class SphereCollider : public Cloneable<SphereCollider, Collider> {
public:
    SphereCollider() = default;
    explicit SphereCollider(float radius, Vec3 center = Vec3{0.f}) : center_(center), radius_(radius) {}

    Vec3 center() const { return center_; }
    float radius() const { return radius_; }
    void setCenter(Vec3 center);
    void setRadius(float radius);
    ColliderShape shape() const override { return {ColliderShape::Kind::Sphere, center_, Vec3{2.f * radius_}}; }

private:
    Vec3 center_{0.f};
    float radius_ = 0.5f;
};

// An upright cylinder (axis along the object's up): cones, posts, barrels.
class CylinderCollider : public Cloneable<CylinderCollider, Collider> {
public:
    CylinderCollider() = default;
    CylinderCollider(float radius, float height, Vec3 center = Vec3{0.f})
        : center_(center), radius_(radius), height_(height) {}

    Vec3 center() const { return center_; }
    float radius() const { return radius_; }
    float height() const { return height_; }
    void setCenter(Vec3 center);
    void setRadius(float radius);
    ColliderShape shape() const override {
        return {ColliderShape::Kind::Cylinder, center_, Vec3{2.f * radius_, height_, 2.f * radius_}};
    }

private:
    Vec3 center_{0.f};
    float radius_ = 0.5f;
    float height_ = 1.f;
};

}  // namespace quendrel
