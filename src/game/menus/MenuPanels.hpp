#pragma once
// What the menu screens share: switching panels on and off, and the level locks
// read from the unlock keys "LEVEL02" .. "LEVEL10".
#include <array>

#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"

namespace quendrel {

class SettingsStore;

// Shows or hides a panel; a panel the scene did not set is left alone.
inline void showPanel(const Ref<SceneObject>& panel, bool shown) {
    if (SceneObject* o = panel.get()) o->setActive(shown);
}

// Level n (1 to 10) is open: level 1 always, the others when their unlock key holds exactly 1.
bool levelUnlocked(const SettingsStore& store, int level);

// The lock images over the buttons of levels 2 to 10.
using LockImages = std::array<Ref<Image>*, 9>;

// Hides the lock of every open level; never shows a lock again.
void checkLocks(const SettingsStore& store, const LockImages& locks);

}  // namespace quendrel
