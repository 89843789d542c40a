#include "app/GameSetup.hpp"

#include "engine/platform/AppServices.hpp"
#include "engine/platform/AssetDirectory.hpp"
#include "engine/platform/DataDirectory.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/ServiceSettings.hpp"
#include "engine/replay/InputTape.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/UiElement.hpp"
#include "engine/view/Camera.hpp"
#include "engine/view/GraphicsLevel.hpp"
#include "game/core/AttemptReplay.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/core/Practice.hpp"
#include "game/core/StoreKeys.hpp"

namespace quendrel::app {

bool startsWithHighGraphics(const AppOptions& options) {
    if (!options.graphics.empty()) return options.graphics == "high";
    // The window is opened while the game is still being built: the stored
    // choice is read from a copy of the settings, which leaves the file alone.
    const SettingsStore peek(resolveDataDirectory(options.dataDir) / SettingsStore::kFileName, kHostWorkerMode,
                             SettingsStore::Use::Copy);
    GraphicsLevel look;
    look.setDefault(options.graphicsDefault != "low");
    return look.chosenHigh(peek);
}

std::unique_ptr<Runtime> makeRuntime(const AppOptions& options, SoundOutput sound) {
    // The command line's folder wins; otherwise the root set at start-up (the
    // web build's) or the one found next to the program.
    if (!options.assetDir.empty()) setAssetRoot(options.assetDir);
    RuntimeOptions runtimeOptions;
    runtimeOptions.dataDirectory = resolveDataDirectory(options.dataDir);
    runtimeOptions.offline = options.offline;
    // A replay plays on a copy of the player's settings: the file stays as it was.
    runtimeOptions.settingsCopy = !options.replay.empty();
    auto runtime = std::make_unique<Runtime>(runtimeOptions);
    runtime->setScreenSize({static_cast<float>(options.width), static_cast<float>(options.height)});
    if (options.offline) runtime->app().setSimulateOffline(true);
    GraphicsLevel& look = GraphicsLevel::of(*runtime);
    look.setDefault(options.graphicsDefault != "low");
    if (!options.graphics.empty()) look.setLaunchChoice(options.graphics == "high");
    look.setEdgesAtStart(startsWithHighGraphics(options));

    content::GameParts parts;
    parts.sound = sound;
    parts.services = ServiceSettings::fromEnvironment();
    if (options.offline) parts.services.noNetwork = true;
    parts.safeArea = options.safeArea;
    parts.levelFile = options.levelFile;
    parts.level = options.level;
    content::assembleGame(*runtime, parts);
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
