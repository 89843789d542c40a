#pragma once
// Lights a bay up while it is free: once a car is parked in it, its trigger
// volume is switched off and the glow goes out.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"

namespace quendrel {

class FreeBayHighlight : public Cloneable<FreeBayHighlight> {
public:
    Ref<BoxCollider> volume;
    Ref<SceneObject> highlight;

    void onFrame() override {
        if (SceneObject* glow = highlight.get()) glow->setActive(volume && volume->enabled());
    }
};

}  // namespace quendrel
