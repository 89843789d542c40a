#pragma once
// The coins label: shows the stored coin total and rides along with a target.
#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Text.hpp"

namespace quendrel {

class FollowTarget : public Cloneable<FollowTarget> {
public:
    Ref<SceneObject> target;
    Vec3 offset{0.f};
    Ref<Text> CoinsText;

    void onFrame() override;
    void onAfterFrame() override;
};

}  // namespace quendrel
