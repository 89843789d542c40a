/*
 * Watches the level's parked-car count and answers each rise with one sound and the celebration.
 */
#include "game/hud/ParkFanfare.hpp"

#include "game/core/LevelState.hpp"

namespace quendrel {

// Starts from the current count, so cars parked before the first frame set off nothing.
void ParkFanfare::onFirstFrame() { parked_ = LevelState::of(runtime()).carsParked; }

void ParkFanfare::onFrame() {
    const LevelState& level = LevelState::of(runtime());
    const int parked = level.carsParked;
    if (parked > parked_) {
        const bool last = level.lastParkEndsLevel;
        if (AudioSource* s = (last ? levelSound : parkSound).get()) s->play();
        if (ParkCelebration* party = celebration.get()) party->celebrate(level.lastParkedCar.get(), last);
    }
    parked_ = parked;
}

}  // namespace quendrel
