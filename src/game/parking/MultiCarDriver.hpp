#pragma once
// What the three multi-car level drivers share: freezing a parked car, the
// car's turn after its park (the car-parked banner, then the hand-over to the
// next car), the final step that tells the hub the level is complete, and the
// bay check that every driver asks before it takes a car as parked. The drivers
// differ only in how they hear of a car in its bay; each is one component per
// level that sees the cars' trigger reports through a ParkingTriggerRelay on
// every car.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/Routine.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/parking/BayCheck.hpp"
#include "game/parking/ParkingJudge.hpp"

namespace quendrel {

class Collider;

class MultiCarDriver : public Component, public ParkingJudge {
public:
    static constexpr float kParkedDrag = 10.f;
    // Every step of a car's turn waits this long in game time.
    static constexpr float kStepSeconds = 1.f;
    static constexpr int kMostCars = 4;

    std::optional<ParkHint> parkingHint(const SceneObject& car) const override;

protected:
    // Car k is the hub's car in play. The relays pass on that car's reports only,
    // so a bay or marker a driver hears of is touched by the car in play, and it
    // counts only as that car's own. Credited to its owner instead, a car
    // stopped in another car's bay would freeze that idle owner and hand control
    // on while it drives on itself.
    bool inPlay(int k) const;
    SceneObject* carAt(int k) const;
    // A trigger report of the car in play (stay or exit): which bay it touches.
    void noteContact(const Collider& other, bool touching);
    // Car k, in play, stands lined up and still in its own bay, which it
    // touches.
    bool parkedInOwnBay(int k) const;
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
    // Car k has just parked (the last of the level when endsLevel): the
    // level state hears of it, for the fanfare.
    void notePark(int k, bool endsLevel);

    // Car k's turn once it is parked: one frame on, the car-parked banner (for
    // the car's first turn only), a step later the banner goes, and a step after
    // that car k + 1 takes over (with the driving controls shown again when
    // controlsBack). While the health meter is empty the hand-over waits: it
    // happens once a continue refills the meter, or never.
    Routine carTurn(int k, bool controlsBack);
    // Car k is frozen a step after its bar filled, then its turn runs (or, for
    // the last car, the final step).
    Routine freezeThenTurn(int k, int lastCar);
    // A step after the last car L is parked, the level is complete.
    Routine finalStep(int lastCar);

private:
    // The level is lost for now: the meter is empty, under the crash banner, the
    // continue offer or the game-over panel.
    bool lossUnderWay() const;
    bool bannerShown_[kMostCars] = {};
    // The bay parts the car in play touches, as its last stay reports said: one
    // of its own bay, one of another car's; and that car.
    Ref<SceneObject> ownBay_;
    Ref<SceneObject> otherBay_;
    Ref<SceneObject> toucher_;
};

}  // namespace quendrel
