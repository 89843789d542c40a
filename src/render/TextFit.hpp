#pragma once
// Where a screen text's lines go in its rectangle: a text wider or taller than
// the rectangle shrinks to fit it. The UI draws from this and the layout test
// checks it, so a text shrunk past reading is caught where it is drawn.
#include <string>
#include <vector>

#include "engine/ui/Text.hpp"

namespace quendrel::render {

class FontAtlas;

struct TextFit {
    std::vector<std::string> lines;
    float lineHeight = 0.f;  // pixels, after shrinking
    ScreenRect drawn;        // the box the lines cover, pixels
};

TextFit fitText(const std::string& content, float lineHeight, TextAlign align, const ScreenRect& rect,
                const FontAtlas& font);

}  // namespace quendrel::render
