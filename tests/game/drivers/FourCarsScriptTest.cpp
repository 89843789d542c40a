// The four-car bay checker: four cars in turn, every complete pair served in the
// frame it completes, the fourth car completing the level.
#include <gtest/gtest.h>

#include "engine/platform/services/LocalAnalytics.hpp"
#include "game/drivers/DriverWorld.hpp"
#include "game/parking/FourCarsScript.hpp"

using namespace quendrel;

namespace {

constexpr double kFrame = GameWorld::kFrame;
constexpr double kHalfFrame = kFrame * 0.55;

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
    ASSERT_LT(world.framesUntil([&] { return General::levelComplete(*world.runtime); }, 100), 100);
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

// Reports of one physics step, fed to the driver as the relay passes them: the
// car in play's only. Its own pair is served; another car's markers that it
// touches count for nothing.
TEST(FourCarsScriptTest, OnlyTheCarInPlaysOwnPairIsServed) {
    struct Row {
        const char* name;
        int inPlay;
        std::vector<const char*> stays;
        std::vector<int> served;
    } rows[] = {
        {"no pair", 0, {"COL1", "COL3", "COL5", "COL7"}, {}},
        {"car 3's pair, car 3 in play", 3, {"COL7", "COL8"}, {3}},
        {"car 3's pair, car 0 in play", 0, {"COL7", "COL8"}, {}},
        {"cars 0 and 2's pairs, car 0 in play", 0, {"COL5", "COL6", "COL1", "COL2"}, {0}},
        {"all four pairs, car 2 in play", 2, {"COL8", "COL7", "COL6", "COL5", "COL4", "COL3", "COL2", "COL1"}, {2}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DriverWorld w(3);
        FourCarsScript& d = w.addDriver<FourCarsScript>();
        w.frames(1);
        w.putInPlay(r.inPlay);
        w.putCarInBay(r.inPlay);
        w.frames(1);
        for (const char* tag : r.stays) d.onTriggerStay(w.report(tag));
        w.frames(1);
        for (int k = 0; k < 4; ++k) {
            const bool expected = std::find(r.served.begin(), r.served.end(), k) != r.served.end();
            EXPECT_EQ(w.frozen(k), expected) << "car " << k;
        }
    }
}

// Car 0 touches its own markers and car 2's in one step: car 0 alone is served
// and handed over from, and car 2's markers are not kept for its own turn.
TEST(FourCarsScriptTest, AnotherCarsMarkersAreNotKeptForItsTurn) {
    DriverWorld w(3);
    FourCarsScript& d = w.addDriver<FourCarsScript>();
    w.frames(1);
    auto report = [&](const char* tag) { d.onTriggerStay(w.report(tag)); };
    w.putCarInBay(0);
    w.frames(1);
    for (const char* tag : {"COL1", "COL2", "COL5", "COL6"}) report(tag);
    w.frames(1);
    ASSERT_TRUE(w.frozen(0));
    EXPECT_FALSE(w.frozen(2));
    ASSERT_LT(w.framesUntil([&] { return !w.inPlay(0); }, 200), 200);
    EXPECT_TRUE(w.inPlay(1));
    EXPECT_TRUE(w.controller(1).enabled());
    EXPECT_FALSE(w.controller(2).enabled());
    EXPECT_FALSE(w.part(2)->activeSelf());
    EXPECT_EQ(w.camera().target.get(), w.carPoint(1));

    w.putInPlay(2);
    w.putCarInBay(2);
    w.frames(5);
    EXPECT_FALSE(w.frozen(2)) << "no pair held over from car 0's report";
    report("COL5");
    w.frames(1);
    EXPECT_FALSE(w.frozen(2));
    report("COL6");
    w.frames(1);
    EXPECT_TRUE(w.frozen(2));
}

}  // namespace

namespace {

// A four-car driver in a level with three cars (a scene error the scene checks
// name): the hand-over to the missing fourth car is skipped, and nothing breaks.
TEST(FourCarsScriptTest, AMissingCarIsSkipped) {
    DriverWorld w(1);
    ASSERT_EQ(w.carCount(), 3);
    FourCarsScript& d = w.addDriver<FourCarsScript>();
    w.frames(1);
    w.putInPlay(2);
    SceneObject* target = w.camera().target.get();
    ASSERT_NE(target, nullptr);
    w.putCarInBay(2);
    w.frames(1);
    for (const char* tag : {"COL5", "COL6", "COL7", "COL8"}) d.onTriggerStay(w.report(tag));
    w.frames(1);
    EXPECT_TRUE(w.frozen(2));
    w.frames(150);  // car 2's chain hands over to the car that is not there
    EXPECT_TRUE(w.inPlay(2));
    EXPECT_EQ(w.camera().target.get(), target) << "the camera keeps its target";
    EXPECT_FALSE(General::levelComplete(*w.runtime))
        << "the missing car's markers, touched by car 2, count for nothing";
    EXPECT_FALSE(GameWorld::shown(w.hub().successImage));
}

}  // namespace
