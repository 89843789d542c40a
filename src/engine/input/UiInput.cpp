#include "engine/input/UiInput.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/ui/Button.hpp"

namespace quendrel {
namespace {
bool takesFingers(const UiElement& e) {
    return e.isActiveAndEnabled() && (dynamic_cast<const Button*>(&e) || dynamic_cast<const TouchControl*>(&e));
}
}  // namespace

UiElement* UiInput::topmostAt(glm::vec2 pixels, glm::vec2 screen) const {
    UiElement* best = nullptr;
    runtime_.collectComponents(elements_);
    for (UiElement* e : elements_) {  // creation order: later wins a tie
        if (!takesFingers(*e) || !e->rect(screen).contains(pixels)) continue;
        if (!best || e->order >= best->order) best = e;
    }
    return best;
}

void UiInput::update(const std::vector<Touch>& touches, float realDt) {
    const glm::vec2 screen = runtime_.screenSize();
    for (const Touch& t : touches) {
        if (t.phase != TouchPhase::Began) continue;
        Claim claim{topmostAt(t.position, screen)};
        if (auto* b = dynamic_cast<Button*>(claim.element.get()); b && b->interactable) b->setPressed(true);
        claims_[t.fingerId] = claim;
    }
    updateButtons(touches, screen);
    updateControls(touches, screen, realDt);

    down_.clear();
    for (const Touch& t : touches)
        if (!t.finished()) down_.push_back(t.fingerId);
    claims_.eraseIf([&](const auto& entry) { return std::find(down_.begin(), down_.end(), entry.first) == down_.end(); });
}

void UiInput::updateButtons(const std::vector<Touch>& touches, glm::vec2 screen) {
    for (const Touch& t : touches) {
        auto it = claims_.find(t.fingerId);
        if (it == claims_.end()) continue;
        auto* b = dynamic_cast<Button*>(it->second.element.get());
        if (!b) continue;
        if (!b->isActiveAndEnabled()) {  // hidden under the finger: no tap
            b->setPressed(false);
            it->second.element = nullptr;
            continue;
        }
        const bool inside = b->rect(screen).contains(t.position);
        if (t.phase == TouchPhase::Ended) {
            const bool tapped = inside && b->pressed();
            b->setPressed(false);
            it->second.element = nullptr;
            if (tapped) b->click();  // last: the handler may change anything
        } else if (t.phase == TouchPhase::Canceled || !inside) {
            // Sliding off a button cancels the tap for good.
            b->setPressed(false);
            it->second.element = nullptr;
        }
    }
}

void UiInput::updateControls(const std::vector<Touch>& touches, glm::vec2 screen, float realDt) {
    runtime_.collectComponents(controls_);
    for (TouchControl* c : controls_) {
        if (!c->isActiveAndEnabled()) continue;
        fingers_.clear();
        for (const Touch& t : touches) {
            auto it = claims_.find(t.fingerId);
            if (!t.finished() && it != claims_.end() && it->second.element.get() == c) fingers_.push_back(&t);
        }
        c->updateControl(fingers_, c->rect(screen), realDt);
    }
    // A finger whose control was hidden stays spent until it lifts.
    for (auto& [finger, claim] : claims_)
        if (auto* c = dynamic_cast<TouchControl*>(claim.element.get()); c && !c->isActiveAndEnabled())
            claim.element = nullptr;
}

void UiInput::releaseAll() {
    for (auto& [finger, claim] : claims_) {
        if (auto* b = dynamic_cast<Button*>(claim.element.get())) b->setPressed(false);
        if (auto* c = dynamic_cast<TouchControl*>(claim.element.get())) c->resetControl();
    }
    claims_.clear();
}

}  // namespace quendrel
