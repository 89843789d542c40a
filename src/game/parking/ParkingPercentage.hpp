#pragma once
// A probe for laying out bays: it writes "Working" while the first car stands
// inside its trigger volume, close to and lined up with a reference point.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class ParkingPercentage : public Cloneable<ParkingPercentage> {
public:
    float minDistance = 0.5f;
    float minDot = 0.85f;
    Ref<SceneObject> car;

    void onTriggerStay(Collider& other) override;
};

}  // namespace quendrel
