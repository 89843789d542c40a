#pragma once
// The way a level's author drives a car to its bay: points passed in order,
// each reached going forward or in reverse. The autopilot follows it before it
// lines the car up with the bay; a player never sees it.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace quendrel {

class DrivingRoute : public Cloneable<DrivingRoute> {
public:
    struct Step {
        Vec3 point{0.f};
        bool reverse = false;
    };
    std::vector<Step> steps;
    // Where the car starts, the route's way in: a car still standing there can
    // take the route.
    Vec3 startPosition{0.f};
    Vec3 startForward{0.f, 0.f, 1.f};
};

}  // namespace quendrel
