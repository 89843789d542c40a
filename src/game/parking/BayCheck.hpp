#pragma once
// The one check every way of parking asks of a car: does it stand lined up in
// this bay, and (nearly) still? The bay is found from any of its parts (its
// trigger volume, a marker) through the ParkingSpot on the bay's object, so a
// car is always measured against the bay it touches and never against a
// neighbour's marker. The speed comes from the car's rigid body, whatever
// controller drives it.
#include <optional>

#include "game/parking/BayLineUp.hpp"

namespace quendrel {

class SceneObject;
class ParkingSpot;

// Nearly still: 5 on the car's speedometer (km/h), the slow speed at which the
// three-car sequencer has always let a car into its bay.
inline constexpr float kStillSpeed = 5.f / 3.6f;  // m/s

struct BayVerdict {
    ParkHint hint = ParkHint::LinedUp;  // what is off, from standsLinedUp (or OtherCarsBay)
    bool still = false;                 // at kStillSpeed or slower
    bool parks() const { return hint == ParkHint::LinedUp && still; }
};

// The bay a part belongs to: the nearest object up from it that carries a
// ParkingSpot, or none.
const ParkingSpot* bayOf(const SceneObject& part);
// The car's pose measured from the bay's centre and heading.
CarInBay poseInBay(const SceneObject& bay, const SceneObject& car);
// The car's speed in m/s, from its rigid body (0 without one).
float bodySpeed(const SceneObject& car);
// The verdict on car in the bay that part belongs to; none when part belongs to
// no bay. A bay that is some other car's says so, however the car stands.
std::optional<BayVerdict> judgeCarInBay(const SceneObject& part, const SceneObject& car);

}  // namespace quendrel
