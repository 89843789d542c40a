/*
 * Turns the held pedals into a travel direction, testing gas first; with neither held, direction_
 * keeps its last value.
 */
#include "game/assists/PedalDirection.hpp"

#include "game/vehicle/DriverInput.hpp"

namespace quendrel {

TravelDirection PedalDirection::update(Runtime& runtime) {
    if (controlHeld(runtime, "Gas"))
        direction_ = TravelDirection::Forward;
    else if (controlHeld(runtime, "Brake"))
        direction_ = TravelDirection::Backward;
    return direction_;
}

}  // namespace quendrel
