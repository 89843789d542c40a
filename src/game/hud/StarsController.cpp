/*
 * Plays the star effect that matches the stored star count, once per count. onFrame picks one of
 * three played flags by that count, fills in the current effect fields and calls PlayStarFX, which
 * passes them on to the shared spawner. Digit keys store another count and clear its flag, so its
 * effect plays again.
 */
#include "game/hud/StarsController.hpp"

#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/platform/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/hud/StarEffectSpawner.hpp"
#include "game/hud/StarRevealClock.hpp"

namespace quendrel {

void starsController::onFrame() {
    SettingsStore& store = runtime().settings();
    if (Log::debugLines()) Log::debug("Stars: " + std::to_string(store.getInt(keys::Stars)));

    const Input& input = Input::of(runtime());
    if (input.keyWentDown(Key::Digit3)) {
        thirdFX = false;
        store.setInt(keys::Stars, 3);
    } else if (input.keyWentDown(Key::Digit2)) {
        secondFX = false;
        store.setInt(keys::Stars, 2);
    } else if (input.keyWentDown(Key::Digit1)) {
        firstFX = false;
        store.setInt(keys::Stars, 1);
    }

    const int stars = store.getInt(keys::Stars);
    // A stored count other than 1, 2 or 3 has no flag, and nothing plays.
    bool* played = stars == 3 ? &thirdFX : stars == 2 ? &secondFX : stars == 1 ? &firstFX : nullptr;
    if (!played || *played) return;
    // An ad over the panel (the level's end brings one) would hide the reveal: it starts once the ad is gone.
    if (StarRevealClock::covered(runtime())) return;
    // The flag is still unset when the check above returns, so a covered panel is tried again each
    // frame.
    currentStarImage = kStarFamily;
    currentStarFx = 1;
    currentLevel = stars;
    currentBgFx = 1;
    PlayStarFX();
    *played = true;
}

void starsController::PlayStarFX() {
    StarEffectChoice choice;
    // For another family starTemplates stays null: the spawner still clears the old effects and
    // copies the background, but adds no stars.
    if (currentStarImage == kStarFamily) {
        choice.starTemplates = &starFx05Templates;
        choice.starTemplatesField = "starFx05Templates";
    }
    choice.currentStarFx = currentStarFx;
    choice.currentLevel = currentLevel;
    choice.bgTemplates = &bgFxTemplates;
    choice.currentBgFx = currentBgFx;
    choice.stock = stock.get();
    playStarEffect(runtime(), {"starsController", object()}, choice, DesStarFxObjs);
}

}  // namespace quendrel
