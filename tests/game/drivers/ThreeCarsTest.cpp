// The three-car sequencer: slow cars fill their bay's bar, a full bar freezes the
// bay's car and passes control on, the third bay completes the level. Real
// physics; the cars are put into the bays rather than driven.
#include <gtest/gtest.h>

#include "engine/platform/services/LocalAnalytics.hpp"
#include "game/drivers/DriverWorld.hpp"
#include "game/parking/ThreeCars.hpp"

using namespace quendrel;

namespace {

constexpr float kFrame = static_cast<float>(GameWorld::kFrame);
constexpr double kHalfFrame = GameWorld::kFrame * 0.55;
// Frames of one second: the first frame of a bar's fill is already in.
const int kSecond = GameWorld::framesFor(1.0);

class ThreeCarsTest : public ::testing::Test {
protected:
    ThreeCarsTest() : world(1) {
        world.sequencerBays();
        driver = &world.addDriver<ThreeCars>();
    }
    General& hub() { return world.hub(); }
    Image& bar(int n) { return n == 1 ? *hub().parkingOneBar : n == 2 ? *hub().parkingTwoBar : *hub().parkingThreeBar; }
    bool barShown(int n) {
        return GameWorld::shown(n == 1   ? hub().parkingOneSprite
                                : n == 2 ? hub().parkingTwoSprite
                                         : hub().parkingThreeSprite);
    }
    bool banner() { return GameWorld::shown(hub().carParkedImage); }
    bool controls() { return GameWorld::shown(hub().mainControls); }
    // The player stops taking part: car k's speed is whatever the test writes.
    CarController& holdSpeed(int k, float speed) {
        CarController& c = world.controller(k);
        c.setEnabled(false);
        c.currentSpeed = speed;
        return c;
    }
    // Runs until car k's bay has registered it; fails the test if it never does.
    void waitForRegistration(int n) {
        ASSERT_LT(world.framesUntil([&] { return driver->Counter == n; }, 10), 10) << "bay " << n;
    }
    // Car k stands in its bay until its bar is full; returns the game time then.
    double fillBay(int k) {
        world.putCarInBay(k);
        waitForRegistration(k + 1);
        EXPECT_LT(world.framesUntil([&] { return bar(k + 1).fillAmount() >= 1.f; }, 200), 200);
        return world.now();
    }

    DriverWorld world;
    ThreeCars* driver = nullptr;
};

TEST_F(ThreeCarsTest, ThreeBaysPassControlOnAndCompleteTheLevel) {
    // Values left in the scene's fields do not count: the bay state starts empty.
    driver->Counter = 22;
    driver->_ParkedTwo = true;
    Log::clearHistory();
    world.frames(10);
    EXPECT_EQ(driver->Counter, 0);
    EXPECT_FALSE(driver->_ParkedTwo);
    EXPECT_EQ(Log::count("Counter: 0"), 10u) << "a debug line every frame";
    EXPECT_FALSE(barShown(1));

    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(testing::Message() << "car " << k);
        const int n = k + 1;
        ASSERT_TRUE(world.inPlay(k));
        world.putCarInBay(k);
        waitForRegistration(n);
        const double start = world.now();
        EXPECT_TRUE(barShown(n));
        EXPECT_FLOAT_EQ(bar(n).fillAmount(), kFrame * 0.5f);
        world.frames(kSecond - 1);
        EXPECT_NEAR(bar(n).fillAmount(), 0.5f, 1e-4f) << "half full after 1 s";
        EXPECT_TRUE(controls());

        // Full after 2 s: the bar and the controls go at once.
        ASSERT_LT(world.framesUntil([&] { return !barShown(n); }, 100), 100);
        const double full = world.now();
        EXPECT_NEAR(full - start, 2.0, kHalfFrame);
        EXPECT_FLOAT_EQ(bar(n).fillAmount(), 1.f);
        EXPECT_FALSE(controls());

        // Frozen 1 s later, the banner one frame after that and gone at 2 s.
        ASSERT_LT(world.framesUntil([&] { return world.frozen(k); }, 100), 100);
        EXPECT_NEAR(world.now() - full, 1.0, kHalfFrame);
        EXPECT_EQ(world.controller(k).engineSound->volume(), 0.f);
        EXPECT_EQ(world.controller(k).reverseBeep->volume(), 0.f);
        EXPECT_FALSE(banner());
        if (k == 2) break;
        world.frames(1);
        EXPECT_TRUE(banner());
        ASSERT_LT(world.framesUntil([&] { return !banner(); }, 100), 100);
        EXPECT_NEAR(world.now() - full, 2.0 + kFrame, kHalfFrame);

        // The next car takes over at 3 s, and the controls come back.
        ASSERT_LT(world.framesUntil([&] { return world.inPlay(n); }, 100), 100);
        EXPECT_NEAR(world.now() - full, 3.0 + kFrame, kHalfFrame);
        EXPECT_TRUE(controls());
        EXPECT_TRUE(world.controller(n).enabled());
        EXPECT_FALSE(world.controller(k).enabled());
        EXPECT_FALSE(world.part(k)->activeSelf());
        EXPECT_TRUE(world.part(n)->activeSelf());
        EXPECT_TRUE(world.smoke(n)->activeSelf());
        EXPECT_TRUE(world.smoke(k)->activeSelf()) << "only the puffs of the parked car's smoke go";
        for (SceneObject* puff : world.smoke(k)->children()) EXPECT_FALSE(puff->activeSelf());
        EXPECT_EQ(world.camera().target.get(), world.carPoint(n));
        EXPECT_EQ(CarController::Instance(*world.runtime), &world.controller(0))
            << "the hand-over leaves the singleton alone";
    }

