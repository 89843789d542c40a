#pragma once
// Turns the Image (and Button outline) on the same object about the centre of
// its rectangle: the on-screen steering wheel follows the finger with it.
// Positive degrees turn clockwise on the screen, as a steering wheel turned right.
#include "engine/core/Component.hpp"

namespace quendrel {

class ImageRotation : public Cloneable<ImageRotation> {
public:
    float degrees = 0.f;
};

}  // namespace quendrel
