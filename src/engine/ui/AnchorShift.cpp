/*
 * Resolves both anchored places to pixels and writes their difference, in screen heights, over the
 * object's local position.
 */
#include "engine/ui/AnchorShift.hpp"

#include "engine/core/Runtime.hpp"

namespace quendrel {

void AnchorShift::apply() {
    if (!hasObject()) return;
    Runtime& rt = object().runtime();
    const glm::vec2 screen = rt.screenSize();
    // The shift is divided by this height below.
    if (screen.y <= 0.f) return;
    const glm::vec2 a = anchorPoint(from.anchor, screen, rt.safeArea()) + from.offset * screen.y;
    const glm::vec2 b = anchorPoint(to.anchor, screen, rt.safeArea()) + to.offset * screen.y;
    const glm::vec2 shift = (b - a) / screen.y;
    object().setLocalPosition({shift.x, shift.y, 0.f});
}

}  // namespace quendrel
