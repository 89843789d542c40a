/*
 * Sets up time scale, sound and screen sleep when the main screen opens, then answers button
 * presses by switching panels or handing a link to the platform. The mute state lives in three
 * places: the stored choice, the global audio pause and the button pair. onFirstFrame carries it
 * from the store to the other two, and the sound buttons update all three together. onFrame reads
 * only the pause, which the settings panel also changes.
 */
#include "game/menus/MainScript.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/services/AndroidBridge.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/GameAudio.hpp"
#include "game/core/GameSession.hpp"
#include "game/menus/MenuPanels.hpp"
#include "game/menus/SoundChoice.hpp"
#include "game/services/AnalyticsEvents.hpp"
#include "game/services/Leaderboard.hpp"

namespace quendrel {

// Held in the GameSession and not in this component, so a MainScript created by a later scene load
// still finds it set.
bool& MainScript::Once(Runtime& runtime) { return GameSession::of(runtime).gameStartSent; }

void MainScript::onFirstFrame() {
    Runtime& rt = runtime();
    rt.clock().setTimeScale(1.f);
    // The screen opens with the player's last sound choice, so a mute survives a trip through a level.
    const bool muted = storedSoundMuted(rt.settings());
    // Only a mute is written back; an unmuted result leaves the store as it was.
    if (muted) storeSoundChoice(rt.settings(), true);  // both keys agree from here on
    setGlobalAudioPause(runtime(), muted);
    rt.app().setSleepTimeout(AppServices::kNeverSleep);
    showSoundButtons(muted);
    if (!Once(rt)) {
        analytics::sendGameStart(rt);
        Once(rt) = true;
    }
}

void MainScript::onFrame() {
    // The back key is MenuBackKey's: one step back for the whole menu scene.
    // The settings panel may have changed the sound since this screen's toggle was last pressed.
    showSoundButtons(globalAudioPaused(runtime()));
}

void MainScript::showSoundButtons(bool muted) {
    showPanel(soundOn, !muted);
    showPanel(soundOf, muted);
}

void MainScript::PlayGameButton() {
    showPanel(mainMenu, false);
    showPanel(levelSelectionMenu, true);
}

void MainScript::PrivacyPolicyButton() { showPanel(privacyPolicy, true); }

void MainScript::ClosePrivacyPolicyButton() {
    showPanel(mainMenu, true);
    showPanel(privacyPolicy, false);
}

void MainScript::PrivacyButton() {
    showPanel(privacyPolicy, false);
    runtime().app().openLink(privacyLink);
}

void MainScript::MoreGamesButton() { showPanel(MoreGamesPanel, true); }

// The panel is hidden before the link opens, so the player does not come back to a question
// already answered.
void MainScript::MoreGamesYes() {
    showPanel(MoreGamesPanel, false);
    runtime().app().openLink(moregamesLink);
}

void MainScript::MoreGamesNo() { showPanel(MoreGamesPanel, false); }

void MainScript::RateUsButton() { showPanel(RateUsPanel, true); }

void MainScript::RateUsYes() {
    showPanel(RateUsPanel, false);
    runtime().app().openLink(rateUsLink);
}

void MainScript::RateUsNo() { showPanel(RateUsPanel, false); }

// Builds an Android send intent through the Java bridge and starts it from the host activity. The
// action and extra names are read from the Intent class itself, and the text sent is rateUsLink
// alone.
void MainScript::ShareButton() {
    AndroidBridge& android = PlatformServices::of(runtime()).android();
    JavaClass intentClass = android.findClass("android.content.Intent");
    JavaObject intent = intentClass.newObject();
    intent.call("setAction", intentClass.getStatic("ACTION_SEND"));
    intent.call("setType", "text/plain");
    intent.call("putExtra", intentClass.getStatic("EXTRA_SUBJECT"), kShareSubject);
    intent.call("putExtra", intentClass.getStatic("EXTRA_TEXT"), rateUsLink);
    android.hostActivity().call("startActivity", intent);
}

void MainScript::QuitGameYes() { runtime().quit(); }

void MainScript::QuitGameNo() {
    showPanel(mainMenu, true);
    showPanel(quitGameMenu, false);
}

// This mutes, because soundOn names the present state and not the action. The pause is set here
// directly: unlike MainMenuScript, this class has no per-frame step that applies the stored
// choice.
void MainScript::SoundOnButton() {
    storeSoundChoice(runtime().settings(), true);
    setGlobalAudioPause(runtime(), true);
    showSoundButtons(true);
}

void MainScript::SoundOfButton() {
    storeSoundChoice(runtime().settings(), false);
    setGlobalAudioPause(runtime(), false);
    showSoundButtons(false);
}

// Without a Leaderboard instance the press does nothing.
void MainScript::ShowLeaderboard() {
    if (Leaderboard* board = Leaderboard::Instance(runtime())) board->ShowLeaderboard();
}

}  // namespace quendrel
