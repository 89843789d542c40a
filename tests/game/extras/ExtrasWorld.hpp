#pragma once
// The headless game with a small scene of the test's own making: flat ground
// and whatever the test builds on it, at fixed 0.02 s frames.
#include <cmath>
#include <functional>

#include "engine/physics/Collider.hpp"
#include "support/GameWorld.hpp"

class ExtrasWorld : public GameWorld {
public:
    static constexpr int kSceneIndex = 40;

    // Builds the scene with build(runtime) and loads it; nothing has run a frame yet.
    void load(std::function<void(quendrel::Runtime&)> build) {
        using namespace quendrel;
        runtime->scenes().add(kSceneIndex, "extras", [build](SceneBuild& b) {
            SceneObject& ground = b.runtime().createObject("Ground");
            ground.setPosition({0.f, -0.5f, 0.f});
            ground.add<BoxCollider>(Vec3{400.f, 1.f, 400.f});
            build(b.runtime());
        });
        runtime->loadScene(kSceneIndex);
    }
};

// The turn about the object's own X axis between two local rotations, in degrees (-180..180).
inline float turnAboutX(const quendrel::Quat& before, const quendrel::Quat& after) {
    const quendrel::Quat d = glm::inverse(before) * after;
    float degrees = glm::degrees(2.f * std::atan2(d.x, d.w));
    while (degrees > 180.f) degrees -= 360.f;
    while (degrees < -180.f) degrees += 360.f;
    return degrees;
}
