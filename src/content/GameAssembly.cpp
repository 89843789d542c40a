#include "content/GameAssembly.hpp"

#include <memory>

#include "content/Scenes.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/GameSession.hpp"

namespace quendrel::content {
namespace {
// Long enough to read the sentence on the first screen.
constexpr float kStoreNoticeSeconds = 8.f;
}  // namespace

void assembleGame(Runtime& runtime, const GameParts& parts) {
    // Physics first: scene objects find their world when the first scene loads.
    runtime.addSystem(std::make_unique<PhysicsWorld>());
    Input::of(runtime);
    runtime.addSystem(parts.sound == SoundOutput::Device ? AudioSystem::openDevice(runtime)
                                                         : AudioSystem::silent(runtime));
    Haptics::of(runtime);
    PlatformServices& platform = LocalPlatformServices::install(runtime, parts.services);
    runtime.setSafeArea(parts.safeArea);
    platform.overlays().setSafeArea(parts.safeArea);
    // Made now, so no frame of the game makes it.
    GameSession::of(runtime);
    // A settings file that cannot be read is left alone; the player hears once
    // that this run does not save (the log has the details).
    if (!runtime.settings().saving()) platform.overlays().notice(runtime.settings().problem(), kStoreNoticeSeconds);
    registerScenes(runtime, parts.levelFile, parts.level);
}

}  // namespace quendrel::content
