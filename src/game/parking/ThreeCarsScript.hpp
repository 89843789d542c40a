#pragma once
// Level driver for three cars, each parked when the two tagged contacts of its
// pair are touched at once ("COL1"/"COL2" car 0, "COL3"/"COL4" car 1,
// "COL5"/"COL6" car 2). The car is frozen at once; the banner, the hand-over to
// the next car and, after the third car, the level-complete flag follow. A pair
// counts only when the car in play touches its own; at most one pair is served
// a frame, and each car's pair once. No bar, no speed test, and the on-screen
// controls stay as they are.
#include "engine/core/Routine.hpp"
#include "game/parking/MultiCarDriver.hpp"

namespace quendrel {

class ThreeCarsScript : public Cloneable<ThreeCarsScript, MultiCarDriver> {
public:
    void onFrame() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    void setContact(const Collider& other, bool touching);
    // Car k's pair is complete and the car has not been taken as parked before.
    bool pairReady(int k, bool first, bool second) const { return !served_[k] && first && second; }

    Routine CarParkedRoutineOneOn();
    Routine CarParkedRoutineOneOf();
    Routine CarParkedRoutineTwoOn();
    Routine CarParkedRoutineTwoOf();
    Routine FirstCarDelay();
    Routine SecondCarDelay();
    Routine FinalGUIDelay();

    bool once = false;
    bool twice = false;
    bool col01 = false;
    bool col02 = false;
    bool col03 = false;
    bool col04 = false;
    bool col05 = false;
    bool col06 = false;
    // A parked car stands frozen on its markers for the rest of the level and
    // keeps touching them; its pair is served once, so a later chain of it cannot
    // hide a later car's banner or hand control back to a car already parked.
    bool served_[3] = {};
};

}  // namespace quendrel
