// The relay on each car: the car in play's trigger reports reach the level's
// driver, other cars' do not, nor does anything reach a switched-off driver.
#include <gtest/gtest.h>

#include <vector>

#include "game/drivers/DriverWorld.hpp"

using namespace quendrel;

namespace {

struct Probe : Cloneable<Probe> {
    std::vector<std::string> stays, exits;
    void onTriggerStay(Collider& other) override { stays.push_back(other.object().tag()); }
    void onTriggerExit(Collider& other) override { exits.push_back(other.object().tag()); }
};

class ParkingTriggerRelayTest : public ::testing::Test {
protected:
    ParkingTriggerRelayTest() : world(1) {
        world.frameTime = FrameClock::kFixedStep;  // the reports come once a physics step: one a frame
        probe = &world.addDriver<Probe>();
        world.trigger("A", kBayX[0], kBayZ, quendrel::Vec3{kBayWidth, 1.5f, kBayLength});
        world.trigger("B", kBayX[1], kBayZ, quendrel::Vec3{kBayWidth, 1.5f, kBayLength});
        world.frames(1);
        world.putCarInBay(0);
        world.putCarInBay(1);
        world.frames(3);
    }
    DriverWorld world;
    Probe* probe = nullptr;
};

TEST_F(ParkingTriggerRelayTest, OnlyTheCarInPlayIsPassedOn) {
    EXPECT_EQ(probe->stays, (std::vector<std::string>{"A", "A"})) << "one report a step, from car 0 only";

    world.hub().activeCarController = world.car(1);
    probe->stays.clear();
    world.frames(2);
    EXPECT_EQ(probe->stays, (std::vector<std::string>{"B", "B"}));

    world.putCarAway(1);
    world.frames(1);
    EXPECT_EQ(probe->exits, (std::vector<std::string>{"B"}));
}

TEST_F(ParkingTriggerRelayTest, ASwitchedOffOrMissingDriverHearsNothing) {
    probe->setEnabled(false);
    probe->stays.clear();
    world.frames(3);
    EXPECT_TRUE(probe->stays.empty());

    probe->setEnabled(true);
    world.runtime->destroy(probe->object());
    world.frames(3);  // the relays' driver is gone: nothing to call, nothing breaks
    EXPECT_TRUE(world.inPlay(0));
}

}  // namespace
