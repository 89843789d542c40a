#pragma once
// The main screen's Install button: shown while the platform offers to install
// the game (a browser that can add it to the home screen), gone once installed.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class InstallOffer : public Cloneable<InstallOffer> {
public:
    // The button; this component sits on its parent, which stays active.
    Ref<SceneObject> button;

    void onFrame() override;
    void InstallButton();
};

}  // namespace quendrel
