#pragma once
// Which way the player is taking the car: forward on the gas, backward on the
// brake (which reverses once the car stands), and with no pedal held the way of
// the last pedal, so a player who stops to turn the wheel still sees (and hears)
// the way the car will go on the same pedal. A new car starts forward.
#include "game/assists/GuidePath.hpp"

namespace quendrel {

class Runtime;

class PedalDirection {
public:
    // Reads the runtime's pedals this frame; the gas wins when both are held, as it does for the car.
    TravelDirection update(Runtime& runtime);
    TravelDirection current() const { return direction_; }
    void reset() { direction_ = TravelDirection::Forward; }

private:
    TravelDirection direction_ = TravelDirection::Forward;
};

}  // namespace quendrel
