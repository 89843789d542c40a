/*
 * Trigger reports only set or clear a flag per marker; the frame step later reads the flags,
 * freezes a car whose pair is complete and starts its follow-up routine.
 */
#include "game/parking/PairChecker.hpp"

#include <string>

#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"

namespace quendrel {

std::string PairChecker::markerTag(int m) { return "COL" + std::to_string(m + 1); }

bool PairChecker::pairReady(int k) const {
    // Car 1 reads flags 2 and 3, set by COL3 and COL4; the bay check runs only once both are set.
    return !served_[k] && contact_[2 * k] && contact_[2 * k + 1] && parkedInOwnBay(k);
}

void PairChecker::onFrame() {
    for (int k = 0; k < cars_; ++k) {
        if (!pairReady(k)) continue;
        served_[k] = true;
        freezeCar(k);
        notePark(k, k == cars_ - 1);
        // With three cars, k = 2 gets the final step, since carTurn(2) would hand over to a car 3.
        startRoutine(k == cars_ - 1 ? finalStep(k) : carTurn(k, false));
        contact_[2 * k] = contact_[2 * k + 1] = false;
        if (oneCarAFrame_) return;
    }
}

void PairChecker::setContact(const Collider& other, bool touching) {
    const std::string& tag = other.object().tag();
    // Markers 2k and 2k + 1 are car k's: only car k touching them counts, while
    // leaving any marker takes its flag away.
    for (int m = 0; m < 2 * cars_; ++m)
        if (tag == markerTag(m) && (!touching || inPlay(m / 2))) contact_[m] = touching;
}

void PairChecker::onTriggerStay(Collider& other) {
    noteContact(other, true);
    setContact(other, true);
}

void PairChecker::onTriggerExit(Collider& other) {
    noteContact(other, false);
    setContact(other, false);
}

}  // namespace quendrel