    // The third car: the level-complete flag 2 s after its bar was full...
    ASSERT_LT(world.framesUntil([&] { return General::levelComplete(*world.runtime); }, 100), 100);
    EXPECT_FALSE(world.smoke(1)->activeSelf());
    EXPECT_FALSE(world.smoke(2)->activeSelf());
    EXPECT_FALSE(GameWorld::shown(hub().successImage));
    // ...which the hub turns into the level-complete sequence in its next frame.
    world.frames(1);
    EXPECT_FALSE(General::levelComplete(*world.runtime)) << "consumed within one frame";
    EXPECT_TRUE(GameWorld::shown(hub().successImage));
    EXPECT_EQ(hub().scoreText->text, "+ 1000");
    EXPECT_EQ(world.store().getInt("TotalCoins"), 1000);
    EXPECT_EQ(world.store().getInt("LEVEL02"), 1);
    ASSERT_LT(world.framesUntil([&] { return GameWorld::shown(hub().completePanel); }, 400), 400);
    EXPECT_EQ(world.services().localAnalytics().count("level_complete"), 1u);
    EXPECT_FALSE(controls()) << "the last hand-over never happens";
    EXPECT_TRUE(world.inPlay(2));
}

TEST_F(ThreeCarsTest, TheLevelCompleteFlagComesTwoSecondsAfterTheThirdBar) {
    // The first two cars are frozen by their own bars; go straight to the third.
    for (int k = 0; k < 2; ++k) {
        fillBay(k);
        ASSERT_LT(world.framesUntil([&] { return world.inPlay(k + 1); }, 200), 200);
    }
    const double full = fillBay(2);
    ASSERT_LT(world.framesUntil([&] { return General::levelComplete(*world.runtime); }, 200), 200);
    EXPECT_NEAR(world.now() - full, 2.0, kHalfFrame);
    EXPECT_TRUE(world.frozen(2));
    EXPECT_FALSE(banner()) << "no banner for the last car";
}

// A car in its bay registers only at 5 or less on the speedometer, read from
// its body. Leaving the bay drains the bar at any speed: a car that rolls out
// slowly is no longer lined up in it, and is never frozen out there.
TEST(ThreeCarsSpeed, TheBodysSpeedRegistersAndAnyExitDrains) {
    struct Row {
        float kmh;
        bool registers;
    } stays[] = {{0.f, true}, {4.8f, true}, {5.3f, false}, {20.f, false}};
    for (const Row& r : stays) {
        SCOPED_TRACE(testing::Message() << "stay at " << r.kmh << " km/h");
        DriverWorld w(1);
        w.sequencerBays();
        ThreeCars& d = w.addDriver<ThreeCars>();
        w.frames(1);
        w.controller(0).setEnabled(false);
        w.controller(0).currentSpeed = 0.f;  // not what is read
        w.putCarInBay(0, 0.f, -0.1f);
        for (int i = 0; i < 5; ++i) {
            w.car(0)->get<RigidBody>()->setVelocity({0.f, 0.f, r.kmh / 3.6f});
            w.frames(1);
        }
        EXPECT_EQ(d._ParkedOne, r.registers);
        EXPECT_EQ(d.Counter, r.registers ? 1 : 0);
    }

    for (float kmh : {0.f, 5.f, 20.f}) {
        SCOPED_TRACE(testing::Message() << "exit at " << kmh << " km/h");
        DriverWorld w(1);
        w.sequencerBays();
        ThreeCars& d = w.addDriver<ThreeCars>();
        w.frames(1);
        w.controller(0).setEnabled(false);
        w.putCarInBay(0);
        w.frames(5);
        ASSERT_EQ(d.Counter, 1);
        w.putCar(0, 0.f, -10.f, Vec3{0.f, 0.f, -kmh / 3.6f});
        w.frames(3);
        EXPECT_FALSE(d._ParkedOne);
        EXPECT_EQ(d.Counter, 11);
        EXPECT_EQ(w.framesUntil([&] { return w.frozen(0); }, 250), 250) << "never frozen out of its bay";
    }
}

