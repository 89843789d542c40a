#pragma once
// A screen button bound to a handler method of a component. It fires when a
// finger that went down on it is lifted on it, as phone buttons do.
#include <functional>

#include "engine/ui/UiElement.hpp"

namespace quendrel {

class Button : public Cloneable<Button, UiElement> {
public:
    std::function<void()> onClick;
    bool interactable = true;
    // A layer's catch-all under a dialog or panel: it takes the fingers the
    // buttons on it leave. While it shows, the keys' and pad's focus walks only
    // the buttons drawn above it (order at least its own), and never lands on it.
    bool stopsBelow = false;

    bool pressed() const { return pressed_; }
    void setPressed(bool pressed) { pressed_ = pressed; }
    // Carries the keyboard and gamepad focus (the screen draws a ring round it).
    bool focused() const { return focused_; }
    void setFocused(bool focused) { focused_ = focused; }
    // Runs the handler after the runtime's press feedback (ButtonPress); the
    // input system calls this on a completed tap.
    void click();

    // Binds a public handler method without arguments: button.bind(general, &General::PauseGameButton).
    template <class T>
    void bind(T& target, void (T::*handler)()) {
        Ref<T> ref = &target;
        onClick = [ref, handler] {
            if (T* t = ref.get()) (t->*handler)();
        };
    }

private:
    bool pressed_ = false;
    bool focused_ = false;
};

}  // namespace quendrel
