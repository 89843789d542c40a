#include "game/hud/CameraShake.hpp"

#include <cmath>

#include "engine/core/Runtime.hpp"
#include "game/core/LevelState.hpp"

namespace quendrel {

Vec3 CameraShake::jolt(float since) {
    if (since >= kSeconds || since < 0.f) return Vec3{0.f};
    const float fade = 1.f - since / kSeconds;
    // Two unrelated wobbles, so the camera does not just slide along one line.
    return kAmplitude * fade * Vec3{std::sin(since * 71.f), 0.6f * std::sin(since * 53.f + 1.3f), 0.f};
}

void CameraShake::onFirstFrame() { lastHealth_ = LevelState::of(runtime()).healthValue; }

void CameraShake::onFrame() {
    object().setPosition(object().position() - applied_);
    applied_ = Vec3{0.f};
    const float health = LevelState::of(runtime()).healthValue;
    if (health < lastHealth_) since_ = 0.f;
    lastHealth_ = health;
}

void CameraShake::onAfterFrame() {
    if (since_ >= kSeconds) return;
    since_ += runtime().clock().realDeltaTime();
    // Across the view: the rig's own right and up.
    const Vec3 j = jolt(since_);
    applied_ = object().right() * j.x + object().rotation() * kUp * j.y;
    object().setPosition(object().position() + applied_);
}

}  // namespace quendrel
