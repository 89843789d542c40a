#pragma once
// Sits on each car of a level run by a multi-car driver and passes the car's
// trigger-stay and trigger-exit reports on to that driver, so one driver sees
// every car's bays. Only the car in play (the hub's activeCarController) is
// passed on: a parked car stands frozen in its bay for the rest of the level and
// keeps touching it, and its reports would otherwise register that bay again
// while a later car is being parked.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace quendrel {

class ParkingTriggerRelay : public Cloneable<ParkingTriggerRelay> {
public:
    Ref<Component> driver;  // the level's ThreeCars, ThreeCarsScript or FourCarsScript

    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

private:
    Component* receiver() const;
};

}  // namespace quendrel
