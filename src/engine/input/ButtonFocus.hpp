#pragma once
// Walking a screen's buttons without touching it: the arrow keys (a gamepad's
// D-pad) move a focus over the buttons that can be pressed now, in reading
// order, and Confirm (A, Enter) presses the focused one. The focus shows only
// once such a key has been used and goes away at the next touch. While driving
// controls show (pedals, the wheel) the arrows drive the car and nothing is focused.
#include <vector>

#include "engine/core/Ref.hpp"

namespace quendrel {

class Runtime;
class Input;
class Button;
class TouchControl;

class ButtonFocus {
public:
    explicit ButtonFocus(Runtime& runtime) : runtime_(runtime) {}

    // Once per frame, after the touches and keys of the frame are known.
    void update(const Input& input);
    Button* focused() const { return focused_.get(); }

private:
    void listCandidates();
    void moveTo(Button* button);

    Runtime& runtime_;
    Ref<Button> focused_;
    // Kept between frames, so a frame allocates nothing once grown.
    std::vector<Button*> buttons_, candidates_;
    std::vector<TouchControl*> controls_;
};

}  // namespace quendrel
