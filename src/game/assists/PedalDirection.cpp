#include "game/assists/PedalDirection.hpp"

#include "game/vehicle/DriverInput.hpp"

namespace quendrel {

TravelDirection PedalDirection::update() {
    if (controlHeld("Gas"))
        direction_ = TravelDirection::Forward;
    else if (controlHeld("Brake"))
        direction_ = TravelDirection::Backward;
    return direction_;
}

}  // namespace quendrel
