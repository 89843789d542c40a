#pragma once
// A driver for the demo and the end-to-end tests: it plays a bay level the way a
// player would, with fingers on the on-screen pedals and arrows, parking the car
// in play in the nearest free bay. It first heads for a point some way out in
// front of the bay (backing to it when it lies behind), then follows the bay's
// axis (pure pursuit), keeps a gentle speed, stops on the bay's centre and waits
// for the hand-over. A car that faces away from the bay backs into it. A car
// that stops out of line backs up and tries again.
#include <cstdint>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class ParkingAutopilot : public Cloneable<ParkingAutopilot> {
public:
    float cruiseSpeed = 3.f;  // body speed, scene units per second
    float lookAhead = 5.f;    // along the bay's axis
    float stopTolerance = 0.05f;
    float approachDistance = 9.f;  // the staging point's distance in front of the bay
    // Holds the controls by their keys rather than by fingers on the screen, so
    // the drive does not depend on where the on-screen controls sit.
    bool pressKeys = false;

    // The bay chosen for the car in play; none before the first frame of driving.
    SceneObject* targetBay() const { return bay_.get(); }
    // Distance still to go to the bay's centre along its axis (negative: past it).
    float remaining() const { return remaining_; }

    void onFrame() override;
    void onDeactivated() override;

private:
    void press(const std::string& control, bool down);
    SceneObject* chooseBay(const SceneObject& car) const;
    void releaseAll();

    enum class Phase { Approach, Align, BackUp };
    Ref<SceneObject> car_;
    Ref<SceneObject> bay_;
    Phase phase_ = Phase::Approach;
    float remaining_ = 0.f;
    float facing_ = 0.f;       // +1: goes into the bay nose first, -1: tail first
    float approachWay_ = 1.f;  // +1: towards the staging point nose first (as facing_ says)
    float backedUp_ = 0.f;
    float stoppedFor_ = 0.f;
    bool held_[4] = {};
};

}  // namespace quendrel
