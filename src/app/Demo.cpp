// The headless demo: level 1 played by the autopilot through the on-screen
// controls, with no window and no sound, telling what happens as it goes.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iomanip>
#include <set>
#include <sstream>

#include "app/Autoplay.hpp"
#include "app/GameSetup.hpp"
#include "app/Program.hpp"
#include "app/QuitSignals.hpp"
#include "content/LevelNotice.hpp"
#include "content/Scenes.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/hud/General.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel::app {
namespace {

std::string seconds(const Runtime& rt) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(1) << "t=" << rt.clock().realTime() << "s  ";
    return s.str();
}

int carIndex(Runtime& rt, SceneObject* car) {
    GameManager* cars = GameManager::Instance(rt);
    for (std::size_t i = 0; cars && i < cars->playerCar.size(); ++i)
        if (cars->playerCar[i].get() == car) return static_cast<int>(i);
    return -1;
}

int carCount(Runtime& rt) {
    GameManager* cars = GameManager::Instance(rt);
    return cars ? static_cast<int>(cars->playerCar.size()) : 0;
}

// Cars parked so far: the bay detectors count them; a multi-car driver leaves
// each parked car frozen where it stands.
int parkedCars(Runtime& rt) {
    int frozen = 0;
    if (GameManager* cars = GameManager::Instance(rt))
        for (const Ref<SceneObject>& car : cars->playerCar)
            if (const RigidBody* body = car ? car->get<RigidBody>() : nullptr;
                body && body->constraints() == RigidBody::FreezeAll)
                ++frozen;
    return std::max(frozen, GameplayScript::ParkedCounter(rt));
}

// A folder of its own, so the demo never touches the player's progress.
std::filesystem::path demoFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "quendrel-demo-XXXXXX").string();
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}

// The log lines of errors written since the last call (save failures, a
// misconfigured scene): the demo keeps the log quiet and tells them itself.
class ErrorLines {
public:
    std::vector<std::string> fresh() {
        std::vector<std::string> lines;
        const std::vector<LogLine> history = Log::history();
        std::size_t errors = 0;
        for (const LogLine& line : history)
            if (line.level == LogLevel::Error && ++errors > seen_) lines.push_back(line.text);
        // The history is bounded: when old lines fall out, count from what is left.
        seen_ = errors;
        return lines;
    }

private:
    std::size_t seen_ = 0;
};

std::vector<int> unlockedLevels(SettingsStore& store) {
    std::vector<int> levels;
    for (int n = 2; n <= 10; ++n)
        if (store.getInt(keys::unlockKey(n)) == 1) levels.push_back(n);
    return levels;
}

}  // namespace

void startAutoplay(Runtime& rt, int level) {
    rt.settings().setInt("Tutorial", 1);
    rt.settings().setInt("LevelNumber", level > 0 ? level : 1);
    rt.loadScene(scenes::kGameplay);
    rt.createObject("Autopilot").add<ParkingAutopilot>();
}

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
    ErrorLines errors;
    errors.fresh();  // what earlier runs in this process logged is not this demo's
    const QuitSignals quitSignals;  // a closed terminal ends the demo with its final save
    {
        auto runtime = makeRuntime(options, SoundOutput::Silent);
        Runtime& rt = *runtime;
        const int level = options.level > 0 ? options.level : 1;
        const std::vector<int> unlockedBefore = unlockedLevels(rt.settings());
        const int coinsBefore = rt.settings().getInt(keys::TotalCoins);
        startAutoplay(rt, level);

        out << "Quendrel headless demo: level " << rt.settings().getInt("LevelNumber")
            << ", driven by the autopilot with fingers on the on-screen pedals and arrows.\n";
        std::set<const Text*> shownTexts;
        std::vector<Text*> texts;  // kept: reading the screen each frame allocates nothing once grown
        SceneObject* lastCar = nullptr;
        int parked = 0;
        float health = 1.f;
        bool finished = false;
        for (int f = 1; f <= limit && !rt.quitRequested() && !QuitSignals::requested() && !finished; ++f) {
            answerServicePrompts(rt);
            rt.runFrame(Program::kFixedFrame);
            for (const std::string& line : errors.fresh()) out << seconds(rt) << "error: " << line << "\n";
            if (const auto notice = content::shownLevelNotice(rt)) {
                out << seconds(rt) << "on screen: \"" << *notice << "\"\n"
                    << "The demo cannot play level " << level << ": its level file must be fixed first.\n";
                exitCode = 2;
                break;
            }

            General* hub = General::Instance(rt);
            if (!hub) continue;
            if (SceneObject* car = hub->activeCarController.get(); car != lastCar) {
                lastCar = car;
                out << seconds(rt) << "car " << carIndex(rt, car) << " is in play at (" << std::fixed
                    << std::setprecision(1) << car->position().x << ", " << car->position().z << ")\n";
            }
            if (const int now = parkedCars(rt); now != parked) {
                parked = now;
                out << seconds(rt) << "parked: " << parked << " car(s) in bays, " << carCount(rt) - parked
                    << " to go\n";
            }
            if (CarController::healthValue(rt) != health) {
                health = CarController::healthValue(rt);
                out << seconds(rt) << "hit! health " << std::setprecision(2) << health << "\n";
            }
            rt.collectComponents(texts);
            for (const Text* t : texts) {
                const bool visible = t->isActiveAndEnabled() && !t->text.empty();
                if (visible && shownTexts.insert(t).second && t->object().parent() &&
                    t->object().parent()->name() != "MainControls")
                    out << seconds(rt) << "on screen: \"" << t->text << "\"\n";
                if (!visible) shownTexts.erase(t);
            }
            if (hub->completePanel && hub->completePanel->activeInHierarchy()) {
                SettingsStore& store = rt.settings();
                const int coins = store.getInt(keys::TotalCoins);
                out << seconds(rt) << "level complete: " << coins << " coins in total, ";
                if (level < 10)
                    out << "level " << level + 1 << " unlocked: "
                        << (store.getInt(keys::unlockKey(level + 1)) == 1 ? "yes" : "no");
                else
                    out << "the last level, nothing left to unlock";
                out << ", " << coins - coinsBefore << " coins earned";
                const std::vector<int> unlocked = unlockedLevels(store);
                if (unlocked != unlockedBefore) {
                    out << ", newly unlocked:";
                    for (int n : unlocked)
                        if (std::find(unlockedBefore.begin(), unlockedBefore.end(), n) == unlockedBefore.end())
                            out << " level " << n;
                }
                out << "\n";
                finished = true;
            }
        }
        for (const std::string& line : errors.fresh()) out << seconds(rt) << "error: " << line << "\n";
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
