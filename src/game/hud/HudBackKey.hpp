#pragma once
// The device's back key in a level goes back one step: a services' screen (an
// ad, the sign-in prompt) closes first, then the topmost panel the way its own
// way out does (the tutorial closes, the pause menu resumes, the continue offer
// is declined, the end panels lead to the main menu); while the car is driven it
// pauses the level.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace quendrel {

class General;

class HudBackKey : public Cloneable<HudBackKey> {
public:
    Ref<General> hub;

    void onFrame() override;
    // One press of the back key, as onFrame runs it when the key goes down.
    void goBack();
};

}  // namespace quendrel
