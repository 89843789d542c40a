// The bay probe: "Working" while the first car stands close to and in line with
// the reference point, in either direction.
#include <gtest/gtest.h>

#include "engine/physics/Collider.hpp"
#include "game/parking/ParkingPercentage.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

TEST(ParkingPercentageTest, WritesWorkingWhenTheFirstCarIsCloseAndLinedUp) {
    struct Case {
        float offset, heading;
        bool working;
    } cases[] = {{0.f, 0.f, true}, {0.f, 180.f, true}, {0.4f, 20.f, true}, {0.8f, 0.f, false}, {0.f, 45.f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " heading " << c.heading);
        GameWorld world;
        world.loadLevel(1);
        world.frames(2);
        SceneObject* car = world.car(0);
        SceneObject& probe = world.runtime->createObject("probe");
        probe.setPosition(car->position() + Vec3{c.offset, 0.f, 0.f});
        probe.setLocalEulerDegrees({0.f, c.heading, 0.f});
        probe.add<BoxCollider>(Vec3{3.f, 2.f, 5.f}).setTrigger(true);
        probe.add<ParkingPercentage>().car = car;  // the car itself is the reference point
        Log::clearHistory();
        world.frames(5);
        EXPECT_EQ(Log::count("Working") > 0, c.working);
    }
}

}  // namespace
