#include "app/GameSetup.hpp"

#include "content/Scenes.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/AssetDirectory.hpp"
#include "engine/platform/DataDirectory.hpp"
#include "engine/platform/Haptics.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/replay/InputTape.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Camera.hpp"
#include "engine/ui/UiElement.hpp"
#include "game/core/AttemptReplay.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/core/Practice.hpp"

namespace quendrel::app {
namespace {
// Long enough to read the sentence on the first screen.
constexpr float kStoreNoticeSeconds = 8.f;
}  // namespace

std::unique_ptr<Runtime> makeRuntime(const AppOptions& options, SoundOutput sound) {
    // The command line's folder wins; otherwise the root set at start-up (the
    // web build's) or the one found next to the program.
    if (!options.assetDir.empty()) setAssetRoot(options.assetDir);
    RuntimeOptions runtimeOptions;
    runtimeOptions.dataDirectory = resolveDataDirectory(options.dataDir);
    runtimeOptions.offline = options.offline;
    auto runtime = std::make_unique<Runtime>(runtimeOptions);
    runtime->setScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    if (options.offline) runtime->app().setSimulateOffline(true);

    // Physics first: scene objects find their world when the first scene loads.
    runtime->addSystem(std::make_unique<PhysicsWorld>());
    Input::of(*runtime);
    runtime->addSystem(sound == SoundOutput::Device ? AudioSystem::openDevice(*runtime)
                                                    : AudioSystem::silent(*runtime));
    Haptics::of(*runtime);
    ServiceSettings services = ServiceSettings::fromEnvironment();
    if (options.offline) services.noNetwork = true;
    PlatformServices& platform = LocalPlatformServices::install(*runtime, services);
    runtime->setSafeArea(options.safeArea);
    platform.overlays().setSafeArea(options.safeArea);
    // A settings file that cannot be read is left alone; the player hears once
    // that this run does not save (the log has the details).
    if (!runtime->settings().saving()) platform.overlays().notice(runtime->settings().problem(), kStoreNoticeSeconds);

    content::registerScenes(*runtime, options.levelFile, options.level);
    return runtime;
}

void loadFirstScene(Runtime& runtime, const AppOptions& options) {
    if (!options.replay.empty()) {
        RecordingOrError read = readRecordingFile(options.replay);
        if (auto* recording = std::get_if<InputRecording>(&read)) {
            if (recording->start.flags & AttemptReplay::kPracticeDrive) {
                Practice::start(runtime, recording->start.level);
            } else {
                runtime.settings().setInt("LevelNumber", recording->start.level);
            }
            InputTape::of(runtime).queue(std::move(*recording));
            runtime.loadScene(scenes::kGameplay);
            return;
        }
        Log::error(std::get<std::string>(read));
    }
    if (options.level > 0) {
        runtime.settings().setInt("LevelNumber", options.level);
        runtime.loadScene(scenes::kGameplay);
        return;
    }
    runtime.loadScene(scenes::kMenu);
}

}  // namespace quendrel::app
