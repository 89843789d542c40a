// The headless demo: level 1 played by the autopilot through the on-screen
// controls, with no window and no sound, telling what happens as it goes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>

#include "app/Autoplay.hpp"
#include "app/GameSetup.hpp"
#include "app/PlayNarration.hpp"
#include "app/Program.hpp"
#include "app/QuitSignals.hpp"
#include "content/LevelNotice.hpp"
#include "content/Scenes.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel::app {
namespace {

// A folder of its own, so the demo never touches the player's progress.
std::filesystem::path demoFolder() {
    // TMPDIR naming a folder that is not there makes the system's default the place.
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "quendrel-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

void startAutoplay(Runtime& rt, int level) {
    rt.settings().setInt("Tutorial", 1);
    rt.settings().setInt("LevelNumber", level > 0 ? level : 1);
    rt.loadScene(scenes::kGameplay);
    rt.createObject("Autopilot").add<ParkingAutopilot>();
}

// Sends each press without looking at what is open, so it relies on press accepting an overlay
// that is not showing.
void answerServicePrompts(Runtime& rt) {
    PlatformServices& services = PlatformServices::of(rt);
    services.overlays().press(OverlayKind::SignInPrompt, "cancel");
    services.overlays().press(OverlayKind::PlacementVideo, "skip");
    services.overlays().press(OverlayKind::RewardedVideo, "skip");
    services.overlays().press(OverlayKind::Interstitial, "close");
}

int runDemo(const AppOptions& given, std::ostream& out) {
    AppOptions options = given;
    options.headless = true;
    const bool ownFolder = options.dataDir.empty();
    const std::filesystem::path folder = ownFolder ? demoFolder() : std::filesystem::path(options.dataDir);
    options.dataDir = folder.string();
    const int limit = options.frames > 0 ? options.frames : 60 * 180;

    Log::setEcho(false);  // the demo tells the story; the log stays in memory
    int exitCode = 0;
    LogErrors errors;
    errors.fresh();  // what earlier runs in this process logged is not this demo's
    const QuitSignals quitSignals;  // a closed terminal ends the demo with its final save
    {
        auto runtime = makeRuntime(options, SoundOutput::Silent);
        Runtime& rt = *runtime;
        const int level = options.level > 0 ? options.level : 1;
        PlayNarration narration(rt);
        startAutoplay(rt, level);

        out << "Quendrel headless demo: level " << rt.settings().getInt("LevelNumber")
            << ", driven by the autopilot with fingers on the on-screen pedals and arrows.\n";
        bool finished = false;
        for (int f = 1; f <= limit && !rt.quitRequested() && !QuitSignals::requested() && !finished; ++f) {
            answerServicePrompts(rt);
            rt.runFrame(Program::kFixedFrame);
            for (const std::string& line : errors.fresh()) out << narration.stamp() << "error: " << line << "\n";
            if (const auto notice = content::shownLevelNotice(rt)) {
                out << narration.stamp() << "on screen: \"" << *notice << "\"\n"
                    << "The demo cannot play level " << level << ": its level file must be fixed first.\n";
                exitCode = 2;
                break;
            }
            finished = narration.frame(out) == PlayNarration::Outcome::Complete;
        }
        for (const std::string& line : errors.fresh()) out << narration.stamp() << "error: " << line << "\n";
        out << "Demo finished after " << rt.clock().frame() << " frames (" << std::fixed << std::setprecision(1)
            << rt.clock().realTime() << " s of game).\n";
    }
    // The store writes its last snapshot as the game closes.
    for (const std::string& line : errors.fresh()) out << "error: " << line << "\n";
    Log::setEcho(true);
    if (ownFolder && !folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    return exitCode;
}

}  // namespace quendrel::app
