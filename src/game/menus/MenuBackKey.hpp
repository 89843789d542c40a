#pragma once
// The device's back key on the menu scene goes back one step: a services'
// screen or a dialog closes (only the topmost one), the level selection and the
// settings return to the main screen, and on the main screen the back key asks
// whether to quit.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"

namespace quendrel {

class MainScript;
class MainMenuScript;
class LevelsManager;

class MenuBackKey : public Cloneable<MenuBackKey> {
public:
    Ref<MainScript> main;
    Ref<MainMenuScript> menu;
    Ref<LevelsManager> levels;

    void onFrame() override;
    // One press of the back key, as onFrame runs it when the key goes down.
    void goBack();
};

}  // namespace quendrel
