#include "content/GameAssembly.hpp"

#include <memory>

#include "content/Scenes.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/services/Haptics.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/platform/services/StoreNotices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel::content {

void assembleGame(Runtime& runtime, const GameParts& parts) {
    // Physics first: scene objects find their world when the first scene loads.
    runtime.addSystem(std::make_unique<PhysicsWorld>());
    Input::of(runtime);
    runtime.addSystem(parts.sound == SoundOutput::Device     ? AudioSystem::openDevice(runtime)
                      : parts.sound == SoundOutput::Loopback ? AudioSystem::openLoopback(runtime, kLoopbackRate)
                                                             : AudioSystem::silent(runtime));
    Haptics::of(runtime);
    PlatformServices& platform = LocalPlatformServices::install(runtime, parts.services);
    runtime.setSafeArea(parts.safeArea);
    platform.overlays().setSafeArea(parts.safeArea);
    // Made now, so no frame of the game makes it.
    GameSession::of(runtime);
    // Another copy of the game on the same folder may save between our saves.
    runtime.settings().setMergeRules(keys::mergeRule);
    // What the store has to tell the player (a file that cannot be read, a
    // damaged one, a failed save) is said once, when no dialog covers it; the
    // log has the details.
    StoreNotices::install(runtime);
    registerScenes(runtime, parts.levelFile, parts.level);
}

}  // namespace quendrel::content
