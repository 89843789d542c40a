#pragma once
// The level selection: hides the locks of open levels once, and its ten level
// buttons store the chosen level and go to the gameplay scene through the
// loading screen. It also keeps the build index that the loading screen opens
// next, because every way out of a level passes through the loading screen.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/ui/Image.hpp"
#include "game/core/LevelState.hpp"
#include "game/menus/MenuPanels.hpp"

namespace quendrel {

class LevelsManager : public Cloneable<LevelsManager> {
public:
    Ref<SceneObject> mainMenu;
    Ref<SceneObject> levelSelectionMenu;
    Ref<Image> l2, l3, l4, l5, l6, l7, l8, l9, l10;
    // 0 the menu scene, 1 the gameplay scene; kept for the life of the game.
    static int& levelToLoad(Runtime& runtime) { return LevelState::of(runtime).levelToLoad; }

    void onFirstFrame() override;

    void SelectLevel01();
    void SelectLevel02();
    void SelectLevel03();
    void SelectLevel04();
    void SelectLevel05();
    void SelectLevel06();
    void SelectLevel07();
    void SelectLevel08();
    void SelectLevel09();
    void SelectLevel10();
    void BackToMainMenu();

    void CheckLocks();
    LockImages locks() { return {&l2, &l3, &l4, &l5, &l6, &l7, &l8, &l9, &l10}; }

private:
    void selectLevel(int level);
};

}  // namespace quendrel
