/*
 * Ties a level's practice button to the level's unlock state and, on a press, starts practice
 * before asking for the loading scene.
 */
#include "game/menus/PracticeChoice.hpp"

#include "engine/core/Runtime.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/core/LevelState.hpp"
#include "game/core/Practice.hpp"
#include "game/core/Show.hpp"
#include "game/menus/MenuPanels.hpp"

namespace quendrel {

void PracticeChoice::showWhenOpen() { show(button, levelUnlocked(runtime().settings(), level)); }

void PracticeChoice::PracticeButton() {
    Runtime& rt = runtime();
    // Checked again here, so a call for a locked level starts nothing.
    if (!levelUnlocked(rt.settings(), level)) return;
    Practice::start(rt, level);
    LevelState::of(rt).levelToLoad = scenes::kGameplay;
    rt.loadScene(scenes::kLoading);
}

}  // namespace quendrel
