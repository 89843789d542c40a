// A level played by the autopilot, after its first frames: every car driven
// into its bay and the hand-overs between them, with the store saving on its
// timer meanwhile, make no heap allocation on the frame thread up to the frame
// the level is won (the frame the hub's end sequence starts in, which makes the
// end's effects, panel and reports, is not counted). One level per kind of
// level driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameThreadAllocations.hpp"
#include "engine/core/Routine.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

constexpr int kWarmUp = 120;
constexpr int kLimit = 60 * 50 * 4;
// A value changes this often, so the store's timed save runs inside frames.
constexpr int kChangeEvery = 150;

class WholeLevelAllocationsTest : public ::testing::TestWithParam<int> {};

TEST_P(WholeLevelAllocationsTest, NoFrameAllocatesUpToTheWin) {
    if (!routine_pool::pooled()) GTEST_SKIP() << "routine frames are heap allocations in this build";
    const int level = GetParam();
    GameWorld world;
    Log::setEcho(false);
    world.loadLevel(level);
    world.runtime->createObject("driver").add<ParkingAutopilot>();
    world.store().setInt("FramesPlayed", 0);
    world.frames(kWarmUp);

    std::vector<std::string> allocating;  // "frame N: k"
    const std::uint64_t writesBefore = world.store().completedWrites();
    int frame = kWarmUp;
    bool won = false;
    for (; frame < kLimit && !won; ++frame) {
        if (frame % kChangeEvery == 0) world.store().setInt("FramesPlayed", frame);
        const long before = testing_support::allocationsOnThisThread();
        world.frames(1);
        const long made = testing_support::allocationsOnThisThread() - before;
        won = world.hub()._once;
        if (made && !won) allocating.push_back("frame " + std::to_string(frame) + ": " + std::to_string(made));
    }
    ASSERT_TRUE(won) << "level " << level << " not won after " << frame << " frames";
    EXPECT_FALSE(General::beforeGameOver) << "level " << level << " was won, not lost";
    world.store().flushAndWait();
    EXPECT_GT(world.store().completedWrites(), writesBefore) << "the store saved while the level was played";
    EXPECT_TRUE(allocating.empty()) << "level " << level << ", " << allocating.size() << " frames allocated, first "
                                    << allocating.front();
}

// 1 the sequencer's bars, 2 three marker pairs, 3 bay detectors, 4 four marker pairs.
INSTANTIATE_TEST_SUITE_P(Drivers, WholeLevelAllocationsTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
