#pragma once
// A flat picture on the screen: a coloured shape, optionally partly filled (the
// health stars, the parking bars, a countdown ring).
#include <string>

#include "engine/ui/UiElement.hpp"

namespace quendrel {

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Cloneable<Image, UiElement> {
public:
    Colour colour{1.f};
    // Which procedural picture to draw ("panel", "star", "pedal", "wheel", ...);
    // the renderer draws a plain rectangle for a name it does not know.
    std::string sprite = "panel";
    FillMethod fillMethod = FillMethod::None;

    float fillAmount() const { return fillAmount_; }
    void setFillAmount(float amount) { fillAmount_ = amount < 0.f ? 0.f : (amount > 1.f ? 1.f : amount); }

private:
    float fillAmount_ = 1.f;
};

}  // namespace quendrel
