// Frame-loop costs: components, timed routines and settings-store access.
#include "engine/core/Runtime.hpp"

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/platform/Log.hpp"
#include "engine/store/SettingsStore.hpp"

using namespace quendrel;

namespace {

// Light work for the frame, after-frame and physics hooks, so a frame over many of these mostly
// measures the cost of the calls.
class Spinner : public Cloneable<Spinner> {
public:
    float angle = 0.f;
    // With a delta of 0.02 s this adds 90 * 0.02 = 1.8 degrees.
    void onFrame() override { angle += 90.f * runtime().clock().deltaTime(); }
    void onAfterFrame() override { object().setLocalEulerDegrees({0.f, angle, 0.f}); }
    // The damping bounds the angle: with 1.8 degrees added and 0.1% taken away per frame, it
    // levels off near 1800 instead of growing for as long as the benchmark runs.
    void onPhysicsStep() override { angle *= 0.999f; }
};

class Waiter : public Cloneable<Waiter> {
public:
    // Has no end of its own, so a routine started from it runs until it is stopped. The count goes
    // up after the wait, so one stopped before its first resume adds nothing.
    Routine everyFrame() {
        for (;;) {
            co_await WaitOneFrame{};
            ++ticks;
        }
    }
    // At 0.02 s a frame, a million seconds is 50 million frames, so the wait stays pending while
    // it is measured.
    Routine longWait() { co_await WaitForGameSeconds{1e6f}; }
    long ticks = 0;
};

void FrameWith1000Components(benchmark::State& state) {
    Runtime rt;
    for (int i = 0; i < 1000; ++i) rt.createObject("spinner").add<Spinner>();
    // One frame outside the timed loop, so work done only on a component's first frame is not
    // measured.
    rt.runFrame(0.02);
    for (auto _ : state) rt.runFrame(0.02);  // one physics step each frame
}
BENCHMARK(FrameWith1000Components);

void Resume10000RoutinesPerFrame(benchmark::State& state) {
    Runtime rt;
    Waiter& w = rt.createObject("waiter").add<Waiter>();
    for (int i = 0; i < 10000; ++i) w.startRoutine(w.everyFrame());
    // Resuming comes first, then the clock moves on so that one-frame waits can fall due for the
    // next pass. Calling these two directly leaves the rest of runFrame out of the figure.
    for (auto _ : state) rt.routines().resumeDue(), rt.clock().beginFrame(0.02);
    benchmark::DoNotOptimize(w.ticks);
}
BENCHMARK(Resume10000RoutinesPerFrame)->Unit(benchmark::kMicrosecond);

void Scan10000WaitingRoutines(benchmark::State& state) {
    Runtime rt;
    Waiter& w = rt.createObject("waiter").add<Waiter>();
    for (int i = 0; i < 10000; ++i) w.startRoutine(w.longWait());
    // The same loop with no wait running out: what remains is the cost of passing over pending
    // routines.
    for (auto _ : state) rt.routines().resumeDue(), rt.clock().beginFrame(0.02);
}
BENCHMARK(Scan10000WaitingRoutines)->Unit(benchmark::kMicrosecond);

void StartAndFinishRoutine(benchmark::State& state) {
    Runtime rt;
    Waiter& w = rt.createObject("waiter").add<Waiter>();
    for (auto _ : state) {
        w.startRoutine(w.everyFrame());
        // Needed in each pass, since everyFrame does not finish by itself and the routines would
        // pile up.
        w.stopAllRoutines();
    }
}
BENCHMARK(StartAndFinishRoutine);

void StoreReadInt(benchmark::State& state) {
    SettingsStore s;
    s.setInt("Controller", 1);
    for (auto _ : state) benchmark::DoNotOptimize(s.getInt("Controller"));
}
BENCHMARK(StoreReadInt);

void StoreWriteInt(benchmark::State& state) {
    SettingsStore s;
    int v = 0;
    // Alternates 2, 1, 2, 1, so each write differs from the value already stored.
    for (auto _ : state) s.setInt("Controller", (++v & 1) + 1);
}
BENCHMARK(StoreWriteInt);

// What a flush costs the frame thread: the snapshot and the hand-off, not the disk.
void StoreFlushOnFrameThread(benchmark::State& state) {
    Log::setEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "quendrel-bench-store";
    std::filesystem::create_directories(dir);
    SettingsStore s(dir / SettingsStore::kFileName);
    for (int i = 2; i <= 10; ++i) s.setInt("LEVEL" + std::string(i < 10 ? "0" : "") + std::to_string(i), 1);
    s.setInt("TotalCoins", 12345);
    s.setString("SOUND", "On");
    int v = 0;
    for (auto _ : state) {
        // A changed value before each flush gives it something new to save.
        s.setInt("Controller", (++v & 1) + 1);
        s.flush();
    }
    // flush only hands the work over, so wait for it before the folder is removed.
    s.flushAndWait();
    std::filesystem::remove_all(dir);
}
BENCHMARK(StoreFlushOnFrameThread)->Unit(benchmark::kMicrosecond);

void StoreDurableFlush(benchmark::State& state) {
    Log::setEcho(false);
    const auto dir = std::filesystem::temp_directory_path() / "quendrel-bench-store2";
    std::filesystem::create_directories(dir);
    SettingsStore s(dir / SettingsStore::kFileName);
    int v = 0;
    for (auto _ : state) {
        s.setInt("Controller", ++v);
        // Waiting inside the loop puts the write itself into the measured time, unlike the
        // benchmark above.
        s.flushAndWait();
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(StoreDurableFlush)->Unit(benchmark::kMicrosecond);

}  // namespace
