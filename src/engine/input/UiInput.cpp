#include "engine/input/UiInput.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/ui/Button.hpp"

namespace quendrel {
namespace {
// The topmost element of one type under a point: the highest order, and of
// equal orders the later created (the list is in creation order).
template <class T>
T* topmostOf(const std::vector<T*>& list, glm::vec2 pixels, glm::vec2 screen) {
    T* best = nullptr;
    for (T* e : list) {
        if (best && e->order < best->order) continue;  // cannot be on top: skip its rect
        if (e->isActiveAndEnabled() && e->rect(screen).contains(pixels)) best = e;
    }
    return best;
}
}  // namespace

bool UiInput::createdLater(const UiElement& a, const UiElement& b) {
    runtime_.collectComponents(elements_);
    for (auto it = elements_.rbegin(); it != elements_.rend(); ++it) {
        if (*it == &a) return true;
        if (*it == &b) return false;
    }
    return false;
}

UiInput::Hit UiInput::topmostAt(glm::vec2 pixels, glm::vec2 screen) {
    Hit hit{topmostOf(buttons_, pixels, screen), topmostOf(controls_, pixels, screen)};
    if (!hit.button || !hit.control) return hit;
    const int b = hit.button->order, c = hit.control->order;
    if (b > c || (b == c && createdLater(*hit.button, *hit.control)))
        hit.control = nullptr;
    else
        hit.button = nullptr;
    return hit;
}

void UiInput::update(const std::vector<Touch>& touches, float realDt) {
    const glm::vec2 screen = runtime_.screenSize();
    bool listed = false;
    for (const Touch& t : touches) {
        if (t.phase != TouchPhase::Began) continue;
        if (!listed) {  // nothing changes the scene between this frame's new fingers
            runtime_.collectComponents(buttons_);
            runtime_.collectComponents(controls_);
            listed = true;
        }
        const Hit hit = topmostAt(t.position, screen);
        if (hit.button && hit.button->interactable) hit.button->setPressed(true);
        Claim& claim = claims_[t.fingerId];
        claim.button = hit.button;
        claim.control = hit.control;
    }
    updateButtons(touches, screen);
    updateControls(touches, screen, realDt);

    if (claims_.empty()) return;
    down_.clear();
    for (const Touch& t : touches)
        if (!t.finished()) down_.push_back(t.fingerId);
    claims_.eraseIf([&](const auto& entry) { return std::find(down_.begin(), down_.end(), entry.first) == down_.end(); });
}

void UiInput::updateButtons(const std::vector<Touch>& touches, glm::vec2 screen) {
    if (claims_.empty()) return;
    for (const Touch& t : touches) {
        auto it = claims_.find(t.fingerId);
        if (it == claims_.end()) continue;
        Button* b = it->second.button.get();
        if (!b) continue;
        if (!b->isActiveAndEnabled()) {  // hidden under the finger: no tap
            b->setPressed(false);
            it->second.letGo();
            continue;
        }
        const bool inside = b->rect(screen).contains(t.position);
        if (t.phase == TouchPhase::Ended) {
            const bool tapped = inside && b->pressed();
            b->setPressed(false);
            it->second.letGo();
            if (tapped) b->click();  // last: the handler may change anything
        } else if (t.phase == TouchPhase::Canceled || !inside) {
            // Sliding off a button cancels the tap for good.
            b->setPressed(false);
            it->second.letGo();
        }
    }
}

void UiInput::updateControls(const std::vector<Touch>& touches, glm::vec2 screen, float realDt) {
    runtime_.collectComponents(controls_);
    for (TouchControl* c : controls_) {
        if (!c->isActiveAndEnabled()) continue;
        fingers_.clear();
        if (!claims_.empty())
            for (const Touch& t : touches) {
                auto it = claims_.find(t.fingerId);
                if (!t.finished() && it != claims_.end() && it->second.control.get() == c) fingers_.push_back(&t);
            }
        // Controls read their rectangle only under a finger; working it out
        // walks the control's object, so it is left out when none is on it.
        c->updateControl(fingers_, fingers_.empty() ? ScreenRect{} : c->rect(screen), realDt);
    }
    // A finger whose control was hidden stays spent until it lifts.
    for (auto& [finger, claim] : claims_)
        if (TouchControl* c = claim.control.get(); c && !c->isActiveAndEnabled()) claim.letGo();
}

void UiInput::releaseAll() {
    for (auto& [finger, claim] : claims_) {
        if (Button* b = claim.button.get()) b->setPressed(false);
        if (TouchControl* c = claim.control.get()) c->resetControl();
    }
    claims_.clear();
}

}  // namespace quendrel
