#pragma once
// Where the parts of a services' screen (a notice, the sign-in prompt, an ad)
// go on a screen of a given shape: its card, each text with its line height,
// its buttons. The renderer draws from this and the layout test checks it, so
// what is checked is what is drawn. Texts wrap to the card's width rather than
// shrink, and a notice's card grows to hold its lines.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/services/Overlays.hpp"

namespace quendrel::render {

class FontAtlas;

struct OverlayTextBox {
    std::string text;   // one line
    ScreenRect rect;    // pixels
    float lineHeight;   // pixels
    Colour colour;
};

struct OverlayLook {
    ScreenRect card;
    bool slim = false;  // a notice or toast: a bar rather than a card
    std::vector<OverlayTextBox> texts;
    std::vector<ScreenRect> buttons;  // in the order of the overlay's buttons

    // Empties the look but keeps its storage (the texts' strings too), so a
    // look laid out again every frame allocates nothing once it has held its
    // longest texts.
    void clear();
    void addText(std::string_view text, const ScreenRect& rect, float lineHeight, const Colour& colour);

private:
    std::vector<std::string> spareTexts_;
};

// Lines of text broken at spaces (and inside a word longer than a line) so each fits maxWidth.
std::vector<std::string> wrapText(const std::string& text, float lineHeight, float maxWidth, const FontAtlas& font);

// Without a font there are no texts (the game draws none either).
OverlayLook layoutOverlay(const Overlay& overlay, glm::vec2 screen, const SafeArea& safe, const FontAtlas* font);
// The same into a look kept by the caller (the renderer's, once a frame).
void layoutOverlay(const Overlay& overlay, glm::vec2 screen, const SafeArea& safe, const FontAtlas* font,
                   OverlayLook& look);

}  // namespace quendrel::render