// For every bay alike: a fast exit drains the bar at the fill rate, and a slow
// return fills it again from where it had drained to; drained to empty, the bar
// is hidden and the bay state stays "left".
TEST(ThreeCarsDrain, AFastExitDrainsTheBarAndASlowReturnResumesIt) {
    for (int n = 1; n <= 3; ++n) {
        SCOPED_TRACE(testing::Message() << "bay " << n);
        DriverWorld w(1);
        w.sequencerBays();
        ThreeCars& d = w.addDriver<ThreeCars>();
        const int owner = n - 1;  // the bay's own car, in play
        w.frames(1);
        w.putInPlay(owner);
        CarController& car = w.controller(owner);
        car.setEnabled(false);
        car.currentSpeed = 0.f;
        Image& fill = n == 1 ? *w.hub().parkingOneBar : n == 2 ? *w.hub().parkingTwoBar : *w.hub().parkingThreeBar;
        const Ref<SceneObject>& sprite = n == 1   ? w.hub().parkingOneSprite
                                         : n == 2 ? w.hub().parkingTwoSprite
                                                  : w.hub().parkingThreeSprite;

        w.putCar(owner, kBayX[n - 1], kBayZ);
        ASSERT_LT(w.framesUntil([&] { return d.Counter == n; }, 10), 10);
        w.frames(kSecond - 1);
        EXPECT_NEAR(fill.fillAmount(), 0.5f, 1e-4f);

        car.currentSpeed = 20.f;
        w.putCar(owner, 0.f, -10.f);
        ASSERT_LT(w.framesUntil([&] { return d.Counter == n * 11; }, 10), 10);
        const float left = fill.fillAmount();
        w.frames(kSecond / 2);
        EXPECT_NEAR(fill.fillAmount(), left - 0.25f, 1e-4f);
        EXPECT_TRUE(GameWorld::shown(sprite)) << "a draining bar stays on screen";

        car.currentSpeed = 0.f;
        w.putCar(owner, kBayX[n - 1], kBayZ);
        ASSERT_LT(w.framesUntil([&] { return d.Counter == n; }, 10), 10);
        const float resumed = fill.fillAmount();
        EXPECT_LT(resumed, 0.3f) << "the fill goes on from the drained level";
        EXPECT_GT(resumed, 0.f);
        w.frames(1);
        EXPECT_NEAR(fill.fillAmount(), resumed + kFrame * 0.5f, 1e-4f);

        // Out again, and drained to the end.
        car.currentSpeed = 20.f;
        w.putCar(owner, 0.f, -10.f);
        ASSERT_LT(w.framesUntil([&] { return !GameWorld::shown(sprite); }, 100), 100);
        EXPECT_EQ(fill.fillAmount(), 0.f);
        w.frames(5);
        EXPECT_EQ(d.Counter, n * 11);
        EXPECT_FALSE(GameWorld::shown(sprite)) << "draining never shows the bar";
    }
}

// A bay's chain starts once: a car that leaves after its bar was full is frozen
// all the same 1 s later, and filling the bar a second time starts nothing.
TEST_F(ThreeCarsTest, AFullBayStartsItsChainOnceAndAnExitDoesNotCancelIt) {
    world.frames(1);
    CarController& car = holdSpeed(0, 0.f);
    const double full = fillBay(0);
    EXPECT_FALSE(controls());
    hub().mainControls->setActive(true);  // shown again by the player's pause and resume

    car.currentSpeed = 20.f;
    world.putCar(0, 0.f, -10.f);
    ASSERT_LT(world.framesUntil([&] { return driver->Counter == 11; }, 10), 10);
    world.frames(3);
    car.currentSpeed = 0.f;
    world.putCarInBay(0);
    ASSERT_LT(world.framesUntil([&] { return bar(1).fillAmount() >= 1.f; }, 50), 50);
    EXPECT_LT(world.now() - full, 1.0);
    EXPECT_TRUE(controls()) << "the second full bar starts no second chain";

    ASSERT_LT(world.framesUntil([&] { return world.frozen(0); }, 100), 100);
    EXPECT_NEAR(world.now() - full, 1.0, kHalfFrame);
    ASSERT_LT(world.framesUntil([&] { return world.inPlay(1); }, 200), 200);
    EXPECT_NEAR(world.now() - full, 3.0 + kFrame, kHalfFrame);
}

