#pragma once
// The way-points of a prop's route, in route order. `check` reverses the route
// once, before the first frame.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class AIWayPoints : public Cloneable<AIWayPoints> {
public:
    std::vector<Ref<SceneObject>> waypoints;
    bool check = false;

    void onFirstFrame() override;
};

}  // namespace quendrel
