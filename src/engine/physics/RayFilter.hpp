#pragma once
// Which colliders a ray may report. The default lets every collider count, as
// the bay detector's rays need (its markers are trigger volumes); a distance
// sensor asks for solids only and leaves out its own car.

namespace quendrel {

class RigidBody;

struct RayFilter {
    bool solidsOnly = false;             // trigger volumes are passed through
    const RigidBody* ignore = nullptr;   // every collider of this body is passed through
};

}  // namespace quendrel
