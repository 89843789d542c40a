// A car parked in a bay level, from the first lined-up step to the level-complete
// panel, on the real physics.
#include <gtest/gtest.h>

#include "engine/platform/services/LocalAnalytics.hpp"
#include "engine/platform/services/LocalGamesServices.hpp"
#include "game/vehicle/CameraController.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

struct Road {
    int pauseFrames;  // a pause during the hand-over wait delays it by as long
};

class RoadOfOneEventTest : public ::testing::TestWithParam<Road> {};

TEST_P(RoadOfOneEventTest, ParkHandOverAndLevelComplete) {
    const int pauseFrames = GetParam().pauseFrames;
    GameWorld world;
    // The bar fills by a physics step: one step a frame keeps the count in frames.
    world.frameTime = FrameClock::kFixedStep;
    world.loadLevel(1, GameWorld::carsInTheirBays);
    ASSERT_NE(world.car(0), nullptr);
    Image& bar = *world.parking(0).parkingfillamount;

    // Run until the bar starts: the earliest qualifying step.
    world.frames(1);
    world.services().overlays().press(OverlayKind::SignInPrompt, "sign_in");
    const int first = world.framesUntil([&] { return bar.fillAmount() > 0.f; }, 100);
    ASSERT_LT(first, 100) << "car 0 stands lined up in its bay";
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.01f);
    EXPECT_EQ(GameplayScript::Counter(*world.runtime), 3);

    // 0.01 a step; the 101st step parks the car.
    world.frames(99);
    EXPECT_GT(bar.fillAmount(), 0.99f);
    EXPECT_EQ(GameplayScript::ParkedCounter(*world.runtime), 0);
    world.frames(1);
    EXPECT_EQ(GameplayScript::Counter(*world.runtime), 2);
    EXPECT_EQ(GameplayScript::ParkedCounter(*world.runtime), 1);
    EXPECT_FLOAT_EQ(bar.fillAmount(), 0.f);
    EXPECT_FALSE(world.bayVolume(0)->enabled()) << "the bay is closed";
    EXPECT_TRUE(GameWorld::shown(world.hub().carParkedImage));

    // Three seconds after the first lined-up step (150 steps), plus any pause.
    world.frames(20);
    if (pauseFrames > 0) {
        world.duringFrame([&] { world.hub().PauseGameButton(); });
        world.frames(pauseFrames - 2);
        world.duringFrame([&] { world.hub().ResumeGameButton(); });
    }
    const int gameFramesOfThePause = pauseFrames > 0 ? 1 : 0;  // the frame the pause button went down in
    world.frames(150 - 100 - 20 - 1 - gameFramesOfThePause);
    EXPECT_EQ(world.hub().activeCarController.get(), world.car(0)) << "not yet";
    world.frames(1);
    EXPECT_EQ(world.hub().activeCarController.get(), world.car(1));
    EXPECT_FALSE(world.controller(0).enabled());
    EXPECT_FALSE(world.parking(0).enabled());
    EXPECT_TRUE(world.controller(1).enabled());
    EXPECT_TRUE(world.parking(1).enabled());
    EXPECT_FLOAT_EQ(world.car(0)->get<RigidBody>()->drag(), 10.f);
    auto* camera = world.runtime->findWithTag("MainCamera")->get<CameraController>();
    EXPECT_EQ(camera->target.get(), GameManager::Instance(*world.runtime)->CarPoint[1].get());
    EXPECT_FALSE(GameWorld::shown(world.hub().carParkedImage));

    // Car 1 and car 2 stand in their bays too: the level completes after the third park.
    const int completeAt = world.framesUntil([&] { return GameWorld::shown(world.hub().successImage); }, 1200);
    ASSERT_LT(completeAt, 1200);
    EXPECT_EQ(GameplayScript::ParkedCounter(*world.runtime), 3);
    EXPECT_EQ(world.hub().scoreText->text, "+ 1000");
    EXPECT_EQ(world.store().getInt("TotalCoins"), 1000);
    EXPECT_EQ(world.store().getInt("LEVEL02"), 1);
    EXPECT_FALSE(GameWorld::shown(world.hub().mainControls));

    // Waits: 0.5 s of game time, the ad call, 1.5 s real, the banner goes, 1 s game, the panel.
    // The end-of-level ad: a placement video, or an interstitial when none is ready.
    auto adsOnScreen = [&] {
        return world.services().localPlacementAds().shown().size() +
               world.services().overlays().count(OverlayKind::Interstitial);
    };
    const std::size_t adsBefore = adsOnScreen();
    world.frames(24);
    EXPECT_TRUE(GameWorld::shown(world.hub().successImage));
    EXPECT_EQ(adsOnScreen(), adsBefore);
    world.frames(1);
    EXPECT_EQ(adsOnScreen(), adsBefore + 1) << "the end-of-level ad";
    auto achievement = world.services().localGamesServices().achievement("quendrel.level1.clean");
    EXPECT_TRUE(achievement.has_value()) << "the clean-level achievement is reported";
    world.frames(74);
    EXPECT_TRUE(GameWorld::shown(world.hub().successImage));
    world.frames(1);
    EXPECT_FALSE(GameWorld::shown(world.hub().successImage));
    EXPECT_FALSE(GameWorld::shown(world.hub().completePanel));
    world.frames(49);
    EXPECT_FALSE(GameWorld::shown(world.hub().completePanel));
    world.frames(1);
    EXPECT_TRUE(GameWorld::shown(world.hub().completePanel));
    EXPECT_EQ(world.runtime->clock().timeScale(), 0.f);
    EXPECT_EQ(world.services().localAnalytics().count("level_complete"), 1u);

    // Many hand-over routines end after the last park: the sequence ran once.
    world.frames(300);
    EXPECT_EQ(world.store().getInt("TotalCoins"), 1000);
    EXPECT_EQ(world.services().localAnalytics().count("level_complete"), 1u);
}

INSTANTIATE_TEST_SUITE_P(Pauses, RoadOfOneEventTest, ::testing::Values(Road{0}, Road{40}));

}  // namespace
