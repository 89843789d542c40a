#pragma once
// Turns the follow camera after its follow step: it faces along the heading the
// follow step smoothed (so that heading carries over to the next frame, and the
// camera swings round behind the car at the follow camera's own rate) and tilts
// down toward the target.
#include "engine/core/Component.hpp"

namespace quendrel {

class CameraAim : public Cloneable<CameraAim> {
public:
    float lookAboveTarget = 0.5f;  // scene units above the target's origin
    void onAfterFrame() override;
};

}  // namespace quendrel
