#pragma once
// How much the game draws: "High" with the sun's shadows, smoothed edges and
// the effects (tyre smoke, skid marks, sparks, celebrations), "Low" without
// them for small or slow GPUs. The program sets it from the player's choice;
// the effects read it before they make anything, so Low costs them nothing.
#include "engine/core/EngineSystem.hpp"

namespace quendrel {

class Runtime;

class GraphicsQuality : public EngineSystem {
public:
    // The runtime's quality; High is added when it has none.
    static GraphicsQuality& of(Runtime& runtime);

    bool high() const { return high_; }
    void setHigh(bool high) { high_ = high; }
    // Whether the effects are made at this quality.
    bool effects() const { return high_; }

private:
    bool high_ = true;
};

}  // namespace quendrel
