/*
 * Builds a snapshot of the running game as one JSON string, read afresh on each call from the
 * runtime, its settings and the gameplay hub. The storage name and idle flag come from the caller,
 * and nothing in the game is changed.
 */
#include "app/StatusReport.hpp"

#include <nlohmann/json.hpp>

#include "engine/core/Runtime.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/hud/General.hpp"

namespace quendrel::app {
namespace {
constexpr int kLevels = 10;

bool showing(const Ref<SceneObject>& panel) { return panel && panel->activeInHierarchy(); }
}  // namespace

std::string statusJson(Runtime& runtime, const std::string& storage, bool storageIdle) {
    SettingsStore& settings = runtime.settings();
    nlohmann::json status;
    status["scene"] = {{"index", runtime.loadedSceneIndex()}, {"name", runtime.loadedSceneName()}};
    status["frame"] = runtime.clock().frame();
    status["level"] = settings.getInt(keys::LevelNumber);
    // Both keys start as null, so they are present even when there is no hub, car or open panel.
    status["carInPlay"] = nullptr;
    status["panel"] = nullptr;
    if (General* hub = General::Instance(runtime)) {
        if (SceneObject* car = hub->activeCarController.get()) {
            const RigidBody* body = car->get<RigidBody>();
            status["carInPlay"] = {{"x", car->position().x},
                                   {"z", car->position().z},
                                   {"speed", body ? body->speed() : 0.f}};
        }
        // The order decides when several panels show at once: complete wins over gameover, then
        // pause, then tutorial. The continue offer counts as gameover too.
        if (showing(hub->completePanel)) {
            status["panel"] = "complete";
        } else if (showing(hub->gameoverPanel) || showing(hub->beforeGameOverPanel)) {
            status["panel"] = "gameover";
        } else if (showing(hub->pausePanel)) {
            status["panel"] = "pause";
        } else if (showing(hub->tutorialPanel)) {
            status["panel"] = "tutorial";
        }
    }
    // The screen edges the layout keeps clear of, in drawing-buffer pixels.
    const SafeArea& safe = runtime.safeArea();
    status["safeArea"] = {{"left", safe.left}, {"right", safe.right}, {"top", safe.top}, {"bottom", safe.bottom}};
    status["totalCoins"] = settings.getInt(keys::TotalCoins);
    nlohmann::json unlocked = nlohmann::json::array({1});  // the first level is always open
    // With levels 2 and 3 unlocked the list becomes [1,2,3].
    for (int level = 2; level <= kLevels; ++level)
        if (settings.getInt(keys::unlockKey(level)) == 1) unlocked.push_back(level);
    status["unlocked"] = std::move(unlocked);
    status["storage"] = storage;
    status["storageNote"] = runtime.app().storageNote();
    // True only when the caller reports idle storage and the settings store is not dirty; either
    // one alone is not enough.
    status["saved"] = storageIdle && !settings.dirty();
    return status.dump();
}

}  // namespace quendrel::app
