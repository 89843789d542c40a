#pragma once
// How a hit sounds by its strength: the closing speed the physics reports at
// the touch picks the clip and its loudness. A nudge while parking is a soft
// knock; running into a wall at driving speed is the full crash.
#include <algorithm>

#include "engine/audio/AudioClip.hpp"

namespace quendrel {

struct HitSound {
    // Closing speeds (units per second) below this knock softly.
    static constexpr float kSoftBelow = 1.5f;
    // From kQuietest (a graze) to kLoudAt and above (a hit at driving speed).
    static constexpr float kLoudAt = 6.f;
    static constexpr float kQuietest = 0.25f;

    bool soft = false;
    float volume = 1.f;  // 0..1, a scale of the crash source's own volume

    static HitSound of(float impactSpeed) {
        const float speed = std::max(0.f, impactSpeed);
        const float strength = std::clamp(speed / kLoudAt, 0.f, 1.f);
        return HitSound{speed < kSoftBelow, kQuietest + (1.f - kQuietest) * strength};
    }
    // The clip for this hit: the knock when soft and there is one.
    AudioClipPtr clip(const AudioClipPtr& crash, const AudioClipPtr& knock) const {
        return soft && knock ? knock : crash;
    }
};

}  // namespace quendrel
