// A headless gameplay frame: levels 1 and 6 played by the autopilot with fingers
// on the on-screen controls (or by keys that rock the car, without it), 1/60 s a
// frame, the whole game and its services running.
// Measured in the same run, frame by frame, in the frame thread's CPU time:
//   frame_us     a whole frame, less the clock reads the bench itself makes
//                inside it (three around each physics step)
//   physics_us   what the physics world's steps of that frame cost, less the
//                clock's own share of each step's interval
//   frame/phys   frame_us over physics_us: the game's frame against the
//                physics it runs, both without the bench's clock
//   raw_ratio    the same without either correction
//   clock_us     what one read of the clock costs, measured beside each step
//   allocs/frame heap allocations per frame after the warm-up, counted at
//                malloc on every thread (the game, Bullet, the C library)
//   alloc_frames frames that allocated at all
//   other_thread_allocs  those of them made on threads other than the frame's
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// to read medians. QUENDREL_ALLOC_TRACE=1 prints where each measured
// allocation came from.
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>

#include "app/Program.hpp"
#include "content/Scenes.hpp"
#include "engine/audio/AudioSystem.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/services/Haptics.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/assists/AssistChoices.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/hud/General.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "support/AllocationCounter.hpp"

using namespace quendrel;

namespace {

// The frame thread's own CPU time: on a shared machine, time spent waiting for
// a core would otherwise count against whichever side it fell in.
struct Clock {
    using duration = std::chrono::nanoseconds;
    using time_point = std::chrono::time_point<Clock, duration>;
    static time_point now() {
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return time_point(duration(static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec));
    }
};

// The real physics world, timing its own steps. A read of this clock is a
// system call of about a microsecond, as much as a tenth of a step: each step
// is timed beside an empty interval of two reads in a row, which is what the
// clock adds to any interval (the end of one read and the start of the next)
// and what one read costs. Both sides are then taken without it.
class TimedPhysicsWorld : public PhysicsWorld {
public:
    static constexpr int kReadsPerStep = 3;
    void physicsStep(float dt) override {
        const auto t0 = Clock::now();
        const auto t1 = Clock::now();
        PhysicsWorld::physicsStep(dt);
        const auto t2 = Clock::now();
        spent += t2 - t1;
        clock += t1 - t0;
        ++steps;
    }
    Clock::duration spent{};
    Clock::duration clock{};  // one read's cost, summed over the steps
    long steps = 0;
};

struct HeadlessGame {
    std::filesystem::path folder;
    std::unique_ptr<Runtime> runtime;
    TimedPhysicsWorld* physics = nullptr;
    LocalPlatformServices* services = nullptr;

    bool autopilot = true;
    int frames = 0;

