#pragma once
// The graphics choice of the settings: one button naming the look in use
// ("Graphics: High" / "Graphics: Low"); a tap stores the other one. The game
// draws with it from the next frame; smoothed edges follow at the next start,
// which the button says while they wait.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/ui/Text.hpp"

namespace quendrel {

class GraphicsChoice : public Cloneable<GraphicsChoice> {
public:
    Ref<Text> label;  // the button's words

    void onFirstFrame() override { refresh(); }
    void onFrame() override { refresh(); }
    void GraphicsButton();
    void refresh();
};

}  // namespace quendrel
