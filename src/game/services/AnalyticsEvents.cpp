#include "game/services/AnalyticsEvents.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel::analytics {
namespace {

void sendLevelEvent(const char* name) {
    Runtime* runtime = Runtime::current();
    if (!runtime) return;
    const std::int32_t level = runtime->settings().getInt(keys::LevelNumber);
    PlatformServices::of(*runtime).analytics().customEvent(name, {{kLevelIndex, level}});
}

}  // namespace

void sendGameStart() {
    if (Runtime* runtime = Runtime::current()) PlatformServices::of(*runtime).analytics().gameStart();
}
void sendLevelStart() { sendLevelEvent(kLevelStart); }
void sendLevelComplete() { sendLevelEvent(kLevelComplete); }

}  // namespace quendrel::analytics
