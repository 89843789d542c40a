#pragma once
// Sits on a spawned star effect and switches its stars on one by one, one every
// `delay` seconds of game time, until `ea` stars show. The Down Arrow key starts
// the reveal over.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class starFxController : public Cloneable<starFxController> {
public:
    std::vector<Ref<SceneObject>> starFX;
    int ea = 0;
    int currentEa = 0;
    float delay = 0.5f;
    float currentDelay = 0.f;
    bool isEnd = false;
    // The game's newest instance: the one a template copy has just made.
    static starFxController* myStarFxController(Runtime& runtime);

    starFxController() = default;
    starFxController(const starFxController& other);

    void Reset();

    void onCreate() override;
    void onFirstFrame() override { Reset(); }
    void onFrame() override;

private:
    // The template object this component was copied from, if it is a copy.
    Ref<SceneObject> copiedFrom_;
};

}  // namespace quendrel
