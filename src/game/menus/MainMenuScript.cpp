/*
 * Runs the menu from the settings store: presses write a key or switch panels, and onFrame reads
 * the store again to bring the gem text, control options, audio pause and lock images in line. The
 * control-mode buttons therefore only write their key and leave the marking to the next frame. The
 * panels have no such source: which one is open is known only from what is shown, so each handler
 * must hide what it leaves and show what it opens.
 */
#include "game/menus/MainMenuScript.hpp"

#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/UiTheme.hpp"
#include "game/core/GameAudio.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/menus/SoundChoice.hpp"

namespace quendrel {
namespace {

// The chosen mode shows the palette's green and cannot be pressed again; the
// others show light and can.
constexpr Colour kChosen = theme::kChosen;
constexpr Colour kOffered = theme::kOffered;

// An unset option is skipped, as is a missing Button or Image, so a scene can leave out a choice.
void markOption(const Ref<SceneObject>& option, bool chosen) {
    SceneObject* o = option.get();
    if (!o) return;
    if (Button* button = o->get<Button>()) button->setEnabled(!chosen);
    if (Image* image = o->get<Image>()) image->colour = chosen ? kChosen : kOffered;
}

}  // namespace

void MainMenuScript::onFirstFrame() {
    // The menu runs at normal speed whatever time scale the clock had before.
    runtime().clock().setTimeScale(1.f);
    CheckLocks();
}

void MainMenuScript::onFrame() {
    Runtime& rt = runtime();
    if (Text* gems = diamondsText.get()) gems->text = std::to_string(rt.settings().getInt(keys::GEM));
    markControlMode();
    applySound();
    CheckLocks();
}

void MainMenuScript::markControlMode() {
    const SettingsStore& store = runtime().settings();
    // Before any choice the game drives with the buttons (a level stores 1 on its first frame): say so.
    const int mode = store.hasKey(keys::Controller) ? store.getInt(keys::Controller) : keys::kButtonsMode;
    // An unknown value leaves all three options as they were. Going on would mark none of them as
    // chosen and offer all three.
    if (mode != keys::kButtonsMode && mode != keys::kTiltMode && mode != keys::kWheelMode)
        return;  // a value this menu does not know
    markOption(ButtonController, mode == keys::kButtonsMode);
    markOption(tiltController, mode == keys::kTiltMode);
    markOption(wheelController, mode == keys::kWheelMode);
}

// A stored 0 unpauses the audio and a 1 pauses it; another value leaves the pause as it is. This
// runs every frame, so while the key holds 0 or 1, a pause set elsewhere without storing the
// choice lasts only until the next call.
void MainMenuScript::applySound() {
    const int sound = runtime().settings().getInt(keys::Sound);
    if (sound == 0) setGlobalAudioPause(runtime(), false);
    if (sound == 1) setGlobalAudioPause(runtime(), true);
    // The pair shows the one choice the player can make next, also after a change on the main screen.
    const bool paused = globalAudioPaused(runtime());
    // These buttons name the action they offer, so soundOn shows while the audio is paused.
    // MainScript has fields of the same names and shows them the other way round.
    showPanel(soundOn, paused);
    showPanel(soundOf, !paused);
}

void MainMenuScript::_WheelControlButton() { runtime().settings().setInt(keys::Controller, keys::kWheelMode); }

void MainMenuScript::CheckLocks() { checkLocks(runtime().settings(), locks()); }

// Unlike LevelsManager this does not set levelToLoad: level 3 stores 3 and calls loadScene(3). The
// lock check comes first, so a locked level changes neither the store nor the scene.
void MainMenuScript::selectLevel(int level) {
    Runtime& rt = runtime();
    if (!levelUnlocked(rt.settings(), level)) return;
    rt.settings().setInt(keys::LevelNumber, level);
    rt.loadScene(level);
}

void MainMenuScript::SelectLevel01() { selectLevel(1); }
void MainMenuScript::SelectLevel02() { selectLevel(2); }
void MainMenuScript::SelectLevel03() { selectLevel(3); }
void MainMenuScript::SelectLevel04() { selectLevel(4); }
void MainMenuScript::SelectLevel05() { selectLevel(5); }
void MainMenuScript::SelectLevel06() { selectLevel(6); }
void MainMenuScript::SelectLevel07() { selectLevel(7); }
void MainMenuScript::SelectLevel08() { selectLevel(8); }
void MainMenuScript::SelectLevel09() { selectLevel(9); }
void MainMenuScript::SelectLevel10() { selectLevel(10); }

void MainMenuScript::PlayGameButton() {
    showPanel(mainMenu, false);
    showPanel(levelSelectionMenu, true);
    // BackToMain hides all eight pages, so one has to be shown again here.
    showPanel(chapter1, true);
}

void MainMenuScript::BackToMain() {
    showPanel(levelSelectionMenu, false);
    // Hides every page and not just the open one, as no record is kept of which page that is. The
    // list holds pointers, so no Ref is copied.
    for (const Ref<SceneObject>* page :
         {&chapter1, &chapter2, &chapter3, &chapter4, &chapter5, &chapter6, &chapter7, &chapter8})
        showPanel(*page, false);
    showPanel(mainMenu, true);
}

void MainMenuScript::SettingsButton() {
    showPanel(settingsPanel, true);
    showPanel(mainMenu, false);
}

void MainMenuScript::CloseSettingsButton() {
    showPanel(mainMenu, true);
    showPanel(settingsPanel, false);
}

// mainMenu stays shown while the quit panel is open, so No has only the panel to hide.
void MainMenuScript::QuitGameButton() { showPanel(quitGamePanel, true); }
void MainMenuScript::QuitGameYes() { runtime().quit(); }
void MainMenuScript::QuitGameNo() { showPanel(quitGamePanel, false); }

void MainMenuScript::PrivacyButton() { runtime().app().openLink(privacyLink); }
void MainMenuScript::RateUsButton() { runtime().app().openLink(rateusLink); }

// The flag passed means muted, so turning sound on stores false. The audio pause is left to
// applySound; the button pair is swapped here at once.
void MainMenuScript::_SoundOnButton() {
    storeSoundChoice(runtime().settings(), false);
    showPanel(soundOn, false);
    showPanel(soundOf, true);
}

void MainMenuScript::_SoundOfButton() {
    storeSoundChoice(runtime().settings(), true);
    showPanel(soundOn, true);
    showPanel(soundOf, false);
}

void MainMenuScript::_TouchControlButton() { runtime().settings().setInt(keys::Controller, keys::kButtonsMode); }
void MainMenuScript::_TiltControlButton() { runtime().settings().setInt(keys::Controller, keys::kTiltMode); }

// The caller names the page to leave, so each button below fits only the page it belongs to.
// Called while another page is open, it would leave that page showing beside the new one.
void MainMenuScript::turnPage(const Ref<SceneObject>& from, const Ref<SceneObject>& to) {
    showPanel(from, false);
    showPanel(to, true);
}

void MainMenuScript::NextFromChapterOneToTwo() { turnPage(chapter1, chapter2); }
void MainMenuScript::BackFromTwoToOne() { turnPage(chapter2, chapter1); }
void MainMenuScript::NextFromChapterTwoToThree() { turnPage(chapter2, chapter3); }
void MainMenuScript::BackFromThreeToTwo() { turnPage(chapter3, chapter2); }
void MainMenuScript::NextFromChapterThreeToFour() { turnPage(chapter3, chapter4); }
void MainMenuScript::BackFromFourToThree() { turnPage(chapter4, chapter3); }
void MainMenuScript::NextFromChapterFourToFive() { turnPage(chapter4, chapter5); }
void MainMenuScript::BackFromFiveToFour() { turnPage(chapter5, chapter4); }
void MainMenuScript::NextFromChapterFiveToSix() { turnPage(chapter5, chapter6); }
void MainMenuScript::BackFromSixToFive() { turnPage(chapter6, chapter5); }
void MainMenuScript::NextFromChapterSixToSeven() { turnPage(chapter6, chapter7); }
void MainMenuScript::BackFromSevenToSix() { turnPage(chapter7, chapter6); }
void MainMenuScript::NextFromChapterSevenToEight() { turnPage(chapter7, chapter8); }
void MainMenuScript::BackFromEightToSeven() { turnPage(chapter8, chapter7); }

}  // namespace quendrel
