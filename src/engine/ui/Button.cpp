#include "engine/ui/Button.hpp"

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/ui/ButtonPress.hpp"

namespace quendrel {

ButtonPress& ButtonPress::of(Runtime& runtime) {
    if (auto* existing = runtime.system<ButtonPress>()) return *existing;
    return runtime.addSystem(std::make_unique<ButtonPress>());
}

void Button::click() {
    if (!interactable || !onClick) return;
    // Before the handler, which may load another scene or destroy this button.
    if (const ButtonPress* press = runtime().system<ButtonPress>(); press && press->feedback) press->feedback();
    onClick();
}

}  // namespace quendrel
