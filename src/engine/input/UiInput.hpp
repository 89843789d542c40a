#pragma once
// Routes fingers to the screen elements under them: UI buttons (tap = down and
// up inside the same button) and the on-screen touch controls. A finger goes to
// the topmost element it lands on (higher order, then the later created) and
// stays with it until it lifts.
#include <cstdint>
#include <vector>

#include "engine/core/FlatMap.hpp"
#include "engine/core/Ref.hpp"
#include "engine/input/Input.hpp"
#include "engine/ui/UiElement.hpp"

namespace quendrel {

class Runtime;
class Button;
class TouchControl;

class UiInput {
public:
    // Room for every finger a screen reports at once, so a new finger never grows a list.
    explicit UiInput(Runtime& runtime) : runtime_(runtime) {
        claims_.reserve(kFingers);
        fingers_.reserve(kFingers);
        down_.reserve(kFingers);
    }

    // Once per frame, after the touches of the frame are known.
    void update(const std::vector<Touch>& touches, float realDt);
    void releaseAll();

private:
    // What a finger belongs to, kept by type so a frame needs no casts; at most
    // one is set, none when the finger landed on nothing or was let go.
    struct Claim {
        Ref<Button> button;
        Ref<TouchControl> control;
        void letGo() {
            button = nullptr;
            control = nullptr;
        }
    };
    struct Hit {
        Button* button = nullptr;
        TouchControl* control = nullptr;
    };
    Hit topmostAt(glm::vec2 pixels, glm::vec2 screen);
    bool createdLater(const UiElement& a, const UiElement& b);
    void updateButtons(const std::vector<Touch>& touches, glm::vec2 screen);
    void updateControls(const std::vector<Touch>& touches, glm::vec2 screen, float realDt);

    Runtime& runtime_;
    static constexpr std::size_t kFingers = 16;
    FlatMap<int, Claim> claims_;  // by finger id
    // Kept between frames, so a frame's lookups allocate nothing once grown.
    std::vector<Button*> buttons_;
    std::vector<TouchControl*> controls_;
    std::vector<UiElement*> elements_;
    std::vector<const Touch*> fingers_;
    std::vector<int> down_;
};

}  // namespace quendrel
