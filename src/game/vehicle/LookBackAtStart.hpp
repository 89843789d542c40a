#pragma once
// A level whose first car backs into its bay opens looking back over the car,
// as if the player had pressed Look back: the bay is in sight from the first
// frame, and the next press of Look back turns the view forward again.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class LookBackAtStart : public Cloneable<LookBackAtStart> {
public:
    Ref<SceneObject> cameraPoint;  // the first car's camera point
    bool lookBack = false;

    // Turns the point round now, so the camera's first placement already looks back.
    void apply();
    void onFirstFrame() override;
};

}  // namespace quendrel
