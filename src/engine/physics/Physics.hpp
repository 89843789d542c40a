#pragma once
// The game's physics: rigid bodies, colliders, trigger volumes, vehicle wheels
// and raycasts, stepped by the runtime every fixed 0.02 s of game time.
//
// What the game can rely on:
// - Reports come after each step's simulation, to the enabled components of
//   the collider's object and, when different, of its rigid body's object:
//   * onContactStart once when two colliders start touching (at least one of
//     them on a moving body); Contact::otherTag() is the tag of the other
//     side's rigid body object, or of the other collider's own object when it
//     has no rigid body (a car's child colliders report as the car).
//   * onContactEnd once when such a touch ends, with the contact as it was
//     last seen.
//   * onTriggerStay(other) in every step after the first one in which a
//     trigger volume and another collider overlap, for each overlapping pair:
//     a car in two volumes gets two reports per step. A rigid body counts as
//     one collider per volume, however many of its colliders are inside.
//   * onTriggerExit(other) once when such a pair stops overlapping.
//   * A collider switched off, or an object deactivated or destroyed, takes no
//     further part: no more reports for it in that step or later, and no exit.
// - Rays (PhysicsWorld::raycast) report the closest collider hit, trigger volumes
//   included, skipping any collider the ray starts inside (a car's rays never
//   hit the car) and colliders that are switched off.
// - Vehicle wheels never see trigger volumes.
// - Poses: dynamic bodies move their objects; static colliders and kinematic
//   bodies follow their objects when game code moves them.
#include "engine/core/Math.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/physics/Contact.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/physics/RayFilter.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/VehicleWheel.hpp"

namespace quendrel {

struct RayHit {
    Collider* collider = nullptr;
    SceneObject* object = nullptr;   // the collider's own object
    RigidBody* rigidBody = nullptr;  // the body it belongs to, if any
    Vec3 point{0.f};
    Vec3 normal{0.f};
    float distance = 0.f;
};

}  // namespace quendrel
