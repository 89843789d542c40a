/*
 * Turns an anchor, an offset and a size into a pixel rectangle. UiElement::rect adds the object's
 * position and the runtime's safe area, placeRect scales by the screen height, and anchorPoint
 * supplies the base point.
 */
#include "engine/ui/UiElement.hpp"

#include "engine/core/Runtime.hpp"

namespace quendrel {

glm::vec2 anchorPoint(Anchor anchor, glm::vec2 screen, const SafeArea& safe) {
    const float left = safe.left, right = screen.x - safe.right;
    const float bottom = safe.bottom, top = screen.y - safe.top;
    const glm::vec2 middle = screen * 0.5f;
    switch (anchor) {
        case Anchor::BottomLeft: return {left, bottom};
        case Anchor::Bottom: return {middle.x, bottom};
        case Anchor::BottomRight: return {right, bottom};
        case Anchor::Left: return {left, middle.y};
        case Anchor::Center: return middle;
        case Anchor::Right: return {right, middle.y};
        case Anchor::TopLeft: return {left, top};
        case Anchor::Top: return {middle.x, top};
        case Anchor::TopRight: return {right, top};
    }
    // Reached only by a value outside the enumerators, which all return above.
    return middle;
}

ScreenRect placeRect(Anchor anchor, glm::vec2 offset, glm::vec2 size, glm::vec2 screen, const SafeArea& safe) {
    // Both axes scale by the height: on a 2000 by 1000 screen, a size of 0.1 by 0.1 is a 100 pixel
    // square.
    const float unit = screen.y;
    const glm::vec2 c = anchorPoint(anchor, screen, safe) + offset * unit;
    const glm::vec2 s = size * unit;
    return {c.x - s.x * 0.5f, c.y - s.y * 0.5f, s.x, s.y};
}

ScreenRect UiElement::rect(glm::vec2 screenPixels) const {
    // Without an object, the plain offset and zero insets are used.
    glm::vec2 placed = offset;
    SafeArea safe;
    if (hasObject()) {
        const Vec3 p = object().position();
        placed += glm::vec2{p.x, p.y};
        safe = object().runtime().safeArea();
    }
    return placeRect(anchor, placed, size, screenPixels, safe);
}

}  // namespace quendrel
