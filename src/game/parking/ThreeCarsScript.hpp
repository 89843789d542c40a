#pragma once
// Level driver for three cars, each parked when the two tagged contacts of its
// pair are touched at once ("COL1"/"COL2" car 0, "COL3"/"COL4" car 1,
// "COL5"/"COL6" car 2). The car is frozen at once; the banner, the hand-over to
// the next car and, after the third car, the level-complete flag follow. At most
// one pair is served a frame, the earliest car's first. No bar, no speed test,
// and the on-screen controls stay as they are.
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
};

}  // namespace quendrel
