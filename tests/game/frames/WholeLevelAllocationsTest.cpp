// A level played by the autopilot, after its first frames: every car driven
// into its bay and the hand-overs between them, with the store saving on its
// timer meanwhile, then the win itself (the stored progress, the star reveal,
// the completion ad, skipped by the player, the analytics report and the
// complete panel) and the panel's first seconds make no heap allocation on the
// frame thread. One level per kind of level driver.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FrameThreadAllocations.hpp"
#include "engine/core/Routine.hpp"
#include "engine/physics/BulletMemory.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/store/SettingsStore.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

constexpr int kWarmUp = 120;
constexpr int kLimit = 60 * 50 * 4;
// A value changes this often, so the store's timed save runs inside frames.
constexpr int kChangeEvery = 150;
// Frames after the complete panel shows: its star reveal (three stars, 0.4 s
// apart) and a timed save of the won level's progress.
constexpr int kAfterPanel = 200;

bool panelShown(GameWorld& world) {
    const Ref<SceneObject>& panel = world.hub().completePanel;
    return panel && panel->activeInHierarchy();
}

class WholeLevelAllocationsTest : public ::testing::TestWithParam<int> {};

TEST_P(WholeLevelAllocationsTest, NoFrameAllocatesFromTheFirstCarToTheCompletePanel) {
    if (!routine_pool::pooled()) GTEST_SKIP() << "routine frames are heap allocations in this build";
    const int level = GetParam();
    GameWorld world;
    Log::setEcho(false);
    world.loadLevel(level);
    world.runtime->createObject("driver").add<ParkingAutopilot>();
    world.store().setInt("FramesPlayed", 0);
    world.frames(kWarmUp);

    std::vector<std::string> allocating;  // "frame N: k"
    const bullet_memory::Counts bulletBefore = bullet_memory::counts();
    const std::uint64_t writesBefore = world.store().completedWrites();
    Overlays& overlays = world.services().overlays();
    int frame = kWarmUp, wonAt = -1, panelAt = -1, adsSkipped = 0;
    for (; frame < kLimit && (panelAt < 0 || frame < panelAt + kAfterPanel); ++frame) {
        if (frame % kChangeEvery == 0) world.store().setInt("FramesPlayed", frame);
        const long before = testing_support::allocationsOnThisThread();
        // The player skips the completion ad as soon as it shows.
        if (overlays.press(OverlayKind::PlacementVideo, "skip")) ++adsSkipped;
        world.frames(1);
        const long made = testing_support::allocationsOnThisThread() - before;
        if (wonAt < 0 && world.hub()._once) wonAt = frame;
        if (panelAt < 0 && panelShown(world)) panelAt = frame;
        if (made) allocating.push_back("frame " + std::to_string(frame) + ": " + std::to_string(made));
    }
    ASSERT_GE(wonAt, 0) << "level " << level << " not won after " << frame << " frames";
    ASSERT_GE(panelAt, 0) << "level " << level << " won at frame " << wonAt << " but its panel never showed";
    EXPECT_FALSE(General::beforeGameOver(*world.runtime)) << "level " << level << " was won, not lost";
    // What the win's frames did, so a win that skipped its work cannot pass.
    EXPECT_EQ(adsSkipped, 1) << "level " << level << ": the completion ad";
    EXPECT_EQ(world.services().localAnalytics().count("level_complete"), 1u) << "level " << level;
    EXPECT_GE(world.store().getInt(keys::Stars), 1) << "level " << level;
    EXPECT_EQ(world.store().getInt(keys::bestStarsKey(level)), world.store().getInt(keys::Stars)) << "level " << level;
    EXPECT_EQ(world.store().getInt(keys::unlockKey(level + 1)), 1) << "level " << level;
    world.store().flushAndWait();
    EXPECT_GT(world.store().completedWrites(), writesBefore) << "the store saved while the level was played";
    // Bullet's own memory, which plain counting of operator new would not see.
    const bullet_memory::Counts bulletAfter = bullet_memory::counts();
    EXPECT_GT(bulletAfter.requests, bulletBefore.requests) << "level " << level << ": Bullet took memory for new contacts";
    EXPECT_EQ(bulletAfter.fromHeap, bulletBefore.fromHeap) << "level " << level << ": none of it came from the heap";
    EXPECT_TRUE(allocating.empty()) << "level " << level << " (won at frame " << wonAt << ", panel at " << panelAt
                                    << "): " << allocating.size() << " frames allocated, first "
                                    << allocating.front();
}

// 1 the sequencer's bars, 2 three marker pairs, 3 bay detectors, 4 four marker pairs.
INSTANTIATE_TEST_SUITE_P(Drivers, WholeLevelAllocationsTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
