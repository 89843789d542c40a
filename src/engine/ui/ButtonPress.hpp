#pragma once
// What every button press does besides its handler: the click. Whoever owns
// the game's sound sets it once per runtime; Button::click runs it, so a press
// by a finger, a key or a pad clicks alike, on every screen.
#include <functional>

#include "engine/core/EngineSystem.hpp"

namespace quendrel {

class Runtime;

class ButtonPress : public EngineSystem {
public:
    std::function<void()> feedback;

    // The runtime's; added (with no feedback) when it has none.
    static ButtonPress& of(Runtime& runtime);
};

}  // namespace quendrel
