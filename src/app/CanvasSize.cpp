/*
 * Scales a CSS size to whole drawing pixels, limiting first the ratio and then the total area.
 */
#include "app/CanvasSize.hpp"

#include <algorithm>
#include <cmath>

namespace quendrel::app {

glm::ivec2 canvasPixels(glm::dvec2 css, double ratio) {
    css = {std::max(css.x, 1.0), std::max(css.y, 1.0)};
    if (!(ratio > 0.0)) ratio = 1.0;  // a browser that reports nothing (or NaN) gets 1x
    double scale = std::min(ratio, kMaxPixelRatio);
    const double area = css.x * css.y * scale * scale;
    // The root shares the cut between both sides: 2000x1000 at scale 2 is 8 million pixels, so the
    // scale drops to about 1.095, giving 2190x1095.
    if (area > kMaxCanvasPixels) scale *= std::sqrt(kMaxCanvasPixels / area);
    return {std::max(1, static_cast<int>(std::floor(css.x * scale))),
            std::max(1, static_cast<int>(std::floor(css.y * scale)))};
}

}  // namespace quendrel::app
