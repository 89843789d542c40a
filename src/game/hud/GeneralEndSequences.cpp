// The level's end sequences and the progress a won level stores. Each sequence
// is a routine of the hub, so the engine ends it with the hub (destroyed or
// switched off) and no step after a wait runs without it.
#include <cmath>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/AttemptReplay.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/core/BestStars.hpp"
#include "game/core/Practice.hpp"
#include "game/core/SaturatingAdd.hpp"
#include "game/core/Show.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/core/GameAudio.hpp"
#include "game/hud/General.hpp"
#include "game/hud/ShowMe.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsEvents.hpp"
#include "game/services/Leaderboard.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
// The coins of a won level: the health left times 1000, never less than nothing
// (further hits on an empty meter take the health below 0).
int levelCoinGain(float health) {
    const float product = health * 1000.f;
    const long gain = std::lround(product);
    return gain < 0 ? 0 : static_cast<int>(gain);
}

Routine General::LevelCompleteScreen() {
    Runtime& rt = runtime();
    SettingsStore& store = rt.settings();
    ShowMe::capLevelResult(rt);  // a car the autopilot parked holds the level to one star
    const int gain = ShowMe::playersShare(rt, levelCoinGain(CarController::healthValue(runtime())));
    // A replayed attempt shows its result again; the result was kept the first time.
    const bool counts = !AttemptReplay::watching(runtime());
    if (Text* score = scoreText.get()) score->text = "+ " + std::to_string(gain);
    if (counts) store.setInt(keys::TotalCoins, saturatingAdd(store.getInt(keys::TotalCoins), gain));
    if (Leaderboard* board = Leaderboard::Instance(runtime()); board && counts) board->PostScore();
    show(successImage, true);
    show(mainControls, false);
    if (counts) {
        UpdateStoredProgress();
    } else {
        store.setInt(keys::Stars,
                     keptStars(CarController::healthValue(runtime())));  // only what the panel's stars play
    }
    setGlobalAudioPause(runtime(), true);
    co_await WaitForGameSeconds{0.5f};

    if (AdsManager* ads = AdsManager::Instance(runtime()); ads && counts) ads->GameComplete();
    co_await WaitForRealSeconds{1.5f};

    show(successImage, false);
    co_await WaitForGameSeconds{1.f};

    show(completePanel, true);
    rt.clock().setTimeScale(0.f);
    if (counts) analytics::sendLevelComplete(rt);
}

Routine General::PracticeCompleteScreen() {
    Runtime& rt = runtime();
    if (Text* score = scoreText.get()) score->text = "Every car parked";
    show(successImage, true);
    show(mainControls, false);
    setGlobalAudioPause(runtime(), true);
    co_await WaitForGameSeconds{2.f};

    show(successImage, false);
    show(completePanel, true);
    rt.clock().setTimeScale(0.f);
}

Routine General::BeforeGameOverScreen() {
    show(crashedImage, true);
    show(mainControls, false);
    setGlobalAudioPause(runtime(), true);
    co_await WaitForGameSeconds{0.5f};

    if (AdsManager* ads = AdsManager::Instance(runtime()); ads && !AttemptReplay::watching(runtime())) ads->GameOver();
    co_await WaitForRealSeconds{2.f};

    show(crashedImage, false);
    co_await WaitForGameSeconds{0.5f};

    show(beforeGameOverPanel, true);
    setGlobalAudioPause(runtime(), true);
}

Routine General::AfterBeforeGameOverScreen() {
    beforeGameOver(runtime()) = false;
    show(beforeGameOverPanel, false);
    co_await WaitForRealSeconds{1.5f};

    show(crashedImage, false);
    co_await WaitForGameSeconds{1.f};

    show(gameoverPanel, true);
    setGlobalAudioPause(runtime(), true);
    runtime().clock().setTimeScale(0.f);
}

Routine General::RestartRoutine() {
    if (Practice::active(runtime())) co_return;  // the practised lot comes again; the stored level stays
    co_await WaitOneFrame{};
    GameplayScript* setup = GameplayScript::Instance(runtime());
    if (!setup) co_return;
    for (int n = 1; n <= 10; ++n)
        if (SceneObject* group = setup->layoutGroup(n); group && group->activeInHierarchy())
            runtime().settings().setInt(keys::LevelNumber, n);
}

void General::prepareForTheWin() {
    Runtime& rt = runtime();
    SettingsStore& store = rt.settings();
    store.prepareKey(keys::TotalCoins);
    store.prepareKey(keys::Stars);
    const int n = store.getInt(keys::LevelNumber);
    if (const char* unlock = keys::unlockKey(n + 1)) store.prepareKey(unlock);
    if (const char* best = keys::bestStarsKey(n)) {
        store.prepareKey(best);
        store.prepareKey(keys::GEM);
    }
    rt.findComponent<ShowMe>();  // the first lookup of a type makes its list
}

void General::UpdateStoredProgress() {
    SettingsStore& store = runtime().settings();
    const int n = store.getInt(keys::LevelNumber);
    if (n < 1 || n > 10) return;
    if (n <= 9) store.setInt(keys::unlockKey(n + 1), 1);
    // The complete panel's star effect plays the count stored here.
    const int stars = keptStars(CarController::healthValue(runtime()));
    store.setInt(keys::Stars, stars);
    recordStars(store, n, stars);
    if (CarController::healthValue(runtime()) == 1.f)
        if (Leaderboard* board = Leaderboard::Instance(runtime())) board->ShowAchievement(n - 1);
}

}  // namespace quendrel
