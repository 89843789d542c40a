// One frame of drawing at 1280x720 under SDL's offscreen driver: the real
// level 1 when the gameplay scene has meshes, else the showcase parking lot.
//   BM_RenderFrame   collect + GL submission + glFinish (llvmpipe draws on the CPU)
//   BM_CollectScene  the CPU side only: gathering meshes and UI into batches
// Counters: draw_calls and visuals per frame. Run with
//   --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// to read medians.
#include <GLES3/gl3.h>
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "../tests/render/ShowcaseScene.hpp"
#include "app/Window.hpp"
#include "content/Scenes.hpp"
#include "engine/platform/Log.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/BuildIndex.hpp"
#include "render/Renderer.hpp"

namespace {

using namespace quendrel;

struct Bench {
    std::unique_ptr<app::Window> window;
    std::unique_ptr<Runtime> runtime;
    render::Renderer renderer;
    bool ok = false;

    Bench() {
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
        content::registerScenes(*runtime);
        runtime->settings().setInt("LevelNumber", 1);
        runtime->loadScene(scenes::kGameplay);
        if (runtime->findComponents<MeshVisual>().empty()) {
            runtime->scenes().add(7, "showcase", [](SceneBuild& b) { showcase::build(b.runtime()); });
            runtime->loadScene(7);
        }
        runtime->runFrames(10, 1.0 / 60.0);
        ok = true;
    }
};

Bench& bench() {
    static Bench b;
    return b;
}

void BM_RenderFrame(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok) {
        state.SkipWithError("No offscreen GLES context could be made.");
        return;
    }
    for (auto _ : state) {
        b.runtime->runFrame(1.0 / 60.0);
        b.renderer.draw(*b.runtime, 1280, 720);
        glFinish();
        b.window->swap();
    }
    state.counters["draw_calls"] = b.renderer.lastFrame().drawCalls;
    state.counters["visuals"] = b.renderer.lastFrame().visuals;
    state.counters["scene_vertices"] = static_cast<double>(b.renderer.lastFrame().sceneVertices);
}
BENCHMARK(BM_RenderFrame)->Unit(benchmark::kMillisecond)->Iterations(300);

void BM_CollectScene(benchmark::State& state) {
    Bench& b = bench();
    if (!b.ok) {
        state.SkipWithError("No offscreen GLES context could be made.");
        return;
    }
    render::SceneCollector scene;
    render::UiCollector ui;
    render::SceneDrawList sceneList;
    render::UiDrawList uiList;
    for (auto _ : state) {
        scene.collect(*b.runtime, {1280.f, 720.f}, sceneList);
        ui.collect(*b.runtime, {1280.f, 720.f}, nullptr, uiList);
        benchmark::DoNotOptimize(sceneList.instances.data());
    }
    state.counters["visuals"] = sceneList.visualCount;
}
BENCHMARK(BM_CollectScene)->Unit(benchmark::kMicrosecond);

}  // namespace