    HeadlessGame(int level, bool assists, bool autopilot) : autopilot(autopilot) {
        Log::setEcho(false);
        // As the program runs a release build: no debug lines unless asked for.
        Log::setDebugLines(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "quendrel-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) folder = pattern;
        runtime = std::make_unique<Runtime>(RuntimeOptions{folder});
        runtime->app().setReachabilityOverride(Reachability::ViaLocalArea);
        // The same systems as the game's, in the same order.
        physics = &runtime->addSystem(std::make_unique<TimedPhysicsWorld>());
        Input::of(*runtime);
        runtime->addSystem(AudioSystem::silent(*runtime));
        Haptics::of(*runtime);
        ServiceSettings s;
        s.seed = 7;
        services = &LocalPlatformServices::install(*runtime, s);
        content::registerScenes(*runtime);
        runtime->settings().setInt("Tutorial", 1);
        runtime->settings().setInt("LevelNumber", level);
        if (!assists) {
            storeGuideLines(runtime->settings(), false);
            storeSensors(runtime->settings(), false);
        }
        runtime->loadScene(scenes::kGameplay);
        if (autopilot) runtime->createObject("Autopilot").add<ParkingAutopilot>();
    }
    ~HeadlessGame() {
        runtime.reset();
        std::error_code ignored;
        if (!folder.empty()) std::filesystem::remove_all(folder, ignored);
    }
    void frame() {
        // A player's answers to the services, as the demo gives them.
        services->overlays().press(OverlayKind::SignInPrompt, "cancel");
        services->overlays().press(OverlayKind::PlacementVideo, "skip");
        services->overlays().press(OverlayKind::RewardedVideo, "skip");
        services->overlays().press(OverlayKind::Interstitial, "close");
        if (!autopilot) rockBackAndForth();
        runtime->runFrame(app::Program::kFixedFrame);
        ++frames;
    }
    void rockBackAndForth();
};

// Without the autopilot, a player on the keys drives forward 1.5 s, rolls 1 s,
// backs up 1.5 s and rolls 1 s, over and over: the game's own frame without
// the stand-in player's work.
void HeadlessGame::rockBackAndForth() {
    Input& input = Input::of(*runtime);
    const int t = frames % 300;
    if (t == 0) input.keyDown(Key::UpArrow);
    if (t == 90) input.keyUp(Key::UpArrow);
    if (t == 150) input.keyDown(Key::DownArrow);
    if (t == 240) input.keyUp(Key::DownArrow);
}

bool traceAllocations() {
    static const bool on = std::getenv("QUENDREL_ALLOC_TRACE") != nullptr;
    return on;
}

// Frames 1..kWarmUp settle the scene (first-frame hooks, pools, buffers); the
// measured ones are the first car's drive and the hand-over to the second.
constexpr int kWarmUp = 120;
constexpr int kMeasured = 1800;

void BM_HeadlessGameplayFrame(benchmark::State& state) {
    HeadlessGame game(static_cast<int>(state.range(0)), state.range(1) != 0, state.range(2) != 0);
    for (int i = 0; i < kWarmUp; ++i) game.frame();
    // What the bench and the level's start stored is written now, not by the
    // store's timed save in the middle of the measured frames.
    game.runtime->settings().flushAndWait();
    const auto physics0 = game.physics->spent;
    const auto clock0 = game.physics->clock;
    const long steps0 = game.physics->steps;
    std::uint64_t allocations = 0, allocatingFrames = 0, frames = 0;
    if (traceAllocations()) {
        void* warm[1];
        backtrace(warm, 1);  // loads the unwinder before the measured frames
        alloc_count::tracingEveryThread = true;
    }
    const auto t0 = Clock::now();
    std::uint64_t onOtherThreads = 0;
    for (auto _ : state) {
        const alloc_count::Scope scope;
        game.frame();
        const alloc_count::Counts made = scope.made();
        ++frames;
        allocations += made.all();
        onOtherThreads += made.all() - made.onThisThread(alloc_count::Source::Program) -
                          made.onThisThread(alloc_count::Source::Driver);
        if (made.all()) ++allocatingFrames;
    }
    alloc_count::tracingEveryThread = false;
    auto micros = [](Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); };
    const double wall = micros(Clock::now() - t0);
    const double physics = micros(game.physics->spent - physics0);
    const double reads = micros(game.physics->clock - clock0);  // one read per step
    const long steps = game.physics->steps - steps0;
    const double frame = wall - TimedPhysicsWorld::kReadsPerStep * reads;
    const double stepsOnly = physics - reads;
    const double n = static_cast<double>(frames);
    state.counters["frame_us"] = frame / n;
    state.counters["physics_us"] = stepsOnly / n;
    state.counters["frame/phys"] = stepsOnly > 0 ? frame / stepsOnly : 0.0;
    state.counters["raw_ratio"] = physics > 0 ? wall / physics : 0.0;
    state.counters["clock_us"] = steps > 0 ? reads / static_cast<double>(steps) : 0.0;
    state.counters["steps/frame"] = static_cast<double>(steps) / n;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["alloc_frames"] = static_cast<double>(allocatingFrames);
    state.counters["other_thread_allocs"] = static_cast<double>(onOtherThreads);
    state.counters["every_malloc"] = alloc_count::kEveryMalloc ? 1.0 : 0.0;
}
// 1: as a new player finds it, guide lines and parking sensors on (the
// sensors' rays after each physics step, the lines' frame every frame and
// their pieces whenever the steer or the pedal changes); 0: both switched off.
// Levels 1 (the sequencer's open lot) and 6 (crossing traffic); autopilot 0:
// the keys rock the car back and forth instead.
BENCHMARK(BM_HeadlessGameplayFrame)
    ->ArgNames({"level", "assists", "autopilot"})
    ->ArgsProduct({{1, 6}, {1, 0}, {1, 0}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(kMeasured);

}  // namespace

namespace {

// A whole level played by the autopilot after the warm-up: every car driven
// into its bay, the hand-overs between them, the complete panel and the save
// that follows it. One iteration is the whole level; the counters are per
// frame, split into the frame thread's own allocations and every other
// thread's (the settings writer's). The argument is the level: 1 the
// sequencer's bars, 2 three marker pairs, 3 bay detectors, 4 four marker pairs.
constexpr int kWholeLevelWarmUp = 120;
// Frames after the complete panel shows: the panel's own animations and at
// least one timed save of the store.
constexpr int kAfterComplete = 240;
constexpr int kWholeLevelLimit = 60 * 60 * 4;

void BM_HeadlessWholeLevel(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    std::uint64_t frames = 0, allocations = 0, onFrameThread = 0, allocatingFrames = 0;
    bool complete = false;
    for (auto _ : state) {
        HeadlessGame game(level, true, true);
        for (int i = 0; i < kWholeLevelWarmUp; ++i) game.frame();
        General* hub = game.runtime->findComponent<General>();
        if (traceAllocations()) {
            void* warm[1];
            backtrace(warm, 1);
            alloc_count::tracing = true;
        }
        int after = -1;
        for (int i = 0; i < kWholeLevelLimit && after < kAfterComplete; ++i) {
            const alloc_count::Scope scope;
            game.frame();
            const alloc_count::Counts counted = scope.made();
            const std::uint64_t made = counted.all();
            allocations += made;
            onFrameThread += counted.onThisThread(alloc_count::Source::Program) +
                             counted.onThisThread(alloc_count::Source::Driver);
            if (made) ++allocatingFrames;
            ++frames;
            if (after >= 0) {
                ++after;
            } else if (hub && hub->completePanel && hub->completePanel->activeInHierarchy()) {
                complete = true;
                after = 0;
            }
        }
        alloc_count::tracing = false;
    }
    if (!complete) state.SkipWithError("The autopilot did not complete the level.");
    const double n = static_cast<double>(frames);
    state.counters["frames"] = n;
    state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
    state.counters["frame_thread_allocs"] = static_cast<double>(onFrameThread);
    state.counters["other_thread_allocs"] = static_cast<double>(allocations - onFrameThread);
    state.counters["alloc_frames"] = static_cast<double>(allocatingFrames);
}
BENCHMARK(BM_HeadlessWholeLevel)->ArgName("level")->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
