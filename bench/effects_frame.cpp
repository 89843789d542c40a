// What the effects cost a drawn frame of level 1 at 1280x720 on High: the
// main thread's CPU time and the draw calls of a frame with no effects, and of
// one full of them (both rings full: a celebration's confetti and sparks in
// the air, smoke, and every skid mark the ring holds lying in view).
//
//   build/bench_effects_frame --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "ThreadClock.hpp"
#include "app/Program.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/view/EffectField.hpp"
#include "game/effects/ParkCelebration.hpp"
#include "render/Renderer.hpp"

namespace {

using namespace quendrel;

using bench::threadSeconds;

struct Game {
    std::unique_ptr<app::Program> program;
    bool ok = false;

    Game() {
        Log::setEcho(false);
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        const auto dir = std::filesystem::temp_directory_path() / "quendrel-bench-effects";
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        SettingsStore(dir / SettingsStore::kFileName).setInt("Tutorial", 1);
        app::AppOptions options;
        options.level = 1;
        options.dataDir = dir.string();
        options.screenshot = (dir / "unused.png").string();
        program = std::make_unique<app::Program>(options);
        std::string error;
        if (!program->start(error)) return;
        program->frame();
        PlatformServices::of(program->runtime()).overlays().press(OverlayKind::SignInPrompt, "cancel");
        for (int i = 0; i < 120; ++i) program->frame();
        ok = true;
    }
};

Game& game() {
    static Game g;
    return g;
}

// Fills both rings: skid marks in a grid of strips around the car, and the
// level's celebration over it again and again, with smoke.
void fill(Runtime& rt) {
    EffectField* field = rt.findComponent<EffectField>();
    ParkCelebration* party = rt.findComponent<ParkCelebration>();
    SceneObject* car = rt.findWithTag("Car1");
    if (!field || !party || !car) return;
    const Vec3 c = car->position();
    for (std::size_t i = 0; i < EffectField::kMaxSkidSegments; ++i) {
        SkidSegment s;
        const float x = c.x - 6.f + 0.4f * static_cast<float>(i % 32), z = c.z - 4.f + 0.15f * static_cast<float>(i / 32);
        s.from = {x, 0.f, z};
        s.to = {x, 0.f, z + 0.15f};
        s.sideFrom = s.sideTo = {0.15f, 0.f, 0.f};
        field->addSkid(s);
    }
    // Two of the level's celebrations and a cloud of smoke: more than the ring holds.
    party->celebrate(car, true);
    party->celebrate(car, true);
    ParticleSpawn puff;
    puff.position = c;
    puff.life = 3.f;
    puff.startSize = 0.5f;
    puff.endSize = 2.f;
    puff.colour = Colour{0.9f, 0.9f, 0.9f, 0.5f};
    for (int i = 0; i < 100; ++i) field->emit(puff);
}

void drawnFrames(benchmark::State& state, bool busy) {
    Game& g = game();
    if (!g.ok) {
        state.SkipWithError("No offscreen GLES context could be made.");
        return;
    }
    Runtime& rt = g.program->runtime();
    if (EffectField* field = rt.findComponent<EffectField>()) field->clear();
    int frame = 0;
    for (auto _ : state) {
        // Refilled out of the timing every half second, so the air stays full.
        if (busy && frame++ % 30 == 0) {
            state.PauseTiming();
            fill(rt);
            g.program->frame();
            state.ResumeTiming();
        }
        const double t0 = threadSeconds();
        g.program->frame();
        state.SetIterationTime(threadSeconds() - t0);
    }
    state.counters["draw_calls"] = g.program->renderer()->lastFrame().drawCalls;
}

void BM_DrawnFrameNoEffects(benchmark::State& state) { drawnFrames(state, false); }
void BM_DrawnFrameFullOfEffects(benchmark::State& state) { drawnFrames(state, true); }
BENCHMARK(BM_DrawnFrameNoEffects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);
BENCHMARK(BM_DrawnFrameFullOfEffects)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(120);

}  // namespace
