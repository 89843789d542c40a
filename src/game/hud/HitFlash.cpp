#include "game/hud/HitFlash.hpp"

#include <algorithm>

#include "engine/core/Runtime.hpp"
#include "game/core/LevelState.hpp"

namespace quendrel {

float HitFlash::strength(float since) { return std::clamp(1.f - since / kSeconds, 0.f, 1.f); }

void HitFlash::onFirstFrame() { lastHealth_ = LevelState::of(runtime()).healthValue; }

void HitFlash::onFrame() {
    const float health = LevelState::of(runtime()).healthValue;
    if (health < lastHealth_) since_ = 0.f;  // a refill raises it: no flash
    lastHealth_ = health;
    // Real time: the flash is for the eye, and fades even behind a crash banner.
    since_ += runtime().clock().realDeltaTime();
    const float s = strength(since_);
    if (SceneObject* f = frame.get()) f->setActive(s > 0.f);
    if (s <= 0.f) return;
    // The edges fit whatever the screen's shape: the long ones span its width.
    const glm::vec2 screen = runtime().screenSize();
    const float width = screen.y > 0.f ? screen.x / screen.y : 16.f / 9.f;
    for (Image* edge : {top.get(), bottom.get()})
        if (edge) edge->size = {width, kThickness};
    for (Image* edge : {left.get(), right.get()})
        if (edge) edge->size = {kThickness, 1.f};
    for (Image* edge : {top.get(), bottom.get(), left.get(), right.get()})
        if (edge) edge->colour.w = kPeakAlpha * s;
}

}  // namespace quendrel
