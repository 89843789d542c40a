#pragma once
// The camera the scene is seen through: the object's pose plus a vertical field
// of view in degrees.
#include "engine/core/Component.hpp"

namespace quendrel {

class Camera : public Cloneable<Camera> {
public:
    float fieldOfView = 60.f;
    float nearPlane = 0.1f;
    float farPlane = 500.f;
    // Wider screens than this see no further to the sides: the view is cut at
    // top and bottom instead, so what stands ahead keeps its size on screen.
    // 0: the field of view stays vertical on every shape.
    float widestAspect = 0.f;

    // The vertical field of view on a screen of the given width / height, in degrees.
    float verticalFieldOfView(float aspect) const;
};

}  // namespace quendrel
