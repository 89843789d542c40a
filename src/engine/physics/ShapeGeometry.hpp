#pragma once
// Collider shapes as Bullet shapes, their poses, and point-inside tests.
#include <btBulletDynamicsCommon.h>

#include <memory>

#include "engine/physics/Collider.hpp"
#include "engine/physics/WorldState.hpp"

namespace quendrel::physics_detail {

// The object's world pose without scale.
btTransform poseOf(const SceneObject& o);
// The collider's shape centre in world space.
btTransform colliderPose(const Collider& c);
std::unique_ptr<btCollisionShape> makeShape(const ColliderShape& shape, Vec3 worldScale);
// Whether a world point lies inside the collider (surface included).
bool containsPoint(const Collider& c, Vec3 point);

}  // namespace quendrel::physics_detail
