#pragma once
// A light in the 3D scene. Brake and reverse lights are point lights switched by
// their enabled flag; the sun is the one directional light.
#include "engine/core/Component.hpp"
#include "engine/ui/UiElement.hpp"

namespace quendrel {

enum class LightKind { Directional, Point };

class Light : public Cloneable<Light> {
public:
    LightKind kind = LightKind::Point;
    Colour colour{1.f};
    float intensity = 1.f;
    float range = 3.f;  // point lights, scene units
};

}  // namespace quendrel
