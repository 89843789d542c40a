#pragma once
// Screen rectangles and anchors, in pixels with the origin at the bottom left
// (as touches are); kept apart from UiElement so that code placing things on
// the screen (the services' overlays) needs no component headers.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/platform/SafeArea.hpp"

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

}  // namespace quendrel
