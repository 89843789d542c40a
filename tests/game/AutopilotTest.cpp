// Every shipped level played through the on-screen controls only: fingers on
// the pedals and arrows, every car from its start into its bay, to the complete
// panel, without a hit, and each through its own driver's way of parking: the
// bay detectors' counters, the sequencer's three HUD bars, the bay checkers'
// marker pairs. Each level is played at 30, 60 and 120 frames a second and at
// a jittered 60, one test case each (they run side by side).
#include <gtest/gtest.h>

#include <cstdio>
#include <tuple>

#include "content/LevelLayout.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/ui/Image.hpp"
#include "game/parking/BayCheck.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "game/parking/ParkingSpot.hpp"
#include "support/Clearance.hpp"
#include "support/FramePace.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;
using quendrel::content::LevelDriver;

namespace {

struct LevelRun {
    bool complete = false;
    float pathLength = 0.f;
    int directionChanges = 0;
    float leastClearance = 1e9f;
    double seconds = 0.0;
};

class AutopilotTest : public ::testing::TestWithParam<std::tuple<int, FramePace>> {};

TEST_P(AutopilotTest, EveryCarIsParkedByItsLevelsDriverWithoutAHit) {
    const auto [level, pace] = GetParam();
    FrameTimes frameTimes(pace);
    std::string error;
    const auto layout = content::loadLevelLayout(content::levelFile(level), error);
    ASSERT_TRUE(layout) << error;
    const int cars = static_cast<int>(layout->cars.size());
    ASSERT_EQ(cars, level > 2 ? 4 : 3);

    GameWorld world;
    Log::setEcho(false);  // the sequencer writes a line every frame
    world.loadLevel(level);
    ParkingAutopilot& pilot = world.runtime->createObject("driver").add<ParkingAutopilot>();

    // What each driver's own path leaves behind, watched frame by frame.
    float bestBar[3] = {0.f, 0.f, 0.f};
    std::vector<int> barsFilled;  // the sequencer's bars, in the order they filled
    LevelRun run;
    const double gameSecondsLimit = 50.0 * cars;
    int frame = 0;
    for (; world.runtime->clock().gameTime() < gameSecondsLimit && !run.complete; ++frame) {
        world.frames(1, frameTimes.next());
        if (CarController::healthValue(*world.runtime) != 1.f) {
            const SceneObject* car = world.hub().activeCarController.get();
            FAIL() << "level " << level << " " << pace.name << ": hit at frame " << frame << " (t = "
                   << world.runtime->clock().gameTime() << " s), the car in play at "
                   << (car ? car->position().x : 0.f) << ", " << (car ? car->position().z : 0.f);
        }
        if (SceneObject* car = world.hub().activeCarController.get())
            run.leastClearance = std::min(run.leastClearance, clearance::least(*world.runtime, *car));
        const Ref<Image>* bars[] = {&world.hub().parkingOneBar, &world.hub().parkingTwoBar,
                                    &world.hub().parkingThreeBar};
        for (int b = 0; b < 3; ++b) {
            const float fill = (*bars[b])->fillAmount();
            if (fill >= 1.f && bestBar[b] < 1.f) barsFilled.push_back(b);
            bestBar[b] = std::max(bestBar[b], fill);
        }
        run.complete = GameWorld::shown(world.hub().completePanel);
    }
    ASSERT_TRUE(run.complete) << "level " << level << " not complete after " << frame << " frames";
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f);
    EXPECT_EQ(world.store().getInt("TotalCoins"), 1000);
    run.pathLength = pilot.pathLength();
    run.directionChanges = pilot.directionChanges();
    run.seconds = world.runtime->clock().gameTime();

    switch (layout->driver) {
        case LevelDriver::Bays:
            EXPECT_EQ(GameplayScript::ParkedCounter(*world.runtime), cars);
            EXPECT_EQ(GameplayScript::Counter(*world.runtime), 0);
            break;
        case LevelDriver::Sequencer:
            EXPECT_EQ(barsFilled, (std::vector<int>{0, 1, 2})) << "each bay's own bar filled, in the cars' order";
            break;
        case LevelDriver::ThreeCarChecker:
        case LevelDriver::FourCarChecker:
            // Each car stands frozen on its own pair of markers.
            for (int k = 0; k < cars; ++k) {
                SceneObject* car = world.car(k);
                const SceneObject* spot = world.bay(k);
                ASSERT_NE(spot, nullptr);
                const CarInBay pose = poseInBay(*spot, *car);
                EXPECT_TRUE(standsLinedUp(pose, spot->get<ParkingSpot>()->geometry))
                    << "car " << k << " at " << pose.along << " along, " << pose.across << " across, " << pose.heading
                    << " degrees";
                EXPECT_EQ(car->get<RigidBody>()->constraints(), RigidBody::FreezeAll) << "car " << k;
            }
            break;
    }
    std::printf("level %d | %s | %s | %d cars | path %.0f m | %d direction changes | least clearance %.2f m | %.0f s\n",
                level, pace.name, content::driverName(layout->driver), cars, run.pathLength, run.directionChanges,
                run.leastClearance, run.seconds);
}

INSTANTIATE_TEST_SUITE_P(Levels, AutopilotTest, ::testing::Combine(::testing::Range(1, 11), ::testing::ValuesIn(kFramePaces)),
                         [](const ::testing::TestParamInfo<AutopilotTest::ParamType>& info) {
                             const int level = std::get<0>(info.param);
                             return std::string(level < 10 ? "Level0" : "Level") + std::to_string(level) +
                                    std::get<1>(info.param).name;
                         });

}  // namespace
