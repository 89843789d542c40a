// Whole levels played through the on-screen controls only: fingers on the pedals
// and arrows, every car from its start into a bay, to the complete panel.
#include <gtest/gtest.h>

#include "game/vehicle/ParkingAutopilot.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

class AutopilotTest : public ::testing::TestWithParam<int> {};

TEST_P(AutopilotTest, EveryCarIsDrivenIntoABayWithoutAHit) {
    const int level = GetParam();
    GameWorld world;
    world.loadLevel(level);
    world.runtime->createObject("driver").add<ParkingAutopilot>();
    const int cars = level > 2 ? 4 : 3;

    const int firstPark = world.framesUntil([] { return GameplayScript::ParkedCounter == 1; }, 60 * 50);
    ASSERT_LT(firstPark, 60 * 50) << "car 0 reaches a bay within a minute";
    EXPECT_FLOAT_EQ(CarController::healthValue, 1.f) << "no hit on the way";

    const int rest = world.framesUntil([&] { return GameWorld::shown(world.hub().completePanel); }, 60 * 50 * cars);
    ASSERT_LT(rest, 60 * 50 * cars);
    EXPECT_EQ(GameplayScript::ParkedCounter, cars);
    EXPECT_EQ(GameplayScript::Counter, 0);
    EXPECT_FLOAT_EQ(CarController::healthValue, 1.f);
    EXPECT_EQ(world.store().getInt("TotalCoins"), 1000);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotTest, ::testing::Range(1, 11));

}  // namespace
