// A practice car is driven by a VehicleController, not a CarController: every
// level's way of parking must still take it as parked (its speed read from its
// body) and hand the lot on to the next car. At 1/60 s a frame.
#include <gtest/gtest.h>

#include "game/core/Practice.hpp"
#include "game/vehicle/VehicleController.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

TEST(PracticeFinishTest, TheFirstCarParkedInItsBayHandsOverOnEveryLevel) {
    Log::setEcho(false);
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(testing::Message() << "practice on level " << level);
        GameWorld w;
        Practice::start(*w.runtime, level);
        w.loadLevel(level, [&](content::LevelLayout& l) {
            if (l.level != level) return;
            l.cars[0].start = l.bays[0].pose;
            l.cars[0].route.clear();
        });
        ASSERT_NE(w.car(0)->get<VehicleController>(), nullptr);
        int frames = 0;
        while (frames < 600 && w.hub().activeCarController.get() != w.car(1)) {
            w.runtime->runFrames(1, 1.0 / 60.0);
            ++frames;
        }
        EXPECT_LT(frames, 600) << "car 1 takes over";
    }
}

}  // namespace
