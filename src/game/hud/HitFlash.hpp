#pragma once
// A hit shows: the screen's edges flash red and fade out. It watches the health
// meter's value, so every way a car is hit shows the same, and the health rules
// stay the car controller's alone.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Image.hpp"

namespace quendrel {

class HitFlash : public Cloneable<HitFlash> {
public:
    static constexpr float kSeconds = 0.6f;
    static constexpr float kThickness = 0.05f;  // screen heights
    static constexpr float kPeakAlpha = 0.75f;

    Ref<SceneObject> frame;                     // the group of the four edges
    Ref<Image> top, bottom, left, right;

    void onFirstFrame() override;
    void onFrame() override;

    // How strong the flash is `since` seconds after the hit (1 at the hit, 0 when over).
    static float strength(float since);

private:
    float lastHealth_ = 1.f;
    float since_ = kSeconds;
};

}  // namespace quendrel
