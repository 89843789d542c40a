#pragma once
// Where a screen text's lines go in its rectangle: a text wider or taller than
// the rectangle shrinks to fit it. The UI draws from this and the layout test
// checks it, so a text shrunk past reading is caught where it is drawn.
#include <cstddef>
#include <string_view>

#include "engine/ui/Text.hpp"

namespace quendrel::render {

class FontAtlas;

struct TextFit {
    std::size_t lines = 0;
    float lineHeight = 0.f;  // pixels, after shrinking
    ScreenRect drawn;        // the box the lines cover, pixels
};

// Calls fn for each line of a text, as std::getline splits it: no line for an
// empty text, none after a last newline. Nothing is copied.
template <class Fn>
void forEachLine(std::string_view text, Fn&& fn) {
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        fn(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

TextFit fitText(std::string_view content, float lineHeight, TextAlign align, const ScreenRect& rect,
                const FontAtlas& font);

}  // namespace quendrel::render
