#pragma once
// On the level-complete panel: the panel holds the world still, but its star
// effect counts game time, so game time runs while a star reveal is under way
// (the first one, and each one a digit key or Down Arrow starts again) and
// stands still once the stars are out, and while an ad or another of the
// services' screens covers the panel, so the reveal waits for the player.
#include "engine/core/Component.hpp"

namespace quendrel {

class StarRevealClock : public Cloneable<StarRevealClock> {
public:
    void onFrame() override;

    // A star effect of the scene is still revealing its stars.
    static bool revealing(Runtime& game);
    // One of the services' screens (an ad, a prompt) covers the game.
    static bool covered(Runtime& game);
};

}  // namespace quendrel
