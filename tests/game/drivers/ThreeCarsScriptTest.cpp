// The three-car bay checker: a car is parked the moment both markers of its pair
// are touched; it is frozen, the banner shows, the next car takes over, and the
// third car completes the level. Real physics, with the cars put into their bays.
#include <gtest/gtest.h>

#include "engine/platform/services/LocalAnalytics.hpp"
#include "game/drivers/DriverWorld.hpp"
#include "game/parking/ThreeCarsScript.hpp"

using namespace quendrel;

namespace {

constexpr double kFrame = GameWorld::kFrame;
constexpr double kHalfFrame = kFrame * 0.55;

class ThreeCarsScriptTest : public ::testing::Test {
protected:
    ThreeCarsScriptTest() : world(1) {
        world.markerPairs(3);
        driver = &world.addDriver<ThreeCarsScript>();
        world.frames(1);
    }
    General& hub() { return world.hub(); }
    bool banner() { return GameWorld::shown(hub().carParkedImage); }
    bool controls() { return GameWorld::shown(hub().mainControls); }
    // A marker of the given tag far from everything, to hand to the driver as a report.
    Collider& marker(const std::string& tag) { return world.report(tag); }

    DriverWorld world;
    ThreeCarsScript* driver = nullptr;
};

TEST_F(ThreeCarsScriptTest, EachCarIsParkedByItsPairAndTheThirdCompletesTheLevel) {
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "car " << k);
        ASSERT_TRUE(world.inPlay(k));
        world.putCarInBay(k);
        // Both markers report from the step after the car reaches them; it is frozen in that frame.
        world.frames(1);
        EXPECT_FALSE(world.frozen(k));
        world.frames(1);
        EXPECT_TRUE(world.frozen(k));
        const double served = world.now();
        EXPECT_EQ(world.controller(k).engineSound->volume(), 0.f);
        EXPECT_TRUE(controls()) << "the bay checker never touches the controls";
        if (k == 2) break;

        EXPECT_FALSE(banner());
        world.frames(1);
        EXPECT_TRUE(banner());
        ASSERT_LT(world.framesUntil([&] { return !banner(); }, 100), 100);
        EXPECT_NEAR(world.now() - served, 1.0 + kFrame, kHalfFrame);
        ASSERT_LT(world.framesUntil([&] { return world.inPlay(k + 1); }, 100), 100);
        EXPECT_NEAR(world.now() - served, 2.0 + kFrame, kHalfFrame);
        EXPECT_TRUE(world.controller(k + 1).enabled());
        EXPECT_FALSE(world.part(k)->activeSelf());
        EXPECT_TRUE(world.part(k + 1)->activeSelf());
        EXPECT_TRUE(world.smoke(k + 1)->activeSelf());
        for (SceneObject* puff : world.smoke(k)->children()) EXPECT_FALSE(puff->activeSelf());
        EXPECT_EQ(world.camera().target.get(), world.carPoint(k + 1));
        EXPECT_TRUE(controls());
    }

    const double served = world.now();
    ASSERT_LT(world.framesUntil([&] { return General::levelComplete(*world.runtime); }, 100), 100);
    EXPECT_NEAR(world.now() - served, 1.0, kHalfFrame);
    EXPECT_FALSE(world.smoke(1)->activeSelf());
    EXPECT_FALSE(world.smoke(2)->activeSelf());
    EXPECT_FALSE(banner()) << "no banner for the last car";
    world.frames(1);
    EXPECT_TRUE(GameWorld::shown(hub().successImage));
    EXPECT_EQ(world.store().getInt("TotalCoins"), 1000);
    EXPECT_EQ(world.store().getInt("LEVEL02"), 1);

    // The frozen last car keeps touching its markers and keeps setting the flag;
    // the hub runs the sequence once.
    ASSERT_LT(world.framesUntil([&] { return GameWorld::shown(hub().completePanel); }, 400), 400);
    EXPECT_EQ(world.store().getInt("TotalCoins"), 1000);
    EXPECT_EQ(world.services().localAnalytics().count("level_complete"), 1u);
}

// A parked car stays frozen on its markers for the rest of the level and keeps
// completing its pair. It is served once: it neither holds up the next car (only
// the first complete pair is served a frame) nor takes control back from it,
// even when the next car is parked straight after taking over.
TEST_F(ThreeCarsScriptTest, AParkedCarOnItsMarkersNeverTakesControlBack) {
    world.putCarInBay(0);
    ASSERT_LT(world.framesUntil([&] { return world.inPlay(1); }, 200), 200);
    world.putCarInBay(1);  // at once: its turn ends as soon as it can
    ASSERT_LT(world.framesUntil([&] { return world.frozen(1); }, 10), 10);
    world.frames(1);
    EXPECT_TRUE(banner());
    world.frames(48);
    EXPECT_TRUE(banner()) << "car 1's banner stays its full second";
    ASSERT_LT(world.framesUntil([&] { return world.inPlay(2); }, 200), 200);
    EXPECT_TRUE(world.frozen(1));
    for (int i = 0; i < 200; ++i) {
        world.frames(1);
        ASSERT_TRUE(world.inPlay(2)) << "frame " << i;
        ASSERT_FALSE(world.controller(1).enabled()) << "frame " << i;
        ASSERT_EQ(world.camera().target.get(), world.carPoint(2)) << "frame " << i;
    }
    world.putCarInBay(2);
    ASSERT_LT(world.framesUntil([&] { return General::levelComplete(*world.runtime); }, 100), 100);
}

