// Timed routines: waits of game seconds, real seconds and one frame, their order,
// and how they end with their owner.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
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

namespace {

// One routine's plan: the waits it makes, one after another.
struct PlannedWait {
    WaitKind kind;
    float seconds;
};

struct Resumed {
    std::uint64_t frame;
    int id;
    bool operator==(const Resumed&) const = default;
};

std::vector<Resumed> resumed;

class Planned : public Cloneable<Planned> {
public:
    Routine run(int id, std::vector<PlannedWait> plan) {
        for (const PlannedWait& w : plan) {
            if (w.kind == WaitKind::GameSeconds) co_await WaitForGameSeconds{w.seconds};
            if (w.kind == WaitKind::RealSeconds) co_await WaitForRealSeconds{w.seconds};
            if (w.kind == WaitKind::OneFrame) co_await WaitOneFrame{};
            resumed.push_back({runtime().clock().frame(), id});
        }
    }
};

// The clocks of each frame, as routines see them.
struct FrameTimes {
    double game, real;
};

}  // namespace

// Many routines, each with its own mix of waits, started at different frames
// and some stopped, over frames of changing length and time scale: every one
// resumes exactly on the first frame after its wait began whose clock has
// reached its time, and within a frame in the order they were started —
// however the waiting ones are kept.
TEST(RoutineQueueTest, EveryRoutineResumesOnItsDueFrameInStartOrder) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        resumed.clear();
        Runtime rt;
        std::mt19937 random(seed);
        auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
        constexpr int kRoutines = 300, kFrames = 240;

        struct Plan {
            std::uint64_t startFrame;  // started after this frame
            std::uint64_t stopFrame;   // its owner goes after this frame (0: never)
            std::vector<PlannedWait> waits;
            SceneObject* owner = nullptr;
        };
        std::vector<Plan> plans(kRoutines);
        for (Plan& p : plans) {
            p.startFrame = random() % (kFrames / 2);
            p.stopFrame = random() % 4 == 0 ? p.startFrame + 1 + random() % 60 : 0;
            const int n = 1 + static_cast<int>(random() % 6);
            for (int k = 0; k < n; ++k) {
                const int kind = static_cast<int>(random() % 4);
                if (kind == 0) p.waits.push_back({WaitKind::OneFrame, 0.f});
                if (kind == 1) p.waits.push_back({WaitKind::GameSeconds, uniform(0.f, 1.2f)});
                if (kind == 2) p.waits.push_back({WaitKind::RealSeconds, uniform(0.f, 1.2f)});
                if (kind == 3) p.waits.push_back({WaitKind::GameSeconds, 0.f});
            }
        }

        std::vector<FrameTimes> times(1, FrameTimes{rt.clock().gameTime(), rt.clock().realTime()});
        for (int frame = 0; frame <= kFrames; ++frame) {
            if (frame > 0) {
                rt.clock().setTimeScale(frame % 50 < 10 ? 0.f : (frame % 7 == 0 ? 2.f : 1.f));
                rt.runFrame(std::array{1.0 / 30, 1.0 / 60, 1.0 / 120}[random() % 3] * uniform(0.6f, 1.4f));
                times.push_back({rt.clock().gameTime(), rt.clock().realTime()});
            }
            // Started in start order by id, between frames.
            for (int id = 0; id < kRoutines; ++id) {
                Plan& p = plans[id];
                if (p.startFrame == static_cast<std::uint64_t>(frame)) {
                    p.owner = &rt.createObject("routine " + std::to_string(id));
                    p.owner->add<Planned>().startRoutine(p.owner->get<Planned>()->run(id, p.waits));
                }
                if (p.owner && p.stopFrame != 0 && p.stopFrame == static_cast<std::uint64_t>(frame)) p.owner->setActive(false);
            }
        }

        // What the rules say: a wait placed at frame f is over at the first frame
        // g > f whose clock (plus a microsecond's tolerance) has reached it.
        std::vector<Resumed> expected;
        for (int id = 0; id < kRoutines; ++id) {
            const Plan& p = plans[id];
            std::uint64_t at = p.startFrame;
            for (const PlannedWait& w : p.waits) {
                const double until = w.kind == WaitKind::GameSeconds   ? times[at].game + w.seconds
                                     : w.kind == WaitKind::RealSeconds ? times[at].real + w.seconds
                                                                       : 0.0;
                std::uint64_t g = at + 1;
                for (; g < times.size(); ++g) {
                    const double now = w.kind == WaitKind::RealSeconds ? times[g].real : times[g].game;
                    if (w.kind == WaitKind::OneFrame || now + 1e-6 >= until) break;
                }
                // A switched-off owner's routine ends at once: later frames do not see it.
                if (g >= times.size() || (p.stopFrame != 0 && g > p.stopFrame)) break;
                expected.push_back({g, id});
                at = g;
            }
        }
        // Within a frame, in start order: by start frame, then by id.
        std::stable_sort(expected.begin(), expected.end(), [&](const Resumed& a, const Resumed& b) {
            if (a.frame != b.frame) return a.frame < b.frame;
            if (plans[a.id].startFrame != plans[b.id].startFrame) return plans[a.id].startFrame < plans[b.id].startFrame;
            return a.id < b.id;
        });
        ASSERT_EQ(resumed.size(), expected.size()) << "seed " << seed;
        for (std::size_t i = 0; i < expected.size(); ++i)
            ASSERT_EQ(resumed[i], expected[i]) << "seed " << seed << ", resume " << i << ": frame "
                                               << expected[i].frame << " routine " << expected[i].id;
    }
}
