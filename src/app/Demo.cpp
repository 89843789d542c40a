// The headless demo: level 1 played by the autopilot through the on-screen
// controls, with no window and no sound, telling what happens as it goes.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <set>
#include <sstream>

#include "app/GameSetup.hpp"
#include "app/Program.hpp"
#include "app/QuitSignals.hpp"
#include "content/Scenes.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/hud/General.hpp"
#include "game/vehicle/CarController.hpp"
#include "game/vehicle/ParkingAutopilot.hpp"

namespace quendrel::app {
namespace {

std::string seconds(const Runtime& rt) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << "t=" << rt.clock().realTime() << "s  ";
    return s.str();
}

int carIndex(SceneObject* car) {
    GameManager* cars = GameManager::Instance();
    for (std::size_t i = 0; cars && i < cars->playerCar.size(); ++i)
        if (cars->playerCar[i].get() == car) return static_cast<int>(i);
    return -1;
}

// A folder of its own, so the demo never touches the player's progress.
std::filesystem::path demoFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quendrel-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

}  // namespace

int runDemo(const AppOptions& given, std::ostream& out) {
    AppOptions options = given;
    options.headless = true;
    const bool ownFolder = options.dataDir.empty();
    const std::filesystem::path folder = ownFolder ? demoFolder() : std::filesystem::path(options.dataDir);
    options.dataDir = folder.string();
    const int limit = options.frames > 0 ? options.frames : 60 * 180;

    Log::setEcho(false);  // the demo tells the story; the log stays in memory
    const QuitSignals quitSignals;  // a closed terminal ends the demo with its final save
    {
        auto runtime = makeRuntime(options, SoundOutput::Silent);
        Runtime& rt = *runtime;
        rt.settings().setInt("Tutorial", 1);
        rt.settings().setInt("LevelNumber", options.level > 0 ? options.level : 1);
        rt.loadScene(content::kGameplayScene);
        rt.createObject("Autopilot").add<ParkingAutopilot>();
        PlatformServices& services = PlatformServices::of(rt);

        out << "Quendrel headless demo: level " << rt.settings().getInt("LevelNumber")
            << ", driven by the autopilot with fingers on the on-screen pedals and arrows.\n";
        std::set<const Text*> shownTexts;
        SceneObject* lastCar = nullptr;
        int parked = 0;
        float health = 1.f;
        bool finished = false;
        for (int f = 1; f <= limit && !rt.quitRequested() && !QuitSignals::requested() && !finished; ++f) {
            // A player's answers to the services: no sign-in, and skip the ads.
            services.overlays().press(OverlayKind::SignInPrompt, "cancel");
            services.overlays().press(OverlayKind::PlacementVideo, "skip");
            services.overlays().press(OverlayKind::RewardedVideo, "skip");
            services.overlays().press(OverlayKind::Interstitial, "close");
            rt.runFrame(Program::kFixedFrame);

            General* hub = General::Instance();
            if (!hub) continue;
            if (SceneObject* car = hub->activeCarController.get(); car != lastCar) {
                lastCar = car;
                out << seconds(rt) << "car " << carIndex(car) << " is in play at (" << std::fixed
                    << std::setprecision(1) << car->position().x << ", " << car->position().z << ")\n";
            }
            if (GameplayScript::ParkedCounter != parked) {
                parked = GameplayScript::ParkedCounter;
                out << seconds(rt) << "parked: " << parked << " car(s) in bays, " << GameplayScript::Counter
                    << " to go\n";
            }
            if (CarController::healthValue != health) {
                health = CarController::healthValue;
                out << seconds(rt) << "hit! health " << std::setprecision(2) << health << "\n";
            }
            for (const Text* t : rt.findComponents<Text>()) {
                const bool visible = t->isActiveAndEnabled() && !t->text.empty();
                if (visible && shownTexts.insert(t).second && t->object().parent() &&
                    t->object().parent()->name() != "MainControls")
                    out << seconds(rt) << "on screen: \"" << t->text << "\"\n";
                if (!visible) shownTexts.erase(t);
            }
            if (hub->completePanel && hub->completePanel->activeInHierarchy()) {
                out << seconds(rt) << "level complete: " << rt.settings().getInt("TotalCoins")
                    << " coins in total, level 2 unlocked: " << (rt.settings().getInt("LEVEL02") == 1 ? "yes" : "no")
                    << "\n";
                finished = true;
            }
        }
        out << "Demo finished after " << rt.clock().frame() << " frames (" << std::fixed << std::setprecision(1)
            << rt.clock().realTime() << " s of game).\n";
    }
    Log::setEcho(true);
    if (ownFolder && !folder.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    return 0;
}

}  // namespace quendrel::app
