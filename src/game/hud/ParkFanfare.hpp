#pragma once
// The sounds and sights of a park: a chime for each car that comes to rest in
// its bay, the jingle for the level's last, and the celebration over the bay.
// It listens to the level's parks, which every driver reports (the bay
// detectors as their parked-car count rises). The jingle sounds at the last
// park, not when the complete panel comes up: the level-complete sequence
// pauses all sound.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "game/effects/ParkCelebration.hpp"

namespace quendrel {

class ParkFanfare : public Cloneable<ParkFanfare> {
public:
    Ref<AudioSource> parkSound;   // one car parked, more to come
    Ref<AudioSource> levelSound;  // the level's last car parked
    Ref<ParkCelebration> celebration;  // none: sounds only

    void onFirstFrame() override;
    void onFrame() override;

private:
    int parked_ = 0;
};

}  // namespace quendrel
