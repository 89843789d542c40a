#pragma once
// The sounds of a park: a chime for each car that comes to rest in its bay, the
// jingle for the level's last. It listens to the level's parked-car count, the
// same count the hand-over acts on. The jingle sounds at the last park, not when
// the complete panel comes up: the level-complete sequence pauses all sound.
#include "engine/audio/AudioSource.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace quendrel {

class ParkFanfare : public Cloneable<ParkFanfare> {
public:
    Ref<AudioSource> parkSound;   // one car parked, more to come
    Ref<AudioSource> levelSound;  // the level's last car parked

    void onFirstFrame() override;
    void onFrame() override;

private:
    int parked_ = 0;
};

}  // namespace quendrel
