#pragma once
// The parking sensors' sounds, synthesised like the rest of the game's clips:
// one short beep to repeat at the sensor's rhythm, and the steady tone for a
// gap that is all but closed.
#include "engine/audio/AudioClip.hpp"

namespace quendrel {

class SensorClips {
public:
    // About 70 ms of a bright 1.9 kHz blip with soft ends.
    static AudioClipPtr beep();
    // The same note as a seamless loop (a whole number of cycles).
    static AudioClipPtr steadyTone();
};

}  // namespace quendrel
