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
};

}  // namespace quendrel
