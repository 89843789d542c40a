/*
 * Turns the way-point list round in place when check is set.
 */
#include "game/props/AIWayPoints.hpp"

#include <algorithm>

namespace quendrel {

void AIWayPoints::onFirstFrame() {
    if (check) std::reverse(waypoints.begin(), waypoints.end());
}

}  // namespace quendrel
