#pragma once
// Screen-space layout shared by the HUD, the menus and the touch controls.
// Positions and sizes are in units of the screen height, so a layout keeps its
// proportions on every landscape screen from 16:9 to 20:9; pixels have their
// origin at the bottom left, as touches do.
#include <glm/vec2.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/platform/SafeArea.hpp"
#include "engine/ui/ScreenRect.hpp"

namespace quendrel {

class UiElement : public Component {
public:
    Anchor anchor = Anchor::Center;
    glm::vec2 offset{0.f};  // of the element's centre from the anchor, in screen heights
    glm::vec2 size{0.1f};   // in screen heights
    int order = 0;          // drawing order among siblings: higher draws on top

    // The element's rectangle on a screen of the given pixel size. Every element
    // anchors to the screen (to its safe area, which the runtime keeps); its
    // object's world position (x, y, in screen heights) is added to the offset,
    // so moving a placement node moves the elements under it.
    ScreenRect rect(glm::vec2 screenPixels) const;
};

}  // namespace quendrel
