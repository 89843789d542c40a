#pragma once
// A gamepad's level buttons: look back, switch the camera, and Start to pause
// (and to resume from the pause menu). Each presses the HUD's own button, so
// it does only what a tap could do now: nothing while that button is hidden.
// Unplugging the pad while the car is driven pauses the level.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace quendrel {

class General;
class Button;

class HudPadKeys : public Cloneable<HudPadKeys> {
public:
    Ref<General> hub;
    Ref<Button> lookBackButton;
    Ref<Button> cameraButton;
    Ref<Button> pauseButton;

    void onFrame() override;
};

}  // namespace quendrel