// Which pair is served, from the reports of one physics step (fed to the driver
// as the relay passes them: the car in play's only): the car in play's own
// pair, when it is complete. Another car's markers that it touches count for
// nothing, neither now nor in the next frame.
TEST(ThreeCarsScriptPairs, OnlyTheCarInPlaysOwnCompletePairIsServed) {
    struct Report {
        const char* tag;
        bool stay;  // else an exit
    };
    struct Row {
        const char* name;
        int inPlay;
        std::vector<Report> reports;
        int servedFirst;   // -1: none
        int servedSecond;  // in the frame after, with no new reports; -1: none
    } rows[] = {
        {"one tag alone", 0, {{"COL1", true}}, -1, -1},
        {"the other tag alone", 0, {{"COL2", true}}, -1, -1},
        {"a pair", 0, {{"COL1", true}, {"COL2", true}}, 0, -1},
        {"a pair, then an exit", 1, {{"COL3", true}, {"COL4", true}, {"COL4", false}}, -1, -1},
        {"tags of two cars", 0, {{"COL1", true}, {"COL4", true}}, -1, -1},
        {"its own pair and car 1's", 0, {{"COL3", true}, {"COL4", true}, {"COL1", true}, {"COL2", true}}, 0, -1},
        {"the last car's pair", 2, {{"COL5", true}, {"COL6", true}}, 2, -1},
        {"the last car's pair, touched by car 0", 0, {{"COL5", true}, {"COL6", true}}, -1, -1},
        {"car 0's pair, touched by car 1", 1, {{"COL1", true}, {"COL2", true}}, -1, -1},
        {"an unrelated tag", 0, {{"col1", true}, {"COL7", true}, {"COL8", true}}, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        DriverWorld w(1);
        ThreeCarsScript& d = w.addDriver<ThreeCarsScript>();
        w.frames(1);
        w.putInPlay(r.inPlay);
        w.putCarInBay(r.inPlay);
        w.frames(1);
        for (const Report& report : r.reports) {
            Collider& c = w.report(report.tag);
            report.stay ? d.onTriggerStay(c) : d.onTriggerExit(c);
        }
        w.frames(1);
        for (int k = 0; k < 3; ++k) EXPECT_EQ(w.frozen(k), k == r.servedFirst) << "car " << k;
        w.frames(1);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(w.frozen(k), k == r.servedFirst || k == r.servedSecond) << "car " << k << ", next frame";
    }
}

// While the game time scale is 0 a complete pair still freezes its car, but the
// chain waits in game time.
TEST_F(ThreeCarsScriptTest, APausedGameFreezesButDoesNotHandOver) {
    world.putCarInBay(0);
    world.frames(1);
    driver->onTriggerStay(marker("COL1"));
    driver->onTriggerStay(marker("COL2"));
    world.runtime->clock().setTimeScale(0.f);
    world.frames(1);
    EXPECT_TRUE(world.frozen(0));
    world.frames(300);
    EXPECT_TRUE(world.inPlay(0));
    world.runtime->clock().setTimeScale(1.f);
    const double resumed = world.now();
    ASSERT_LT(world.framesUntil([&] { return world.inPlay(1); }, 200), 200);
    // The banner's one-frame wait went by during the pause; the 2 s of game-time waits did not.
    EXPECT_NEAR(world.now() - resumed, 2.0, kHalfFrame);
}

// Where a scene builder puts the markers: over the bay's end zones, where a
// lined-up car's bumpers rest. With the bay check, a 4.2-long car in a 5.4-long
// bay is parked within 0.6 of the centre lengthwise and 0.65 sideways (a side
// at most 0.15 over a side line).
TEST(BayMarkerLayout, ACarIsParkedOnlyWhenLinedUpInItsBay) {
    struct Row {
        float dx, dz;
        bool parked;
    } rows[] = {
        {0.f, 0.f, true},    {0.f, 0.5f, true},  {0.f, -0.5f, true}, {0.f, 0.7f, false},
        {0.f, -0.7f, false}, {0.55f, 0.f, true}, {-0.55f, 0.f, true}, {0.8f, 0.f, false}, {1.5f, 0.f, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "off by " << r.dx << " sideways, " << r.dz << " lengthwise");
        DriverWorld w(1);
        w.markerPairs(3);
        w.addDriver<ThreeCarsScript>();
        w.frames(1);
        w.putCarInBay(0, r.dx, r.dz);
        w.frames(10);
        EXPECT_EQ(w.frozen(0), r.parked);
    }
}

}  // namespace
