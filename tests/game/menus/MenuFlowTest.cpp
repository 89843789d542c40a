// One run of the game through its scenes: the menu, the level selection, level 1
// driven to the end through the on-screen controls, Next Level, the loading
// screen, and level 2.
#include <gtest/gtest.h>

#include "game/core/GameplayScript.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

TEST(MenuFlowTest, MenuLevelOneNextLevelLoadingScreenLevelTwo) {
    MenuWorld world;
    world.store().setInt("Tutorial", 1);  // straight to driving
    world.runtime->loadScene(0);
    world.signIn();
    ASSERT_EQ(world.scene(), 0);
    EXPECT_EQ(world.services().localAnalytics().count("game_start"), 1u);

    ASSERT_TRUE(world.tap("PlayButton"));
    ASSERT_TRUE(world.tap("Chapter1Next"));
    ASSERT_TRUE(world.tap("SelectLevel03"));
    EXPECT_EQ(world.scene(), 0) << "level 3 is locked";
    ASSERT_TRUE(world.tap("Chapter2Back"));
    ASSERT_TRUE(world.tap("SelectLevel01"));
    ASSERT_EQ(world.scene(), 2) << "the loading screen";
    world.frames(1);
    EXPECT_EQ(world.services().overlays().count(OverlayKind::Interstitial), 1u) << "the interstitial shows";

    const int eightSeconds = GameWorld::framesFor(8.0);
    ASSERT_LT(world.framesUntil([&] { return world.scene() == 1; }, eightSeconds), eightSeconds);
    world.frames(1);
    EXPECT_EQ(GameplayScript::Counter(*world.runtime), 3);
    world.runtime->createObject("driver").add<ParkingAutopilot>();
    const int levelLimit = GameWorld::framesFor(150.0);
    ASSERT_LT(world.framesUntil([&] { return GameWorld::shown(world.hub().completePanel); }, levelLimit), levelLimit);
    EXPECT_EQ(world.store().getInt("LEVEL02"), 1);

    ASSERT_TRUE(world.tap("NextLevelButton"));
    ASSERT_EQ(world.scene(), 2);
    EXPECT_EQ(world.store().getInt("LevelNumber"), 2);
    EXPECT_EQ(LevelsManager::levelToLoad(*world.runtime), 1);
    world.frames(1);
    EXPECT_EQ(world.runtime->clock().timeScale(), 1.f) << "the loading screen's clock runs again";
    const int loading = world.framesUntil([&] { return world.scene() != 2; }, eightSeconds);
    // 5 s of game time; the first frame ran on the stopped clock of the complete panel.
    EXPECT_GE(loading, GameWorld::framesFor(5.0) - 1);
    EXPECT_LE(loading, GameWorld::framesFor(5.0) + 1);
    ASSERT_EQ(world.scene(), 1);
    world.frames(2);
    EXPECT_EQ(GameplayScript::Counter(*world.runtime), 3) << "level 2 has three cars";
    SceneObject* group = GameplayScript::Instance(*world.runtime)->layoutGroup(2);
    ASSERT_NE(group, nullptr);
    EXPECT_TRUE(group->activeSelf()) << "level 2's layout group is switched on";

    // And from the level back to the menu through the loading screen.
    world.duringFrame([&] { world.hub().MainMenuButton(); });
    ASSERT_EQ(world.scene(), 2);
    ASSERT_LT(world.framesUntil([&] { return world.scene() == 0; }, eightSeconds), eightSeconds);
    world.frames(1);
    EXPECT_TRUE(GameWorld::shown(world.main().mainMenu));
    EXPECT_EQ(world.services().localAnalytics().count("game_start"), 1u);
    ASSERT_TRUE(world.tap("PlayButton"));
    EXPECT_FALSE(world.levels().l2->enabled()) << "level 2 is open now";
    EXPECT_TRUE(world.levels().l3->enabled());
}

}  // namespace
