#pragma once
// What a contact-start report tells a component about the touch.
#include <string>

#include "engine/core/Math.hpp"

namespace quendrel {

class Collider;
class SceneObject;

struct Contact {
    // The collider of the receiving side and the one it touched.
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
    // The other side's scene object: the rigid body's object when the other
    // collider belongs to a rigid body (a car's child colliders report as the
    // car), else the collider's own object.
    SceneObject* otherObject = nullptr;
    // A point of the touch in world space, and the normal there pointing from
    // the other side toward this one.
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};
    // How fast the two sides were closing along the normal just before the
    // touch began, units per second (0 when they were not): the strength of a hit.
    float impactSpeed = 0.f;

    SceneObject& other() const { return *otherObject; }
    const std::string& otherTag() const;
};

}  // namespace quendrel
