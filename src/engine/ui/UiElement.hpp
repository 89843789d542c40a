#pragma once
// Screen-space layout shared by the HUD, the menus and the touch controls.
// Positions and sizes are in units of the screen height, so a layout keeps its
// proportions on every landscape screen from 16:9 to 20:9; pixels have their
// origin at the bottom left, as touches do.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/Component.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/SafeArea.hpp"

namespace quendrel {

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // pixels, bottom-left origin
    bool contains(glm::vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    glm::vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// Where on the screen an element's offset is measured from.
enum class Anchor { BottomLeft, Bottom, BottomRight, Left, Center, Right, TopLeft, Top, TopRight };

using Colour = glm::vec4;  // linear RGBA, 0..1

// Where an anchor sits on a screen: the corner, edge middle or centre of the
// safe area (the centre is the screen's own).
glm::vec2 anchorPoint(Anchor anchor, glm::vec2 screenPixels, const SafeArea& safe = {});

// An element's rectangle: its centre `offset` screen heights from the anchor point.
ScreenRect placeRect(Anchor anchor, glm::vec2 offset, glm::vec2 size, glm::vec2 screenPixels,
                     const SafeArea& safe = {});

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
