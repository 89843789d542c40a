#pragma once
// A bay as the drivers and the player see it: whose it is, which way a car goes
// in, and whether it is still free. Its glow is lit while it is free for the car
// in play: a bay of the bay detectors until a car is parked in it (its trigger
// volume is then switched off), a bay of a multi-car driver while its own car is
// the one in play.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/parking/BayLineUp.hpp"

namespace quendrel {

class ParkingSpot : public Cloneable<ParkingSpot> {
public:
    Ref<SceneObject> car;       // the car this bay is for; none: any car
    Ref<BoxCollider> volume;    // the bay detectors' trigger volume; none for the multi-car drivers
    Ref<SceneObject> highlight;
    bool reverseIn = false;     // the car backs in: its nose ends up pointing along the bay's forward
    float length = 5.f;
    BayGeometry geometry;       // as the bay is painted and, for the bay detectors, as it counts a car

    // Free for this car to park in.
    bool freeFor(const SceneObject* carInPlay) const;
    void onFrame() override;
};

}  // namespace quendrel
