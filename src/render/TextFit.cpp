/*
 * Measures the lines at the requested height, shrinks them by one common factor until the widest
 * line and the whole stack fit, and places the resulting box in the rectangle.
 */
#include "render/TextFit.hpp"

#include <algorithm>

#include "render/FontAtlas.hpp"

namespace quendrel::render {

TextFit fitText(std::string_view content, float lineHeight, TextAlign align, const ScreenRect& r,
                const FontAtlas& font) {
    TextFit fit;
    lineHeight = std::max(1.f, lineHeight);
    float widest = 0.f;
    forEachLine(content, [&](std::string_view l) {
        ++fit.lines;
        widest = std::max(widest, font.measure(l, lineHeight));
    });
    if (fit.lines == 0) return fit;
    const float rows = static_cast<float>(fit.lines);
    float scale = 1.f;
    // A widest line of 200 in a width of 100 gives 0.5, which the height test can only lower.
    if (widest > r.width && widest > 0) scale = std::min(scale, r.width / widest);
    if (lineHeight * rows > r.height && r.height > 0) scale = std::min(scale, r.height / (lineHeight * rows));
    fit.lineHeight = lineHeight * scale;
    // Relies on measured widths growing in proportion to the line height.
    widest *= scale;
    const float block = fit.lineHeight * rows;
    float x = r.x;
    if (align == TextAlign::Center) x = r.x + (r.width - widest) * 0.5f;
    if (align == TextAlign::Right) x = r.x + r.width - widest;
    fit.drawn = {x, r.y + (r.height - block) * 0.5f, widest, block};
    return fit;
}

}  // namespace quendrel::render
