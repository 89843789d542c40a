#pragma once
// What the three multi-car level drivers share: freezing a parked car, the
// car-parked banner, handing control to the next car, and the final step that
// tells the hub the level is complete. The drivers differ only in how they
// recognise a parked car; each is one component per level that sees the cars'
// trigger reports through a ParkingTriggerRelay on every car.
#include "engine/core/Component.hpp"

namespace quendrel {

class MultiCarDriver : public Component {
public:
    static constexpr float kParkedDrag = 10.f;
    // Every step of a car's turn waits this long in game time.
    static constexpr float kStepSeconds = 1.f;

protected:
    // Car k is the hub's car in play. The relays pass on that car's reports only,
    // so a bay or marker a driver hears of is touched by the car in play, and it
    // counts only as that car's own. Credited to its owner instead, a car
    // stopped in another car's bay would freeze that idle owner and hand control
    // on while it drives on itself.
    bool inPlay(int k) const;
    // Car k stops for good: drag 10, every axis held, its controller off and its
    // engine and reverse beep silent. The car stays where it stands, visible.
    void freezeCar(int k);
    // Car k takes over from car k - 1: its marker and smoke, its controller, the
    // hub's car in play and the follow camera's target.
    void handOverTo(int k);
    // After the last car L: the hub opens the level-complete sequence in its next
    // frame; the smoke of the last two cars goes.
    void finishWith(int lastCar);
    void showCarParkedBanner(bool shown);
    // The banner, shown by a car's first chain only: the guard stays set.
    void showCarParkedBannerOnce(bool& guard);
};

}  // namespace quendrel
