#pragma once
// The Practice button under a level's card: drives that level's lot with the
// practice car (hits only sound), storing nothing. It shows only for a level
// that is open.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class PracticeChoice : public Cloneable<PracticeChoice> {
public:
    int level = 1;
    Ref<SceneObject> button;  // shown while the level is open

    void onFirstFrame() override { showWhenOpen(); }
    void onFrame() override { showWhenOpen(); }

    // The button's handler: to the practice lot through the loading screen.
    void PracticeButton();

private:
    void showWhenOpen();
};

}  // namespace quendrel
