#pragma once
// Copies of star-effect templates made ahead, on the scene's first frame, and
// kept switched off under the stock until an effect player takes one. Copying
// a template on the frame the level is won would fill that frame with heap
// allocations; a copy taken from here is the same objects, only made earlier.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class StarEffectStock : public Cloneable<StarEffectStock> {
public:
    // One copy of each is made ahead, in this order (which sets their drawing
    // order among the screen's roots: list them as the player copies them).
    // Null entries are skipped.
    std::vector<Ref<SceneObject>> templates;

    void onFirstFrame() override;

    // The copy of the template made ahead, if it is still here: moved to the
    // scene's root, where a fresh copy would go, and so switched on. Null when
    // there is none (taken already, or never stocked).
    SceneObject* take(const SceneObject& from);

private:
    struct Kept {
        Ref<SceneObject> from;
        Ref<SceneObject> copy;
    };
    std::vector<Kept> kept_;
};

}  // namespace quendrel
