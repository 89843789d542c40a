#pragma once
// What a level's card in the level selection holds besides its button and lock:
// the row of its best stars and the Practice button under it.
#include "content/UiKit.hpp"

namespace quendrel::content {

// card is where the level's button stands; buttonOrder the layer of the page's buttons.
void addLevelCardExtras(UiKit& ui, Runtime& rt, SceneObject& page, int level, const Placement& card,
                        int buttonOrder);

}  // namespace quendrel::content
