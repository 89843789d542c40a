#pragma once
// A hit shakes the camera briefly. It sits on the camera rig after the follow
// camera: each frame it takes back the last frame's jolt before the follow
// camera moves, and adds a fresh, smaller one after it, so the follow camera
// never sees the shake.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"

namespace quendrel {

class CameraShake : public Cloneable<CameraShake> {
public:
    static constexpr float kSeconds = 0.35f;
    static constexpr float kAmplitude = 0.25f;  // scene units at the hit

    void onFirstFrame() override;
    void onFrame() override;
    void onAfterFrame() override;

    // The jolt `since` seconds after a hit: it dies away to nothing within kSeconds.
    static Vec3 jolt(float since);
    // The jolt on the rig now, over where the follow camera put it.
    Vec3 applied() const { return applied_; }

private:
    float lastHealth_ = 1.f;
    float since_ = kSeconds;
    Vec3 applied_{0.f};
};

}  // namespace quendrel
