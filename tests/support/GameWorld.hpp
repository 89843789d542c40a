#pragma once
// A headless game for tests: the real runtime put together as the program's
// (content/GameAssembly.hpp), with silent sound, scripted input and the local
// services, and the gameplay scene of a level, played at the program's own
// 1/60 s per frame (the fixed 0.02 s physics steps fall between frames as they
// do in the program: none in some frames).
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include "content/GameAssembly.hpp"
#include "content/GameplayScene.hpp"
#include "content/Scenes.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/services/Haptics.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/hud/General.hpp"
#include "game/parking/ParkingManager.hpp"
#include "game/vehicle/CarController.hpp"
#include "support/TempDir.hpp"

class GameWorld {
public:
    explicit GameWorld(quendrel::ServiceSettings services = quickServices(),
                       quendrel::content::SoundOutput sound = quendrel::content::SoundOutput::Silent)
        : services_(services), sound_(sound) {
        start();
    }

    // Ends this run of the program (its settings saved, as at quit) and starts a
    // new one on the same data folder.
    void restart() {
        runtime->settings().flushAndWait();
        runtime.reset();
        start();
    }

    static quendrel::ServiceSettings quickServices() {
        quendrel::ServiceSettings s;
        s.delayScale = 0.f;
        s.seed = 7;
        return s;
    }

    // Loads the gameplay scene with the stored level n; edit changes the layout first.
    // Unless firstStart, the tutorial counts as read and the level opens on driving.
    void loadLevel(int n, std::function<void(quendrel::content::LevelLayout&)> edit = {}, bool firstStart = false) {
        using namespace quendrel;
        store().setInt("LevelNumber", n);
        store().setInt("Tutorial", firstStart ? 0 : 1);
        editLevels(std::move(edit));
        runtime->loadScene(quendrel::scenes::kGameplay);
    }

    // From now on the gameplay scene is built with edit applied to every level's layout.
    void editLevels(std::function<void(quendrel::content::LevelLayout&)> edit) {
        using namespace quendrel;
        auto files = content::levelFiles();
        runtime->scenes().add(scenes::kGameplay, "gameplay", [files, edit](SceneBuild& build) {
            content::buildGameplayScene(build, [&](int level, std::string& error) {
                auto layout = files(level, error);
                if (layout && edit) edit(*layout);
                return layout;
            });
        });
    }

    // The level's cars parked by bay detectors, whatever driver its file names:
    // for tests of the bay detectors and of what follows a park.
    static void byBayDetectors(quendrel::content::LevelLayout& layout) {
        layout.driver = quendrel::content::LevelDriver::Bays;
    }
    // Each car starts in its own bay, lined up, parked by bay detectors: the level
    // parks itself car after car.
    static void carsInTheirBays(quendrel::content::LevelLayout& layout) {
        byBayDetectors(layout);
        for (std::size_t k = 0; k < layout.cars.size(); ++k) {
            layout.cars[k].start = layout.bays[k].pose;
            layout.cars[k].route.clear();
        }
    }

    static constexpr double kFrame = quendrel::FrameClock::kProgramFrame;
    // The frame time of frames(), duringFrame() and framesUntil(). A test about
    // what happens in each physics step sets the fixed step here, so that every
    // frame holds exactly one.
    double frameTime = kFrame;
    // Frames at frameTime, or at `seconds` each.
    void frames(int n = 1) { runtime->runFrames(n, frameTime); }
    void frames(int n, double seconds) { runtime->runFrames(n, seconds); }
    // Frames that cover `seconds` of game time at the program's frame time.
    static int framesFor(double seconds) { return static_cast<int>(std::ceil(seconds / kFrame - 1e-6)); }
    // Plays on for `seconds` of game time at frameTime.
    void play(double seconds) { frames(static_cast<int>(std::ceil(seconds / frameTime - 1e-6))); }

    // Runs fn inside the next frame, where button handlers run: a scene load it
    // asks for then takes effect at the end of that frame.
    void duringFrame(std::function<void()> fn) {
        struct Once : quendrel::Cloneable<Once> {
            std::function<void()> fn;
            void onFrame() override {
                if (fn) std::exchange(fn, nullptr)();
                runtime().destroy(object());
            }
        };
        runtime->createObject("test action").add<Once>().fn = std::move(fn);
        frames(1);
    }
    // Answers the games services' sign-in prompt of the first start.
    void signIn() {
        frames(2);
        services().overlays().press(quendrel::OverlayKind::SignInPrompt, "sign_in");
        framesUntil([&] { return services().gamesServices().isAuthenticated(); }, 200);
    }
    // Runs frames until done() holds or the limit passes; returns the frames run.
    int framesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            frames();
        }
        return limit;
    }

    quendrel::SettingsStore& store() { return runtime->settings(); }
    quendrel::Input& input() { return quendrel::Input::of(*runtime); }
    quendrel::LocalPlatformServices& services() { return quendrel::LocalPlatformServices::of(*runtime); }
    quendrel::General& hub() { return *quendrel::General::Instance(*runtime); }
    quendrel::SceneObject* car(int k) { return quendrel::entry(quendrel::GameManager::Instance(*runtime)->playerCar, k); }
    quendrel::CarController& controller(int k) { return *car(k)->get<quendrel::CarController>(); }
    // Car k's bay detector: a level run by a multi-car driver has none, which
    // is a fault of the test that asks.
    quendrel::ParkingManager& parking(int k) {
        quendrel::ParkingManager* p = car(k)->get<quendrel::ParkingManager>();
        if (!p) throw std::logic_error("car " + std::to_string(k) + " has no bay detector: its level is not run by bays");
        return *p;
    }
    quendrel::SceneObject* bay(int i) {
        quendrel::SceneObject* group = quendrel::GameplayScript::Instance(*runtime)->layoutGroup(level());
        return group ? group->findChild("Bay" + std::to_string(i)) : nullptr;
    }
    quendrel::BoxCollider* bayVolume(int i) {
        quendrel::SceneObject* b = bay(i);
        quendrel::SceneObject* v = b ? b->findChild("Volume") : nullptr;
        return v ? v->get<quendrel::BoxCollider>() : nullptr;
    }
    int level() { return store().getInt("LevelNumber"); }
    static bool shown(const quendrel::Ref<quendrel::SceneObject>& o) { return o && o->activeInHierarchy(); }

    TempDir dir;
    std::unique_ptr<quendrel::Runtime> runtime;

private:
    void start() {
        using namespace quendrel;
        const ServiceSettings services = services_;
        runtime = std::make_unique<Runtime>(RuntimeOptions{dir.path()});
        // Online, whatever this machine's network is; tests go offline on purpose.
        runtime->app().setReachabilityOverride(Reachability::ViaLocalArea);
        content::GameParts parts;
        parts.services = services;
        parts.sound = sound_;
        content::assembleGame(*runtime, parts);
    }

    quendrel::ServiceSettings services_;
    quendrel::content::SoundOutput sound_;
};
