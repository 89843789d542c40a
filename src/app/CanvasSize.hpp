#pragma once
// The drawing size of the page's canvas: the CSS size times the screen's pixel
// ratio, with the ratio capped so a phone's 3x screen does not cost 9 pixels a
// point, and the total capped so the GPU of a phone keeps 60 frames a second.
#include <glm/vec2.hpp>

namespace quendrel::app {

inline constexpr double kMaxPixelRatio = 2.0;
inline constexpr double kMaxCanvasPixels = 2.4e6;

// Pixels for a canvas of cssSize (CSS pixels) on a screen of the given
// devicePixelRatio; at least 1x1.
glm::ivec2 canvasPixels(glm::dvec2 cssSize, double devicePixelRatio);

}  // namespace quendrel::app
