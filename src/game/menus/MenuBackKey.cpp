#include "game/menus/MenuBackKey.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "game/menus/LevelsManager.hpp"
#include "game/menus/MainMenuScript.hpp"
#include "game/menus/MainScript.hpp"

namespace quendrel {
namespace {
bool shown(const Ref<SceneObject>& panel) {
    const SceneObject* o = panel.get();
    return o && o->activeInHierarchy();
}
}  // namespace

void MenuBackKey::onFrame() {
    if (Input* input = Input::current(); input && input->keyWentDown(Key::Back)) goBack();
}

void MenuBackKey::goBack() {
    if (PlatformServices::of(runtime()).overlays().backOut()) return;
    MainScript* m = main.get();
    MainMenuScript* s = menu.get();
    LevelsManager* l = levels.get();
    if (!m || !s || !l) return;
    // Dialogs first, the one drawn on top first; each closes the way its own "no" does.
    if (shown(m->quitGameMenu)) return m->QuitGameNo();
    if (shown(m->RateUsPanel)) return m->RateUsNo();
    if (shown(m->MoreGamesPanel)) return m->MoreGamesNo();
    if (shown(m->privacyPolicy)) return m->ClosePrivacyPolicyButton();
    if (shown(s->settingsPanel)) return s->CloseSettingsButton();
    if (shown(l->levelSelectionMenu)) return l->BackToMainMenu();
    // The main screen: the quit question takes the menu's place.
    showPanel(m->quitGameMenu, true);
    showPanel(m->mainMenu, false);
}

}  // namespace quendrel
