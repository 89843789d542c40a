#include "game/hud/ParkFanfare.hpp"

#include "game/core/GameplayScript.hpp"
#include "game/core/LevelState.hpp"

namespace quendrel {

void ParkFanfare::onFirstFrame() {
    parked_ = GameplayScript::ParkedCounter(runtime());
    driverParks_ = LevelState::of(runtime()).driverParks;
}

// A bay's detector counts its park; a multi-car driver announces its own.
void ParkFanfare::onFrame() {
    const LevelState& state = LevelState::of(runtime());
    const int parked = GameplayScript::ParkedCounter(runtime());
    const bool byBay = parked > parked_, byDriver = state.driverParks > driverParks_;
    if (byBay || byDriver) {
        const bool last = (byBay && GameplayScript::Counter(runtime()) == 0) || (byDriver && state.lastDriverPark);
        if (AudioSource* s = (last ? levelSound : parkSound).get()) s->play();
    }
    parked_ = parked;
    driverParks_ = state.driverParks;
}

}  // namespace quendrel
