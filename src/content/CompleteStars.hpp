#pragma once
// The star reveal of the level-complete panel: the star effect player, reading
// the count the won level stored under "Stars", and its screen-space templates
// (a row of three star slots whose stars come on one by one, and a burst behind).
#include "content/UiKit.hpp"

namespace quendrel::content {

// Puts the reveal under the complete panel, so it plays when the panel shows.
// Returns the reveal's object.
SceneObject& buildCompleteStars(UiKit& ui, Runtime& rt, SceneObject& completePanel, int order);

// Where the row stands on the panel, in screen heights from the centre.
inline constexpr float kCompleteStarsY = 0.14f;

}  // namespace quendrel::content
