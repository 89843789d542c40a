// The four-car bay checker: four cars in turn, every complete pair served in the
// frame it completes, the fourth car completing the level.
#include <gtest/gtest.h>

#include "engine/platform/services/LocalAnalytics.hpp"
#include "game/drivers/DriverWorld.hpp"
#include "game/parking/FourCarsScript.hpp"

using namespace quendrel;

namespace {

constexpr double kFrame = 0.02;
constexpr double kHalfFrame = 0.011;

bool banner(GameWorld& w) { return GameWorld::shown(w.hub().carParkedImage); }

TEST(FourCarsScriptTest, FourCarsInTurnAndTheFourthCompletesTheLevel) {
    DriverWorld world(3);
    ASSERT_EQ(world.carCount(), 4);
    world.markerPairs(4);
    world.addDriver<FourCarsScript>();
    world.frames(1);

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "car " << k);
        ASSERT_TRUE(world.inPlay(k));
        world.putCarInBay(k);
        ASSERT_LT(world.framesUntil([&] { return world.frozen(k); }, 10), 10);
        const double served = world.now();
        world.frames(1);
        EXPECT_TRUE(banner(world)) << "each of the first three cars shows the banner";
        ASSERT_LT(world.framesUntil([&] { return !banner(world); }, 100), 100);
        EXPECT_NEAR(world.now() - served, 1.0 + kFrame, kHalfFrame);
        ASSERT_LT(world.framesUntil([&] { return world.inPlay(k + 1); }, 100), 100);
        EXPECT_NEAR(world.now() - served, 2.0 + kFrame, kHalfFrame);
        EXPECT_TRUE(world.controller(k + 1).enabled());
        EXPECT_FALSE(world.controller(k).enabled());
        EXPECT_TRUE(world.part(k + 1)->activeSelf());
        EXPECT_FALSE(world.part(k)->activeSelf());
        EXPECT_EQ(world.camera().target.get(), world.carPoint(k + 1));
        EXPECT_TRUE(GameWorld::shown(world.hub().mainControls));
    }

    world.putCarInBay(3);
    ASSERT_LT(world.framesUntil([&] { return world.frozen(3); }, 10), 10);
    const double served = world.now();
    ASSERT_LT(world.framesUntil([] { return General::levelComplete; }, 100), 100);
    EXPECT_NEAR(world.now() - served, 1.0, kHalfFrame);
    EXPECT_TRUE(world.smoke(1)->activeSelf());
    EXPECT_FALSE(world.smoke(2)->activeSelf());
    EXPECT_FALSE(world.smoke(3)->activeSelf());
    world.frames(1);
    EXPECT_TRUE(GameWorld::shown(world.hub().successImage));
    EXPECT_EQ(world.store().getInt("TotalCoins"), 1000);
    EXPECT_EQ(world.store().getInt("LEVEL04"), 1);
    ASSERT_LT(world.framesUntil([&] { return GameWorld::shown(world.hub().completePanel); }, 400), 400);
    EXPECT_EQ(world.store().getInt("TotalCoins"), 1000);
    EXPECT_EQ(world.services().localAnalytics().count("level_complete"), 1u);
    EXPECT_TRUE(world.inPlay(3));
}

// Reports of one physics step, fed to the driver as the relay would pass them:
// the four tests are independent, so every complete pair is served at once.
TEST(FourCarsScriptTest, EveryCompletePairIsServedInTheSameFrame) {
    struct Row {
        const char* name;
        std::vector<const char*> stays;
        std::vector<int> served;
    } rows[] = {
        {"no pair", {"COL1", "COL3", "COL5", "COL7"}, {}},
        {"car 3 alone", {"COL7", "COL8"}, {3}},
        {"cars 0 and 2", {"COL5", "COL6", "COL1", "COL2"}, {0, 2}},
        {"all four", {"COL8", "COL7", "COL6", "COL5", "COL4", "COL3", "COL2", "COL1"}, {0, 1, 2, 3}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DriverWorld w(3);
        FourCarsScript& d = w.addDriver<FourCarsScript>();
        w.frames(1);
        float x = 100.f;
        for (const char* tag : r.stays)
            d.onTriggerStay(*w.trigger(tag, x += 10.f, 100.f, kMarkerSize).get<BoxCollider>());
        w.frames(1);
        for (int k = 0; k < 4; ++k) {
            const bool expected = std::find(r.served.begin(), r.served.end(), k) != r.served.end();
            EXPECT_EQ(w.frozen(k), expected) << "car " << k;
        }
    }
}

// Cars 0 and 2 served in one frame: their hand-overs fall in one later frame and
// run in the order their chains started, so car 3 ends up in play.
TEST(FourCarsScriptTest, HandOversOfTheSameFrameRunInChainOrder) {
    DriverWorld w(3);
    FourCarsScript& d = w.addDriver<FourCarsScript>();
    w.frames(1);
    float x = 100.f;
    for (const char* tag : {"COL1", "COL2", "COL5", "COL6"})
        d.onTriggerStay(*w.trigger(tag, x += 10.f, 100.f, kMarkerSize).get<BoxCollider>());
    w.frames(1);
    ASSERT_TRUE(w.frozen(0) && w.frozen(2));
    w.frames(1);
    EXPECT_TRUE(banner(w));
    ASSERT_LT(w.framesUntil([&] { return !w.inPlay(0); }, 200), 200);
    EXPECT_TRUE(w.inPlay(3));
    EXPECT_TRUE(w.controller(1).enabled());
    EXPECT_TRUE(w.controller(3).enabled());
    EXPECT_TRUE(w.part(1)->activeSelf());
    EXPECT_FALSE(w.part(2)->activeSelf());
    EXPECT_TRUE(w.part(3)->activeSelf());
    EXPECT_EQ(w.camera().target.get(), w.carPoint(3));
}

}  // namespace

namespace {

// A four-car driver in a level with three cars (a scene error the scene checks
// name): the missing fourth car is skipped, and nothing breaks.
TEST(FourCarsScriptTest, AMissingCarIsSkipped) {
    DriverWorld w(1);
    ASSERT_EQ(w.carCount(), 3);
    FourCarsScript& d = w.addDriver<FourCarsScript>();
    w.frames(1);
    float x = 100.f;
    for (const char* tag : {"COL5", "COL6", "COL7", "COL8"})
        d.onTriggerStay(*w.trigger(tag, x += 10.f, 100.f, kMarkerSize).get<BoxCollider>());
    w.frames(1);
    EXPECT_TRUE(w.frozen(2));
    ASSERT_LT(w.framesUntil([] { return General::levelComplete; }, 100), 100);
    w.frames(1);
    EXPECT_TRUE(GameWorld::shown(w.hub().successImage));
    w.frames(100);  // car 2's chain hands over to the car that is not there
    EXPECT_TRUE(w.inPlay(0));
    EXPECT_EQ(w.camera().target.get(), w.carPoint(0)) << "the camera keeps a target";
}

}  // namespace
