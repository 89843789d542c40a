// Timed routines: waits of game seconds, real seconds and one frame, their order,
// and how they end with their owner.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"

using namespace quendrel;

namespace {

std::vector<std::string> journal;

class Owner : public Cloneable<Owner> {
public:
    Routine waitGame(std::string name, float seconds) {
        journal.push_back(name + ".start");
        co_await WaitForGameSeconds{seconds};
        journal.push_back(name + ".done@" + std::to_string(runtime().clock().frame()));
    }
    Routine waitReal(std::string name, float seconds) {
        co_await WaitForRealSeconds{seconds};
        journal.push_back(name + ".done@" + std::to_string(runtime().clock().frame()));
    }
    Routine frames(std::string name, int n) {
        for (int i = 0; i < n; ++i) {
            co_await WaitOneFrame{};
            journal.push_back(name + "@" + std::to_string(runtime().clock().frame()));
        }
    }
    // Chained: each step waits once, acts and starts the next.
    Routine chainA() {
        co_await WaitForGameSeconds{0.5f};
        journal.push_back("A@" + std::to_string(runtime().clock().frame()));
        startRoutine(chainB());
    }
    Routine chainB() {
        co_await WaitForRealSeconds{1.5f};
        journal.push_back("B@" + std::to_string(runtime().clock().frame()));
    }
    Routine stopsItself() {
        co_await WaitOneFrame{};
        journal.push_back("self.before");
        stopAllRoutines();
        journal.push_back("self.after");  // the step in progress finishes
        co_await WaitOneFrame{};
        journal.push_back("self.never");
    }
    // Holds `Bytes` bytes of its own across waits, filled with its seed, and
    // reports whether they were still intact at the end.
    template <std::size_t Bytes>
    Routine holds(unsigned char seed, int waits, int& intact) {
        std::array<unsigned char, Bytes> mine;
        mine.fill(seed);
        for (int i = 0; i < waits; ++i) co_await WaitOneFrame{};
        bool same = true;
        for (unsigned char b : mine) same = same && b == seed;
        if (same) ++intact;
    }
    Routine throws() {
        co_await WaitOneFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    Runtime rt;
    Owner& owner = rt.createObject("owner").add<Owner>();
};

TEST_F(RoutineTest, AWaitBeginsInItsFrameAndEndsOnTheFirstFrameAtOrPastItsTime) {
    rt.runFrame(0.1);  // frame 1
    owner.startRoutine(owner.waitGame("g", 0.3f));
    owner.startRoutine(owner.waitGame("zero", 0.f));
    EXPECT_EQ(journal, (std::vector<std::string>{"g.start", "zero.start"})) << "runs at once up to its wait";
    rt.runFrames(3, 0.1);  // frames 2..4
    EXPECT_EQ(journal, (std::vector<std::string>{"g.start", "zero.start", "zero.done@2", "g.done@4"}));
}

TEST_F(RoutineTest, GameSecondsStandStillWhilePausedAndRealSecondsRunOn) {
    owner.startRoutine(owner.waitGame("g", 1.f));
    owner.startRoutine(owner.waitReal("r", 1.f));
    rt.clock().setTimeScale(0.f);
    rt.runFrames(60, 0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"g.start", "r.done@50"}));
    rt.clock().setTimeScale(1.f);
    rt.runFrames(50, 0.02);
    EXPECT_EQ(journal.back(), "g.done@110");
}

TEST_F(RoutineTest, ChainedWaitsAddUp) {
    owner.startRoutine(owner.chainA());
    rt.runFrames(120, 0.02);
    // 0.5 s game = 25 frames, then 1.5 s real = 75 more.
    EXPECT_EQ(journal, (std::vector<std::string>{"A@25", "B@100"}));
}

TEST_F(RoutineTest, RoutinesResumeOncePerFrameInStartOrder) {
    owner.startRoutine(owner.frames("x", 2));
    owner.startRoutine(owner.frames("y", 2));
    rt.runFrames(3, 0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"x@1", "y@1", "x@2", "y@2"}));
}

