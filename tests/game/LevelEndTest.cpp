// How a bay level ends when the last park and an empty meter come close together,
// and when more than one car's hand-over routines are still waiting at the end:
// one end sequence per level, on the real physics.
#include <gtest/gtest.h>

#include "engine/platform/services/LocalAnalytics.hpp"
#include "game/hud/StarRevealClock.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

class LevelEndTest : public ::testing::Test {
protected:
    LevelEndTest() {
        world.loadLevel(1, GameWorld::carsInTheirBays);
        world.frames(1);
    }
    General& hub() { return world.hub(); }
    bool shown(const Ref<SceneObject>& o) { return GameWorld::shown(o); }
    // Three hits' worth of health gone, as CarController::Damage leaves it.
    void emptyTheMeter() {
        for (int i = 0; i < 3; ++i) CarController::healthValue(*world.runtime) -= CarController::kHit;
        hub().starsFG->setFillAmount(CarController::healthValue(*world.runtime));
    }
    // Runs until the last car is parked; its hand-over routines then finish the
    // level about a second later.
    void parkTheLastCar() {
        ASSERT_LT(world.framesUntil([&] { return GameplayScript::ParkedCounter(*world.runtime) == 3; }, 2000), 2000);
        ASSERT_FALSE(shown(hub().successImage)) << "the finish is still to come";
    }
    // Frames run while watching for the sequence that must not start.
    struct Seen {
        bool success = false, complete = false, crashed = false, offer = false;
    };
    Seen watch(int n) {
        Seen seen;
        for (int i = 0; i < n; ++i) {
            world.frames(1);
            seen.success = seen.success || shown(hub().successImage);
            seen.complete = seen.complete || shown(hub().completePanel);
            seen.crashed = seen.crashed || shown(hub().crashedImage);
            seen.offer = seen.offer || shown(hub().beforeGameOverPanel);
        }
        return seen;
    }
    std::size_t levelCompleteEvents() { return world.services().localAnalytics().count("level_complete"); }

    GameWorld world;
};

// The meter empties in the second between the last park and the finish: the
// continue offer started first and keeps the level. Nothing is won behind it; a
// continue re-arms the latch and the held-back finish follows.
TEST_F(LevelEndTest, AMeterEmptiedBeforeTheFinishKeepsTheLevelUntilAContinue) {
    parkTheLastCar();
    world.frames(5);
    emptyTheMeter();
    world.frames(1);
    ASSERT_TRUE(shown(hub().crashedImage));

    const Seen seen = watch(300);  // every hand-over routine of the last park has ended
    EXPECT_FALSE(seen.success);
    EXPECT_FALSE(seen.complete);
    EXPECT_TRUE(shown(hub().beforeGameOverPanel));
    EXPECT_FALSE(world.store().hasKey("TotalCoins")) << "no \"+ 0\" for a level not won";
    EXPECT_NE(world.store().getInt("LEVEL02"), 1) << "nothing unlocked";
    EXPECT_EQ(levelCompleteEvents(), 0u);

    world.duringFrame([&] { hub().ContinueYesButton(); });
    ASSERT_LT(world.framesUntil([&] { return shown(hub().successImage); }, 5), 5);
    EXPECT_EQ(hub().scoreText->text, "+ 333");
    EXPECT_EQ(world.store().getInt("TotalCoins"), 333);
    EXPECT_EQ(world.store().getInt("LEVEL02"), 1);
    ASSERT_LT(world.framesUntil([&] { return shown(hub().completePanel); }, 400), 400);
    EXPECT_FALSE(shown(hub().beforeGameOverPanel));
    EXPECT_EQ(world.runtime->clock().timeScale(), 0.f);

    // A continue now (a late video reward) cannot bring the level back to life:
    // once the panel's stars are out, the world stays still. The reveal waits
    // for the level's end ad to be closed.
    Overlays& overlays = world.services().overlays();
    for (int i = 0; i < 600 && overlays.anyModal(); ++i) {
        for (const Overlay* o : overlays.all())
            if (o->modal) {
                for (const char* way : {"skip", "close", "cancel"})
                    if (overlays.press(o->id, way)) break;
                break;
            }
        world.frames(1);
    }
    ASSERT_LT(world.framesUntil([&] { return StarRevealClock::revealing(*world.runtime); }, 5), 5);
    ASSERT_LT(world.framesUntil([&] { return !StarRevealClock::revealing(*world.runtime); }, 200), 200);
    world.frames(1);
    ASSERT_EQ(world.runtime->clock().timeScale(), 0.f);
    const float health = CarController::healthValue(*world.runtime);
    world.duringFrame([&] { hub().ContinueYesButton(); });
    EXPECT_EQ(world.runtime->clock().timeScale(), 0.f);
    EXPECT_FALSE(shown(hub().mainControls));
    EXPECT_EQ(CarController::healthValue(*world.runtime), health);
    watch(100);
    EXPECT_EQ(world.store().getInt("TotalCoins"), 333);
    EXPECT_EQ(levelCompleteEvents(), 1u);
}

