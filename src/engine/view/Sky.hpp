#pragma once
// How the sky, the horizon and the light of a scene look. One per scene, on any
// object (usually the sun's); without one the renderer uses the defaults below.
// The sun itself is the directional Light: it shines along its object's
// forward axis (+Z of the object), so tilt that object down toward the ground.
#include "engine/core/Component.hpp"
#include "engine/ui/UiElement.hpp"

namespace quendrel {

class Sky : public Cloneable<Sky> {
public:
    Colour zenith{0.32f, 0.55f, 0.86f, 1.f};   // straight up
    Colour horizon{0.78f, 0.86f, 0.93f, 1.f};  // at eye height
    Colour ground{0.36f, 0.38f, 0.36f, 1.f};   // below the horizon, far away
    // Light that reaches every surface, on top of the directional light.
    Colour ambient{0.42f, 0.45f, 0.5f, 1.f};
    // Colour the screen is cleared to behind the UI in scenes with no camera.
    Colour background{0.09f, 0.11f, 0.16f, 1.f};
};

}  // namespace quendrel
