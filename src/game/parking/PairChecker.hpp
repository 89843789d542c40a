#pragma once
// The bay checkers' rule: car k is parked when it touches both markers of its
// own pair at once ("COL1"/"COL2" car 0, "COL3"/"COL4" car 1, ...) and the bay
// check finds it lined up and still in that bay. The car is frozen at once; its
// turn (banner, hand-over) follows, and after the last car the level-complete
// flag. Each car's pair is served once: a parked car stands frozen on its
// markers for the rest of the level, and a later chain of it must not hide a
// later car's banner or hand control back. No bar, and the on-screen controls
// stay as they are.
#include "game/parking/MultiCarDriver.hpp"

namespace quendrel {

class PairChecker : public MultiCarDriver {
public:
    // cars: 3 or 4. oneCarAFrame: the first complete pair in car order is
    // served and the rest wait for a later frame; otherwise every complete pair
    // of the frame is served.
    PairChecker(int cars, bool oneCarAFrame) : cars_(cars), oneCarAFrame_(oneCarAFrame) {}

    void onFrame() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    // The tag of marker m (0-based): "COL1" for m = 0; car m / 2's.
    static std::string markerTag(int m);

private:
    void setContact(const Collider& other, bool touching);
    bool pairReady(int k) const;
    int cars_;
    bool oneCarAFrame_;
    bool contact_[2 * kMostCars] = {};
    bool served_[kMostCars] = {};
};

}  // namespace quendrel
