#pragma once
// The splash timer: opens the gameplay scene once its 6 seconds of game time
// have run out.
#include "engine/core/Component.hpp"

namespace quendrel {

class SplashScript : public Cloneable<SplashScript> {
public:
    static constexpr float kSplashSeconds = 6.f;
    float Timer = kSplashSeconds;  // set again before the first frame

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace quendrel
