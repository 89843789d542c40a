/*
 * Parks three cars by paired contacts. Trigger reports only set or clear the six flags through
 * setContact; onFrame acts on them, freezing the car in the same frame it finds a pair complete.
 * From there a chain of routines shows and hides the banner and hands over to car 1 or 2, while
 * the third car's goes straight to finishing the level.
 */
#include "game/parking/ThreeCarsScript.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"

namespace quendrel {

void ThreeCarsScript::onFrame() {
    if (pairReady(0, col01, col02)) {
        served_[0] = true;
        freezeCar(0);
        startRoutine(CarParkedRoutineOneOn());
        // Clearing is not what stops a repeat: a later stay report from the frozen car can set the
        // flags again, and served_[0] keeps the pair from being taken twice.
        col01 = col02 = false;
    } else if (pairReady(1, col03, col04)) {
        served_[1] = true;
        freezeCar(1);
        startRoutine(CarParkedRoutineTwoOn());
        col03 = col04 = false;
    } else if (pairReady(2, col05, col06)) {
        served_[2] = true;
        freezeCar(2);
        startRoutine(FinalGUIDelay());
        col05 = col06 = false;
    }
}

// The tag's index gives both the flag and the car: "COL4" is i = 3, so flag col04 and car 3 / 2 =
// 1. The match is case-sensitive, and a tag outside the list changes nothing.
void ThreeCarsScript::setContact(const Collider& other, bool touching) {
    static const char* const tags[] = {"COL1", "COL2", "COL3", "COL4", "COL5", "COL6"};
    bool* flags[] = {&col01, &col02, &col03, &col04, &col05, &col06};
    const std::string& tag = other.object().tag();
    // Markers 2k and 2k + 1 are car k's: only car k touching them counts, while
    // leaving any marker takes its flag away.
    for (int i = 0; i < 6; ++i)
        if (tag == tags[i] && (!touching || inPlay(i / 2))) *flags[i] = touching;
}

void ThreeCarsScript::onTriggerStay(Collider& other) { setContact(other, true); }

void ThreeCarsScript::onTriggerExit(Collider& other) { setContact(other, false); }

// ------------------------------------------------------------- the car's turn

Routine ThreeCarsScript::CarParkedRoutineOneOn() {
    co_await WaitOneFrame{};
    showCarParkedBannerOnce(once);
    startRoutine(CarParkedRoutineOneOf());
}

Routine ThreeCarsScript::CarParkedRoutineOneOf() {
    co_await WaitForGameSeconds{kStepSeconds};
    showCarParkedBanner(false);
    startRoutine(FirstCarDelay());
}

Routine ThreeCarsScript::CarParkedRoutineTwoOn() {
    co_await WaitOneFrame{};
    showCarParkedBannerOnce(twice);
    startRoutine(CarParkedRoutineTwoOf());
}

Routine ThreeCarsScript::CarParkedRoutineTwoOf() {
    co_await WaitForGameSeconds{kStepSeconds};
    showCarParkedBanner(false);
    startRoutine(SecondCarDelay());
}

Routine ThreeCarsScript::FirstCarDelay() {
    co_await WaitForGameSeconds{kStepSeconds};
    handOverTo(1);
}

Routine ThreeCarsScript::SecondCarDelay() {
    co_await WaitForGameSeconds{kStepSeconds};
    handOverTo(2);
}

Routine ThreeCarsScript::FinalGUIDelay() {
    co_await WaitForGameSeconds{kStepSeconds};
    finishWith(2);
}

}  // namespace quendrel
