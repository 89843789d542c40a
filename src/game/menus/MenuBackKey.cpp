#include "game/menus/MenuBackKey.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "game/core/Show.hpp"
#include "game/menus/LevelsManager.hpp"
#include "game/menus/MainMenuScript.hpp"
#include "game/menus/MainScript.hpp"

namespace quendrel {
void MenuBackKey::onFrame() {
    if (Input::of(runtime()).keyWentDown(Key::Back)) goBack();
}

void MenuBackKey::goBack() {
    if (PlatformServices::of(runtime()).overlays().backOut()) return;
    MainScript* m = main.get();
    MainMenuScript* s = menu.get();
    LevelsManager* l = levels.get();
    if (!m || !s || !l) return;
    // Dialogs first, the one drawn on top first; each closes the way its own "no" does.
    if (isShown(m->quitGameMenu)) return m->QuitGameNo();
    if (isShown(m->RateUsPanel)) return m->RateUsNo();
    if (isShown(m->MoreGamesPanel)) return m->MoreGamesNo();
    if (isShown(m->privacyPolicy)) return m->ClosePrivacyPolicyButton();
    if (isShown(s->settingsPanel)) return s->CloseSettingsButton();
    if (isShown(l->levelSelectionMenu)) return l->BackToMainMenu();
    // The main screen: the quit question takes the menu's place.
    showPanel(m->quitGameMenu, true);
    showPanel(m->mainMenu, false);
}

}  // namespace quendrel
