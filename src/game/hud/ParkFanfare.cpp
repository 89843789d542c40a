#include "game/hud/ParkFanfare.hpp"

#include "game/core/GameplayScript.hpp"

namespace quendrel {

void ParkFanfare::onFirstFrame() { parked_ = GameplayScript::ParkedCounter(runtime()); }

void ParkFanfare::onFrame() {
    const int parked = GameplayScript::ParkedCounter(runtime());
    if (parked > parked_)
        if (AudioSource* s = (GameplayScript::Counter(runtime()) == 0 ? levelSound : parkSound).get()) s->play();
    parked_ = parked;
}

}  // namespace quendrel
