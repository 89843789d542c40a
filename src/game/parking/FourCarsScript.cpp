/*
 * Runs four cars' turns in order, each starting when that car's pair of markers is ready. Trigger
 * reports set and clear the eight contact flags, and onFrame turns a ready pair into a frozen car
 * and a chain of timed routines. For the first three cars the chain shows the banner, hides it and
 * hands over; the fourth goes straight to the final step.
 */
#include "game/parking/FourCarsScript.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"

namespace quendrel {

void FourCarsScript::onFrame() {
    if (pairReady(0, col01, col02)) {
        // Car 0 stays in play until the hand-over, so stay reports can raise its flags again after
        // they are cleared below; served_ is the lasting record that its turn has begun.
        served_[0] = true;
        freezeCar(0);
        startRoutine(CarParkedRoutineOneOn());
        col01 = col02 = false;
    }
    if (pairReady(1, col03, col04)) {
        served_[1] = true;
        freezeCar(1);
        startRoutine(CarParkedRoutineTwoOn());
        col03 = col04 = false;
    }
    if (pairReady(2, col05, col06)) {
        served_[2] = true;
        freezeCar(2);
        startRoutine(CarParkedRoutineThreeOn());
        col05 = col06 = false;
    }
    if (pairReady(3, col07, col08)) {
        served_[3] = true;
        freezeCar(3);
        // No car follows this one, so its turn skips the banner and the hand-over.
        startRoutine(FinalGUIDelay());
        col07 = col08 = false;
    }
}

void FourCarsScript::setContact(const Collider& other, bool touching) {
    static const char* const tags[] = {"COL1", "COL2", "COL3", "COL4", "COL5", "COL6", "COL7", "COL8"};
    // Must keep the order of the tags above: "COL5" is index 4, which sets col05 and belongs to
    // car 4 / 2 = 2.
    bool* flags[] = {&col01, &col02, &col03, &col04, &col05, &col06, &col07, &col08};
    const std::string& tag = other.object().tag();
    // Markers 2k and 2k + 1 are car k's: only car k touching them counts, while
    // leaving any marker takes its flag away.
    for (int i = 0; i < 8; ++i)
        if (tag == tags[i] && (!touching || inPlay(i / 2))) *flags[i] = touching;
}

void FourCarsScript::onTriggerStay(Collider& other) { setContact(other, true); }

void FourCarsScript::onTriggerExit(Collider& other) { setContact(other, false); }

// ------------------------------------------------------------- the car's turn

Routine FourCarsScript::CarParkedRoutineOneOn() {
    co_await WaitOneFrame{};
    showCarParkedBannerOnce(once);
    // Each routine starts the next as its last act, so the steps cannot overlap: one frame, a
    // second with the banner up, then another second before car 1 takes over.
    startRoutine(CarParkedRoutineOneOf());
}

Routine FourCarsScript::CarParkedRoutineOneOf() {
    co_await WaitForGameSeconds{kStepSeconds};
    showCarParkedBanner(false);
    startRoutine(FirstCarDelay());
}

Routine FourCarsScript::CarParkedRoutineTwoOn() {
    co_await WaitOneFrame{};
    showCarParkedBannerOnce(twice);
    startRoutine(CarParkedRoutineTwoOf());
}

Routine FourCarsScript::CarParkedRoutineTwoOf() {
    co_await WaitForGameSeconds{kStepSeconds};
    showCarParkedBanner(false);
    startRoutine(SecondCarDelay());
}

Routine FourCarsScript::CarParkedRoutineThreeOn() {
    co_await WaitOneFrame{};
    showCarParkedBannerOnce(thrice);
    startRoutine(CarParkedRoutineThreeOf());
}

Routine FourCarsScript::CarParkedRoutineThreeOf() {
    co_await WaitForGameSeconds{kStepSeconds};
    showCarParkedBanner(false);
    startRoutine(ThirdCarDelay());
}

Routine FourCarsScript::FirstCarDelay() {
    co_await WaitForGameSeconds{kStepSeconds};
    // Cars count from 0, so this is the second car.
    handOverTo(1);
}

Routine FourCarsScript::SecondCarDelay() {
    co_await WaitForGameSeconds{kStepSeconds};
    handOverTo(2);
}

Routine FourCarsScript::ThirdCarDelay() {
    co_await WaitForGameSeconds{kStepSeconds};
    handOverTo(3);
}

Routine FourCarsScript::FinalGUIDelay() {
    co_await WaitForGameSeconds{kStepSeconds};
    finishWith(3);
}

}  // namespace quendrel
