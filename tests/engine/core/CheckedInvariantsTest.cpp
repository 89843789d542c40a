// A broken invariant stops the program at its cause, with a sentence naming
// the file, the line and what broke, instead of running on into a crash
// somewhere else. The engine's own checks are compiled in by debug builds and
// by -DQUENDREL_CHECKS=ON (the sanitizer build).
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/core/Check.hpp"
#include "engine/core/Runtime.hpp"

using namespace quendrel;

namespace {

// Breaks the engine's invariants on purpose and matches the message the program dies with, then
// runs similar steps in the right order to show that the checks let them pass. The death tests do
// their damage in a child process, so the broken state never reaches the test that watches.
// Counter serves as the target of a reference and the owner of a routine, and Reentrant starts a
// frame within a frame.
constexpr double kFrame = 1.0 / 60.0;

struct Counter : Cloneable<Counter> {
    int value = 0;
    // Suspends once per frame, n times. Asking for 10 and running one or two frames leaves it
    // still waiting, which the ownership tests rely on.
    Routine waitFrames(int n) {
        for (int i = 0; i < n; ++i) co_await WaitOneFrame{};
    }
};

// Runs a frame from inside its own per-frame step.
class Reentrant : public Cloneable<Reentrant> {
    void onFrame() override { runtime().runFrame(kFrame); }
};

class CheckedInvariantsTest : public ::testing::Test {
protected:
    // In this style the child starts the test program afresh and runs up to the death statement,
    // instead of carrying on from a bare fork.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(CheckedInvariantsTest, AFailedCheckSaysWhereAndWhatBrokeAndStops) {
    EXPECT_DEATH(check::fail("src/engine/core/Thing.cpp", 42, "alive", "a thing was used after it died"),
                 "^src/engine/core/Thing\\.cpp:42: broken invariant: a thing was used after it died "
                 "\\(alive is false\\)");
}

TEST_F(CheckedInvariantsTest, EachStatedInvariantIsCheckedWhereItBreaks) {
    // The rows rely on checks inside the engine, and without them nothing would stop the program
    // as expected. The test above calls check::fail directly and so needs no such guard.
    if (!QUENDREL_CHECKS_ON) GTEST_SKIP() << "this build compiles the engine's checks out (NDEBUG, no QUENDREL_CHECKS)";
    struct Row {
        const char* what;
        std::function<void()> breakIt;
        const char* says;
    } rows[] = {
        {"a reference reached through after its object was destroyed",
         [] {
             Runtime rt;
             SceneObject& o = rt.createObject("counted");
             Ref<Counter> ref(o.add<Counter>());
             rt.destroy(o);
             rt.runFrame(kFrame);
             ref->value = 1;
         },
         "Ref\\.hpp:[0-9]+: broken invariant: a reference was used after the object it names was destroyed"},
        {"a frame run from inside a frame",
         [] {
             Runtime rt;
             rt.createObject("loop").add<Reentrant>();
             rt.runFrame(kFrame);
             rt.runFrame(kFrame);
         },
         "Runtime\\.cpp:[0-9]+: broken invariant: a frame was run from inside a frame"},
        {"a routine resumed after its owner was destroyed without stopping it",
         [] {
             FrameClock clock;
             RoutineScheduler routines(clock);
             auto owner = std::make_unique<Counter>();
             routines.start(owner->waitFrames(10), owner.get());
             // Frees the owner while its routine still waits. The new frame then makes the routine
             // due, and resumeDue meets the dead owner.
             owner.reset();
             clock.beginFrame(kFrame);
             routines.resumeDue();
         },
         "Routine\\.cpp:[0-9]+: broken invariant: a timed routine was resumed after the component that owns it was "
         "destroyed"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        // Here breakIt runs in the child, and its error output must match the row's pattern.
        EXPECT_DEATH(r.breakIt(), r.says);
    }
}

TEST_F(CheckedInvariantsTest, TheSameStepsKeptInOrderPassTheChecks) {
    Runtime rt;
    SceneObject& o = rt.createObject("counted");
    Ref<Counter> ref(o.add<Counter>());
    ref->value = 1;
    EXPECT_EQ(ref->value, 1);
    rt.runFrames(3, kFrame);
    rt.destroy(o);
    rt.runFrame(kFrame);
    EXPECT_FALSE(ref) << "a destroyed object's reference reads as missing";

    FrameClock clock;
    RoutineScheduler routines(clock);
    auto owner = std::make_unique<Counter>();
    routines.start(owner->waitFrames(10), owner.get());
    clock.beginFrame(kFrame);
    routines.resumeDue();
    // Must come before the reset: afterwards owner.get() is null and would no longer name the
    // routine's owner.
    routines.stopOwnedBy(owner.get());
    owner.reset();
    clock.beginFrame(kFrame);
    routines.resumeDue();
    EXPECT_EQ(routines.activeCount(), 0u);
}

}  // namespace
