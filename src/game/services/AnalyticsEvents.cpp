#include "game/services/AnalyticsEvents.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/platform/services/AnalyticsService.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel::analytics {
namespace {

// The parameters of a level event, made once per game (at its first level
// start) and refilled: the win's report then makes no map node on its frame.
const AnalyticsParameters& levelParameters(Runtime& runtime) {
    AnalyticsParameters& kept = GameSession::of(runtime).levelEventParameters;
    if (kept.empty()) kept.emplace(kLevelIndex, std::int32_t{0});
    kept.begin()->second = std::int32_t{runtime.settings().getInt(keys::LevelNumber)};
    return kept;
}

}  // namespace

void sendGameStart(Runtime& runtime) { PlatformServices::of(runtime).analytics().gameStart(); }

void sendLevelStart(Runtime& runtime) {
    AnalyticsService& service = PlatformServices::of(runtime).analytics();
    const AnalyticsParameters& parameters = levelParameters(runtime);
    service.customEvent(kLevelStart, parameters);
    // The level's end sends its twin; the service makes room for it now.
    service.prepareEvent(kLevelComplete, parameters);
}

void sendLevelComplete(Runtime& runtime) {
    PlatformServices::of(runtime).analytics().customEvent(kLevelComplete, levelParameters(runtime));
}

}  // namespace quendrel::analytics