TEST_F(RoutineTest, DisabledOwnerKeepsRunningDeactivatedOrDestroyedOwnerStops) {
    owner.startRoutine(owner.frames("x", 5));
    owner.setEnabled(false);
    rt.runFrames(2, 0.02);
    EXPECT_EQ(journal.size(), 2u) << "routines run on while their component is disabled";
    owner.object().setActive(false);
    owner.object().setActive(true);
    rt.runFrames(2, 0.02);
    EXPECT_EQ(journal.size(), 2u) << "deactivating the object ends them";
    EXPECT_EQ(rt.routines().activeCount(), 0u);

    owner.startRoutine(owner.frames("z", 5));
    rt.destroy(owner.object());
    rt.runFrames(3, 0.02);
    EXPECT_EQ(journal.back(), "z@5") << "resumed in the frame of the destroy, then gone";
    EXPECT_EQ(rt.routines().activeCount(), 0u);
}

TEST_F(RoutineTest, AnInactiveOwnerStartsNothing) {
    owner.object().setActive(false);
    owner.startRoutine(owner.frames("x", 1));
    rt.runFrames(2, 0.02);
    EXPECT_TRUE(journal.empty());
}

TEST_F(RoutineTest, StoppingFromInsideFinishesTheStepAndAFailingRoutineEndsQuietly) {
    owner.startRoutine(owner.stopsItself());
    Owner& other = rt.createObject("other").add<Owner>();
    other.startRoutine(other.throws());
    rt.runFrames(3, 0.02);
    EXPECT_EQ(journal, (std::vector<std::string>{"self.before", "self.after"}));
    EXPECT_EQ(rt.routines().activeCount(), 0u);
    EXPECT_TRUE(Log::contains("A timed routine stopped with an error: boom"));
}

TEST_F(RoutineTest, AWaitStartedInAPhysicsStepCountsFromThatStep) {
    class Stepper : public Cloneable<Stepper> {
    public:
        int steps = 0;
        void onPhysicsStep() override {
            if (++steps == 2) startRoutine(later());
        }
        Routine later() {
            co_await WaitForGameSeconds{0.04f};
            journal.push_back("later@" + std::to_string(runtime().clock().frame()));
        }
    };
    rt.createObject("s").add<Stepper>();
    // A frame of 0.1 s runs steps at 0.02 .. 0.1; the wait starts at 0.04 and its time
    // has come by the frame's end, but a wait is first checked in the next frame.
    rt.runFrame(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{}));
    rt.runFrame(0.1);
    EXPECT_EQ(journal, (std::vector<std::string>{"later@2"}));
}

}  // namespace

namespace {

// Frames of every size class, started and ended at different times so freed
// frames are handed out again while others still run: no two live routines
// may share storage.
TEST_F(RoutineTest, LiveRoutinesOfEverySizeKeepTheirOwnStorage) {
    int intact = 0, started = 0;
    for (int round = 0; round < 6; ++round) {
        for (int k = 0; k < 8; ++k) {
            const auto seed = static_cast<unsigned char>(round * 16 + k + 1);
            const int waits = 1 + (k * 7 + round) % 5;
            owner.startRoutine(owner.holds<24>(seed, waits, intact));
            owner.startRoutine(owner.holds<200>(seed, waits + 1, intact));
            owner.startRoutine(owner.holds<1500>(seed, waits + 2, intact));
            owner.startRoutine(owner.holds<4000>(seed, waits, intact));  // bigger than any pooled frame
            started += 4;
        }
        rt.runFrames(2, 0.02);
    }
    rt.runFrames(10, 0.02);
    EXPECT_EQ(intact, started);
    EXPECT_EQ(rt.routines().activeCount(), 0u);
}

// A routine made on one thread may end on another, after the first is gone.
TEST_F(RoutineTest, ARoutineMadeOnAThreadThatHasEndedStillRunsAndEnds) {
    int intact = 0;
    std::vector<Routine> made;
    std::thread maker([&] {
        for (int i = 0; i < 20; ++i) made.push_back(owner.holds<300>(static_cast<unsigned char>(i + 1), 2, intact));
    });
    maker.join();
    for (Routine& r : made) owner.startRoutine(std::move(r));
    rt.runFrames(3, 0.02);
    EXPECT_EQ(intact, 20);
    for (int i = 0; i < 20; ++i) owner.startRoutine(owner.holds<300>(static_cast<unsigned char>(i + 100), 1, intact));
    rt.runFrames(2, 0.02);
    EXPECT_EQ(intact, 40);
}

}  // namespace
