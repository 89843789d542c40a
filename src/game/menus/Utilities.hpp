#pragma once
// Spins the loading screen's two circles: 2.5 degrees clockwise every frame, so
// the spin follows the frame rate (150 degrees a second at 60 frames a second).
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class Utilities : public Cloneable<Utilities> {
public:
    static constexpr float kStepDegrees = -2.5f;  // about each circle's own z axis
    Ref<SceneObject> GrayCirlce;
    Ref<SceneObject> OrangeCirlce;

    void onFrame() override;
};

}  // namespace quendrel
