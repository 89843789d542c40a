#include "game/menus/Utilities.hpp"

#include <cmath>

#include "engine/core/Math.hpp"
#include "engine/view/ImageRotation.hpp"

namespace quendrel {
namespace {

void spin(SceneObject* circle) {
    if (!circle) return;
    circle->rotateLocal(kForward, Utilities::kStepDegrees);
    // The screen draws an image turned by its ImageRotation, positive clockwise.
    if (ImageRotation* drawn = circle->get<ImageRotation>())
        drawn->degrees = std::fmod(drawn->degrees - Utilities::kStepDegrees, 360.f);
}

}  // namespace

void Utilities::onFrame() {
    spin(GrayCirlce.get());
    spin(OrangeCirlce.get());
}

}  // namespace quendrel
