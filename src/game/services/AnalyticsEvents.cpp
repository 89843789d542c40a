#include "game/services/AnalyticsEvents.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/platform/services/AnalyticsService.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel::analytics {
namespace {

void sendLevelEvent(Runtime& runtime, const char* name) {
    const std::int32_t level = runtime.settings().getInt(keys::LevelNumber);
    PlatformServices::of(runtime).analytics().customEvent(name, {{kLevelIndex, level}});
}

}  // namespace

void sendGameStart(Runtime& runtime) { PlatformServices::of(runtime).analytics().gameStart(); }
void sendLevelStart(Runtime& runtime) { sendLevelEvent(runtime, kLevelStart); }
void sendLevelComplete(Runtime& runtime) { sendLevelEvent(runtime, kLevelComplete); }

}  // namespace quendrel::analytics
