#pragma once
// The parking sensors' rays: a few short rays out of each bumper, level with
// the ground, at two heights (one under the car's body line, for kerbs and
// cones, one at bumper height, for other cars' bodies). They report solids
// only and never the car itself: bays' volumes and markers are trigger volumes
// and do not count as obstacles.
//
// A gap is measured along the car, from the bumper to the obstacle: a corner
// ray that looks out at an angle reports how far the car can still go.
#include <array>
#include <optional>

#include "game/assists/SensorSteps.hpp"

namespace quendrel {

class SceneObject;
class RigidBody;

struct SensorMount {
    float bumper = 2.1f;                       // from the car's centre to each bumper
    std::array<float, 3> across{-0.75f, 0.f, 0.75f};  // left, middle, right ray
    float cornerOutward = 20.f;                // degrees the corner rays look out
    std::array<float, 2> heights{-0.3f, 0.f};  // in the car's frame (its origin is ~0.5 m up)
};

struct EndGaps {
    std::array<std::optional<float>, 3> sectors;  // left, middle, right; none beyond range
    std::optional<float> nearest;
};

struct CarGaps {
    EndGaps front, rear;
};

CarGaps measureGaps(const SceneObject& car, const RigidBody* ownBody, const SensorMount& mount = {},
                    float range = kSensorRange);

}  // namespace quendrel