// The finish came first: the level is won, and an empty meter after it starts
// no continue offer.
TEST_F(LevelEndTest, AMeterEmptiedAfterTheFinishStartsNoGameOver) {
    parkTheLastCar();
    ASSERT_LT(world.framesUntil([&] { return shown(hub().successImage); }, 200), 200);
    emptyTheMeter();
    const Seen seen = watch(300);
    EXPECT_FALSE(seen.crashed);
    EXPECT_FALSE(seen.offer);
    EXPECT_TRUE(shown(hub().completePanel));
    EXPECT_EQ(world.store().getInt("TotalCoins"), 1000);
    EXPECT_EQ(levelCompleteEvents(), 1u);
}

// Car 1 loses its line-up for one step and comes back: the hand-over routines of
// its first attempt hand over early, to car 2 already standing in its bay, and
// the routines of its second attempt are still waiting when car 2 is parked.
// They finish the level, and car 2's own routines come after them: the level is
// still won once.
TEST_F(LevelEndTest, RoutinesOfAnEarlierCarAndOfTheLastCarWinTheLevelOnce) {
    // The line-up is lost for one physics step: one step a frame.
    world.frameTime = FrameClock::kFixedStep;
    ASSERT_LT(world.framesUntil([&] { return hub().activeCarController.get() == world.car(1); }, 400), 400);
    Image& bar = *world.parking(1).parkingfillamount;
    ASSERT_LT(world.framesUntil([&] { return bar.fillAmount() > 0.f; }, 10), 10);
    world.frames(40);

    SceneObject& car = *world.car(1);
    const Vec3 at = car.position();
    const Quat heading = car.rotation();
    auto* body = car.get<RigidBody>();
    car.setPosition(at + Vec3{0.f, 20.f, 0.f});  // out of line for a step
    body->setVelocity(Vec3{0.f});
    world.frames(1);
    EXPECT_EQ(bar.fillAmount(), 0.f) << "the bar starts again";
    car.setPosition(at);
    car.setRotation(heading);
    body->setVelocity(Vec3{0.f});
    body->setAngularVelocity(Vec3{0.f});

    ASSERT_LT(world.framesUntil([&] { return GameplayScript::ParkedCounter(*world.runtime) == 2; }, 200), 200);
    ASSERT_LT(world.framesUntil([&] { return hub().activeCarController.get() == world.car(2); }, 10), 10)
        << "handed over by the first attempt's routines, soon after the park";
    ASSERT_LT(world.framesUntil([&] { return shown(hub().completePanel); }, 600), 600);
    world.frames(300);  // the last car's routines have all ended
    EXPECT_EQ(world.store().getInt("TotalCoins"), 1000);
    EXPECT_EQ(levelCompleteEvents(), 1u);
}

}  // namespace
