/*
 * Turns a level button into a scene change: the level number goes into the settings store, the
 * scene to open next into levelToLoad, and then the loading scene starts. The locks are read from
 * the same store twice, for the images on the first frame and again on each press, so a press does
 * not depend on what the images show.
 */
#include "game/menus/LevelsManager.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel {

void LevelsManager::onFirstFrame() { CheckLocks(); }

void LevelsManager::CheckLocks() { checkLocks(runtime().settings(), locks()); }

void LevelsManager::selectLevel(int level) {
    Runtime& rt = runtime();
    if (!levelUnlocked(rt.settings(), level)) return;  // a locked level's button does nothing
    rt.settings().setInt(keys::LevelNumber, level);
    // Set before the loading scene opens, because LoadingScript reads it when its wait is over.
    levelToLoad(rt) = scenes::kGameplay;
    rt.loadScene(scenes::kLoading);
}

void LevelsManager::SelectLevel01() { selectLevel(1); }
void LevelsManager::SelectLevel02() { selectLevel(2); }
void LevelsManager::SelectLevel03() { selectLevel(3); }
void LevelsManager::SelectLevel04() { selectLevel(4); }
void LevelsManager::SelectLevel05() { selectLevel(5); }
void LevelsManager::SelectLevel06() { selectLevel(6); }
void LevelsManager::SelectLevel07() { selectLevel(7); }
void LevelsManager::SelectLevel08() { selectLevel(8); }
void LevelsManager::SelectLevel09() { selectLevel(9); }
void LevelsManager::SelectLevel10() { selectLevel(10); }

void LevelsManager::BackToMainMenu() {
    showPanel(mainMenu, true);
    showPanel(levelSelectionMenu, false);
}

}  // namespace quendrel