// One bay state serves all bays, and bay N is car N - 1's. The car in play moved
// slowly into another car's bay registers nothing there, and its own bay's bar
// drains: it stands lined up in it no more. The next car's registration in its
// own bay leaves the first bay's full bar as it is, hidden.
TEST_F(ThreeCarsTest, OnlyTheBayNamedByTheBayStateMoves) {
    world.putCarInBay(0);
    waitForRegistration(1);
    world.frames(kSecond - 1);
    EXPECT_NEAR(bar(1).fillAmount(), 0.5f, 1e-4f);

    world.putCar(0, kBayX[1], kBayZ);  // slowly over to car 1's bay
    bool bar2Seen = false;
    for (int i = 0; i < 20; ++i) {
        world.frames(1);
        bar2Seen = bar2Seen || barShown(2);
    }
    EXPECT_EQ(driver->Counter, 11);
    EXPECT_FALSE(driver->_ParkedTwo);
    EXPECT_FALSE(bar2Seen);
    EXPECT_NEAR(bar(1).fillAmount(), 0.5f - 20 * kFrame * 0.5f, 1e-4f) << "bay 1's bar drains";

    world.putCarInBay(0);
    ASSERT_LT(world.framesUntil([&] { return world.inPlay(1); }, 300), 300);
    world.putCarInBay(1);
    waitForRegistration(2);
    world.play(0.4);
    EXPECT_TRUE(driver->_ParkedOne);
    EXPECT_FLOAT_EQ(bar(1).fillAmount(), 1.f);
    EXPECT_FALSE(barShown(1));
    EXPECT_TRUE(barShown(2));
    EXPECT_GT(bar(2).fillAmount(), 0.2f);
}

// While the game time scale is 0, the bars stand still and no routine advances.
TEST_F(ThreeCarsTest, APauseHoldsTheBarsAndTheChain) {
    world.putCarInBay(0);
    waitForRegistration(1);
    world.frames(20);
    const float before = bar(1).fillAmount();
    world.runtime->clock().setTimeScale(0.f);
    world.frames(100);
    EXPECT_FLOAT_EQ(bar(1).fillAmount(), before);
    world.runtime->clock().setTimeScale(1.f);

    ASSERT_LT(world.framesUntil([&] { return bar(1).fillAmount() >= 1.f; }, 200), 200);
    const double full = world.now();
    world.frames(10);
    world.runtime->clock().setTimeScale(0.f);
    world.frames(200);
    EXPECT_FALSE(world.frozen(0)) << "the freeze waits in game time";
    world.runtime->clock().setTimeScale(1.f);
    ASSERT_LT(world.framesUntil([&] { return world.frozen(0); }, 100), 100);
    EXPECT_NEAR(world.now() - full, 1.0, kHalfFrame);
}

// The speed test reads the car in play. The first car's controller, which
// CarController::Instance keeps returning, stands frozen at about 0 after the
// first park: read there, the second car would register at any speed.
TEST_F(ThreeCarsTest, LaterCarsAreMeasuredByTheirOwnSpeed) {
    fillBay(0);
    ASSERT_LT(world.framesUntil([&] { return world.inPlay(1); }, 200), 200);
    ASSERT_EQ(CarController::Instance(*world.runtime), &world.controller(0));
    EXPECT_LE(CarController::Instance(*world.runtime)->currentSpeed, 5.f);

    // Car 1 drives through bay 2 at 6 units a second (a speed of 24).
    auto* body = world.car(1)->get<RigidBody>();
    world.putCar(1, kBayX[1], kBayZ - 6.f);
    bool registered = false, barSeen = false;
    for (int i = 0; i < 100; ++i) {
        body->setVelocity({0.f, 0.f, 6.f});
        world.frames(1);
        registered = registered || driver->Counter == 2;
        barSeen = barSeen || barShown(2);
    }
    EXPECT_GT(world.controller(1).currentSpeed, 5.f);
    EXPECT_GT(world.car(1)->position().z, kBayZ + 3.f) << "it went right through";
    EXPECT_FALSE(registered);
    EXPECT_FALSE(barSeen);

    // Standing in it, it registers.
    world.putCarInBay(1);
    waitForRegistration(2);
}

// A parked car stays frozen in its bay and keeps touching it; only the car in
// play is heard, so the parked car cannot register its bay again.
TEST_F(ThreeCarsTest, AParkedCarInItsBayIsNoLongerHeard) {
    fillBay(0);
    ASSERT_LT(world.framesUntil([&] { return world.inPlay(1); }, 200), 200);
    driver->_ParkedOne = false;  // as a fast exit of another car from bay 1 leaves it
    world.frames(20);
    EXPECT_FALSE(driver->_ParkedOne);
    EXPECT_EQ(driver->Counter, 1);
}

}  // namespace
