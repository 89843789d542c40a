#pragma once
// The settings panel's driving-assist buttons: guide lines and parking
// sensors. Each button switches its assist and says in its label what holds
// now; every frame the labels and colours follow the stored choice, so a
// choice stored elsewhere shows too.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class AssistSettings : public Cloneable<AssistSettings> {
public:
    // --- set by the scene: objects carrying a Button, an Image and a Text ---
    Ref<SceneObject> guideLinesButton;
    Ref<SceneObject> sensorsButton;

    void onFrame() override;

    // Buttons.
    void GuideLinesButton();
    void SensorsButton();

private:
    void refresh();
};

}  // namespace quendrel
