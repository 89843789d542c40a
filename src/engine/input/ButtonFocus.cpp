#include "engine/input/ButtonFocus.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/ui/Button.hpp"

namespace quendrel {

void ButtonFocus::listCandidates() {
    candidates_.clear();
    runtime_.collectComponents(controls_);
    for (TouchControl* c : controls_)
        if (c->isActiveAndEnabled() && (dynamic_cast<TouchButton*>(c) || dynamic_cast<SteeringWheel*>(c))) return;
    runtime_.collectComponents(buttons_);
    // The topmost dialog or panel showing: only what is drawn on it can be chosen.
    int lowest = std::numeric_limits<int>::min();
    for (const Button* b : buttons_)
        if (b->stopsBelow && b->isActiveAndEnabled()) lowest = std::max(lowest, b->order);
    for (Button* b : buttons_)
        if (b->isActiveAndEnabled() && b->interactable && !b->stopsBelow && b->order >= lowest) candidates_.push_back(b);
    // Reading order: rows from the top (centres within half a button's height
    // are one row), left to right within a row.
    const glm::vec2 screen = runtime_.screenSize();
    std::stable_sort(candidates_.begin(), candidates_.end(), [screen](const Button* a, const Button* b) {
        const ScreenRect ra = a->rect(screen), rb = b->rect(screen);
        const float row = 0.5f * std::min(ra.height, rb.height);
        if (std::abs(ra.center().y - rb.center().y) > row) return ra.center().y > rb.center().y;
        return ra.center().x < rb.center().x;
    });
}

void ButtonFocus::moveTo(Button* button) {
    if (Button* old = focused_.get(); old && old != button) old->setFocused(false);
    focused_ = button;
    if (button) button->setFocused(true);
}

void ButtonFocus::update(const Input& input) {
    const bool touched = std::any_of(input.touches().begin(), input.touches().end(),
                                     [](const Touch& t) { return t.phase == TouchPhase::Began; });
    const bool next = input.keyWentDown(Key::DownArrow) || input.keyWentDown(Key::RightArrow);
    const bool previous = input.keyWentDown(Key::UpArrow) || input.keyWentDown(Key::LeftArrow);
    const bool confirm = input.keyWentDown(Key::Confirm);
    if (touched) {
        moveTo(nullptr);
        return;
    }
    Button* current = focused_.get();
    if (!next && !previous && !confirm) {
        // A focused button that was hidden or greyed out loses the focus.
        if (current && !(current->isActiveAndEnabled() && current->interactable)) moveTo(nullptr);
        return;
    }
    listCandidates();
    auto at = std::find(candidates_.begin(), candidates_.end(), current);
    if (candidates_.empty()) {
        moveTo(nullptr);
        return;
    }
    if (at == candidates_.end()) {
        // The first key shows the focus on the first button; it presses nothing.
        moveTo(candidates_.front());
        return;
    }
    if (confirm) {
        current->click();  // last: the handler may change anything
        return;
    }
    const auto n = static_cast<std::ptrdiff_t>(candidates_.size());
    const std::ptrdiff_t i = at - candidates_.begin();
    moveTo(candidates_[static_cast<std::size_t>((i + (next ? 1 : n - 1)) % n)]);
}

}  // namespace quendrel
