// Heap allocations of a drawn frame at 1280x720 under SDL's offscreen driver:
// level 1 played by the autopilot, the game frame and the renderer's frame
// counted apart. QUENDREL_ALLOC_TRACE=1 prints where each measured allocation
// came from.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "app/Program.hpp"
#include "app/Window.hpp"
#include "content/GameAssembly.hpp"
#include "content/Scenes.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/services/Haptics.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "render/Renderer.hpp"
#include "support/AllocationCounter.hpp"

namespace {

using namespace quendrel;

struct DrawnGame {
    std::unique_ptr<app::Window> window;
    std::unique_ptr<Runtime> runtime;
    render::Renderer renderer;
    bool ok = false;

    explicit DrawnGame(int scene = scenes::kGameplay) {
        Log::setEcho(false);
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        SDL_Init(SDL_INIT_EVENTS);
        std::string error;
        app::WindowConfig config;
        config.hidden = true;
        config.vsync = false;
        window = app::Window::open(config, error);
        if (!window || !renderer.init(error)) return;
        runtime = std::make_unique<Runtime>();
        runtime->app().setReachabilityOverride(Reachability::ViaLocalArea);
        content::GameParts parts;  // the program's own assembly, silent
        parts.services.seed = 7;
        content::assembleGame(*runtime, parts);
        runtime->settings().setInt("Tutorial", 1);
        runtime->settings().setInt("LevelNumber", 1);
        runtime->loadScene(scene);
        if (scene == scenes::kGameplay) runtime->createObject("Autopilot").add<ParkingAutopilot>();
        ok = true;
    }
};

// The variable's presence is what counts: an empty value or 0 turns tracing on as well.
bool traceAllocations() { return std::getenv("QUENDREL_ALLOC_TRACE") != nullptr; }

// The measured frames: the game's and the drawing's allocations apart, per frame.
void countFrames(benchmark::State& state, DrawnGame& game) {
    if (traceAllocations()) {
        void* warm[1];
        backtrace(warm, 1);
        alloc_count::tracing = true;
    }
    using alloc_count::Source;
    std::uint64_t inGame = 0, inDrawing = 0, inDriver = 0, frames = 0;
    for (auto _ : state) {
        const alloc_count::Scope whole;
        game.runtime->runFrame(app::Program::kFixedFrame);
        const alloc_count::Counts ran = whole.made();
        game.renderer.draw(*game.runtime, 1280, 720);
        glFinish();
        game.window->swap();
        const alloc_count::Counts made = whole.made();
        inGame += ran.of(Source::Program);
        inDrawing += made.of(Source::Program) - ran.of(Source::Program);
        inDriver += made.of(Source::Driver);
        ++frames;
    }
    alloc_count::tracing = false;
    const double n = static_cast<double>(frames);
    // Counted at malloc on every thread; the GL driver's own apart from the
    // game's and the renderer's.
    state.counters["game_allocs/frame"] = static_cast<double>(inGame) / n;
    state.counters["draw_allocs/frame"] = static_cast<double>(inDrawing) / n;
    state.counters["driver_allocs/frame"] = static_cast<double>(inDriver) / n;
}

void BM_DrawnFrameAllocations(benchmark::State& state) {
    DrawnGame game;
    if (!game.ok) {
        state.SkipWithError("No offscreen GLES context could be made.");
        return;
    }
    for (int i = 0; i < 120; ++i) {
        game.runtime->runFrame(app::Program::kFixedFrame);
        game.renderer.draw(*game.runtime, 1280, 720);
        game.window->swap();
    }
    countFrames(state, game);
}
BENCHMARK(BM_DrawnFrameAllocations)->Unit(benchmark::kMillisecond)->Iterations(300);

// The main menu on a first start with its dialog open (the games services'
// sign-in prompt, modal, left unanswered): menu frames laying the dialog out
// and drawing it every frame.
void BM_DrawnMenuWithDialogAllocations(benchmark::State& state) {
    DrawnGame game(scenes::kMenu);
    if (!game.ok) {
        state.SkipWithError("No offscreen GLES context could be made.");
        return;
    }
    auto& overlays = game.runtime->system<PlatformServices>()->overlays();
    const auto drawnFrame = [&] {
        game.runtime->runFrame(app::Program::kFixedFrame);
        game.renderer.draw(*game.runtime, 1280, 720);
        game.window->swap();
    };
    for (int i = 0; i < 600 && !overlays.anyModal(); ++i) drawnFrame();
    for (int i = 0; i < 120; ++i) drawnFrame();
    if (!overlays.anyModal()) {
        state.SkipWithError("The menu opened no dialog.");
        return;
    }
    countFrames(state, game);
    state.counters["dialog_open"] = overlays.anyModal() ? 1.0 : 0.0;
}
BENCHMARK(BM_DrawnMenuWithDialogAllocations)->Unit(benchmark::kMillisecond)->Iterations(300);

}  // namespace
