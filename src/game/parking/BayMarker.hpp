#pragma once
// The marker of the bay a car drives to: shown while its car is in play (it is
// the car's `Part`), it stands over that bay, and it tells the car's camera point
// which bay to keep in the top view. The bay is the car's own where the level
// gives each car one; else the bay of the car's number while it is free; else
// the nearest free bay.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class CameraLead;
class ParkingSpot;

class BayMarker : public Cloneable<BayMarker> {
public:
    Ref<SceneObject> car;
    Ref<CameraLead> lead;  // the car's camera point
    int carNumber = 0;     // its place among the level's cars, from 0
    float height = 2.6f;   // metres over the bay's centre

    // Room for a level's bays from the start: the marker of the next car comes
    // into play at a hand-over, and a frame of play allocates nothing.
    BayMarker() { spots_.reserve(16); }
    BayMarker(const BayMarker& other) : Cloneable(other), car(other.car), lead(other.lead), carNumber(other.carNumber), height(other.height) {
        spots_.reserve(16);
    }

    void onFrame() override;
    // The bay the car drives to now; none when no bay is free for it.
    ParkingSpot* target() const;

private:
    mutable std::vector<ParkingSpot*> spots_;
};

}  // namespace quendrel
