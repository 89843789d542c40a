/*
 * Decides from the stored unlock keys which levels are open and switches off the lock images of
 * those levels.
 */
#include "game/menus/MenuPanels.hpp"

#include "engine/store/SettingsStore.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel {

bool levelUnlocked(const SettingsStore& store, int level) {
    if (level == 1) return true;
    const char* key = keys::unlockKey(level);
    return key && store.getInt(key) == 1;
}

void checkLocks(const SettingsStore& store, const LockImages& locks) {
    // locks[0] belongs to level 2 and locks[8] to level 10.
    for (int level = 2; level <= 10; ++level)
        if (levelUnlocked(store, level))
            if (Image* lock = locks[level - 2]->get()) lock->setEnabled(false);
}

}  // namespace quendrel
