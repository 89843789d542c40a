/*
 * Narrows the vertical angle on wide screens so that the horizontal view stops growing.
 */
#include "engine/view/Camera.hpp"

#include <cmath>

#include "engine/core/Math.hpp"

namespace quendrel {

float Camera::verticalFieldOfView(float aspect) const {
    if (!(widestAspect > 0.f) || !(aspect > widestAspect)) return fieldOfView;
    // At 60 degrees, limit 1.5 and aspect 2: 0.577 * 0.75 = 0.433, giving about 46.8 degrees.
    const float halfTan = std::tan(glm::radians(fieldOfView) * 0.5f) * widestAspect / aspect;
    return glm::degrees(2.f * std::atan(halfTan));
}

}  // namespace quendrel
