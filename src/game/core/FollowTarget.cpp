/*
 * Writes the stored coin total into the label each frame, then places its own object at the target
 * plus offset; an empty reference skips its half.
 */
#include "game/core/FollowTarget.hpp"

#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel {

void FollowTarget::onFrame() {
    if (Text* text = CoinsText.get()) text->text = std::to_string(runtime().settings().getInt(keys::TotalCoins));
}

void FollowTarget::onAfterFrame() {
    if (SceneObject* t = target.get()) object().setPosition(t->position() + offset);
}

}  // namespace quendrel
