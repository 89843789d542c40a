#pragma once
// A line of text on the screen.
#include <string>

#include "engine/ui/UiElement.hpp"

namespace quendrel {

enum class TextAlign { Left, Center, Right };

class Text : public Cloneable<Text, UiElement> {
public:
    std::string text;
    Colour colour{1.f};
    float fontSize = 0.05f;  // line height in screen heights
    TextAlign align = TextAlign::Center;
    // A dark rim round the letters, so light words read over a light scene
    // (white coins over white road lines).
    bool outlined = false;
};

}  // namespace quendrel
