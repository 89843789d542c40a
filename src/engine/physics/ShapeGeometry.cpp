/*
 * Measures a collider's shape in world units and gives Bullet the matching shape and pose.
 * makeShape() and containsPoint() both take their sizes from scaledHalfSize(), so the simulated
 * shape and the point test agree. Scale goes into the sizes and the centre offset, as the poses
 * built here carry rotation and position alone.
 */
#include "engine/physics/ShapeGeometry.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.hpp"

namespace quendrel::physics_detail {
namespace {

constexpr float kMinExtent = 0.001f;
constexpr float kInsideTolerance = 1e-4f;

// A negative size is folded to positive, and a zero, NaN or infinite one becomes 0.001, so a bad
// size in a scene still gives a shape with some thickness.
float extent(float v) { return std::isfinite(v) ? std::max(std::fabs(v), kMinExtent) : kMinExtent; }

// The shape's measures in world units: half extents, or radius / half height.
Vec3 scaledHalfSize(const ColliderShape& s, Vec3 scale) {
    const Vec3 a = glm::abs(scale);
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return {extent(s.size.x * a.x) * 0.5f, extent(s.size.y * a.y) * 0.5f, extent(s.size.z * a.z) * 0.5f};
        case ColliderShape::Kind::Sphere: {
            // size.x is the diameter and the largest axis scale wins, as a sphere cannot be
            // stretched: size 1 under scale (1, 2, 3) gives radius 1.5.
            const float r = extent(s.size.x * std::max({a.x, a.y, a.z})) * 0.5f;
            return {r, r, r};
        }
        case ColliderShape::Kind::Cylinder: {
            const float r = extent(s.size.x * std::max(a.x, a.z)) * 0.5f;
            return {r, extent(s.size.y * a.y) * 0.5f, r};
        }
    }
    return Vec3{0.5f};
}

}  // namespace

btTransform poseOf(const SceneObject& o) { return btTransform(toBt(o.rotation()), toBt(o.position())); }

btTransform colliderPose(const Collider& c) {
    const SceneObject& o = c.object();
    const Vec3 offset = c.shape().center * o.worldScale();
    return poseOf(o) * btTransform(btQuaternion::getIdentity(), toBt(offset));
}

std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& s, Vec3 worldScale) {
    const Vec3 h = scaledHalfSize(s, worldScale);
    std::unique_ptr<btConvexInternalShape> shape;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            shape = std::make_unique<btBoxShape>(toBt(h));
            break;
        case ColliderShape::Kind::Sphere:
            shape = std::make_unique<btSphereShape>(h.x);
            break;
        case ColliderShape::Kind::Cylinder:
            shape = std::make_unique<btCylinderShape>(toBt(h));
            break;
    }
    // Bullet keeps the margin inside boxes and cylinders; thin shapes need a thin one.
    if (s.kind != ColliderShape::Kind::Sphere) shape->setMargin(std::min(0.04f, 0.5f * std::min({h.x, h.y, h.z})));
    return shape;
}

bool containsPoint(const Collider& c, Vec3 point) {
    const SceneObject& o = c.object();
    const ColliderShape s = c.shape();
    // The steps of colliderPose() undone: into the object's frame first, then off the scaled
    // centre, which leaves the point relative to an unrotated shape.
    const Vec3 local = glm::inverse(o.rotation()) * (point - o.position()) - s.center * o.worldScale();
    const Vec3 h = scaledHalfSize(s, o.worldScale()) + Vec3{kInsideTolerance};
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return std::fabs(local.x) <= h.x && std::fabs(local.y) <= h.y && std::fabs(local.z) <= h.z;
        case ColliderShape::Kind::Sphere:
            return glm::length(local) <= h.x;
        case ColliderShape::Kind::Cylinder:
            return std::hypot(local.x, local.z) <= h.x && std::fabs(local.y) <= h.y;
    }
    return false;
}

}  // namespace quendrel::physics_detail
