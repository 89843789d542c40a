// What recording and replaying cost: the world hash each recorded frame keeps, a
// gameplay frame with and without its recording, and reading a replay file.
#include <benchmark/benchmark.h>

#include "app/GameSetup.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Log.hpp"
#include "engine/replay/InputTape.hpp"
#include "engine/store/SettingsStore.hpp"

using namespace quendrel;

namespace {

// Level 1 headless, in memory only, a second in.
std::unique_ptr<Runtime> levelOne() {
    Log::setEcho(false);
    app::AppOptions options;
    options.headless = true;
    options.offline = true;
    auto rt = app::makeRuntime(options, app::SoundOutput::Silent);
    rt->settings().setInt("Tutorial", 1);
    rt->settings().setInt("LevelNumber", 1);
    rt->loadScene(1);
    rt->runFrames(60, 1.0 / 60.0);
    return rt;
}

void WorldHashOfLevelOne(benchmark::State& state) {
    auto rt = levelOne();
    PhysicsWorld& world = *rt->system<PhysicsWorld>();
    for (auto _ : state) benchmark::DoNotOptimize(world.stateHash());
}
BENCHMARK(WorldHashOfLevelOne);

void GameplayFrame(benchmark::State& state) {
    const bool recorded = state.range(0) != 0;
    auto rt = levelOne();
    InputTape& tape = InputTape::of(*rt);
    const RecordingStart start = tape.recording() ? RecordingStart{1, 1, 1.f, 0} : RecordingStart{};
    if (!recorded) tape.discard();
    std::size_t frames = 0;
    for (auto _ : state) {
        // A fresh recording now and then, so it never reaches its cap.
        if (recorded && ++frames % 10000 == 0) tape.record(start);
        rt->runFrame(1.0 / 60.0);
    }
    state.SetLabel(recorded ? "recorded" : "not recorded");
}
BENCHMARK(GameplayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void ReadThreeThousandFrames(benchmark::State& state) {
    InputRecording r;
    r.frames.resize(3000, InputFrame{1.0 / 60.0, kGasBit, 0, 0.5f, 0.f, 42});
    const std::string bytes = r.toBytes();
    for (auto _ : state) benchmark::DoNotOptimize(parseRecording(bytes, "bench"));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadThreeThousandFrames)->Unit(benchmark::kMicrosecond);

}  // namespace
