// A car stopped in another car's bay, under each multi-car driver: it is not
// taken as parked, the bay's owner is not frozen, and control does not move on,
// so one car is driven at a time. Real physics, with the cars put into the bays.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "game/drivers/DriverWorld.hpp"
#include "game/parking/FourCarsScript.hpp"
#include "game/parking/ThreeCars.hpp"
#include "game/parking/ThreeCarsScript.hpp"

using namespace quendrel;

namespace {

struct Driver {
    const char* name;
    int level;  // 1: three cars, 3: four
    std::function<void(DriverWorld&)> build;
};

const Driver kDrivers[] = {
    {"three-car sequencer", 1,
     [](DriverWorld& w) {
         w.sequencerBays();
         w.addDriver<ThreeCars>();
     }},
    {"three-car bay checker", 1,
     [](DriverWorld& w) {
         w.markerPairs(3);
         w.addDriver<ThreeCarsScript>();
     }},
    {"four-car bay checker", 3,
     [](DriverWorld& w) {
         w.markerPairs(4);
         w.addDriver<FourCarsScript>();
     }},
};

// Cars whose controller is on: the cars the player's input drives.
int driven(DriverWorld& w) {
    int n = 0;
    for (int k = 0; k < w.carCount(); ++k) n += w.controller(k).enabled() ? 1 : 0;
    return n;
}

// Long enough for any driver's whole turn of a car: the sequencer's 2 s bar and
// 3 s chain, the checkers' 2 s chain.
const int kTurnFrames = GameWorld::framesFor(6.0);

// Car 0, in play, stops in car `bay`'s bay for a whole turn, then in its own.
void stopInAnotherCarsBay(const Driver& d, int bay) {
    DriverWorld w(d.level);
    d.build(w);
    w.frames(1);
    ASSERT_EQ(driven(w), 1);
    w.putCar(0, kBayX[bay], kBayZ);
    bool banner = false, won = false;
    int mostDriven = 0;
    for (int i = 0; i < kTurnFrames; ++i) {
        w.frames(1);
        mostDriven = std::max(mostDriven, driven(w));
        banner = banner || GameWorld::shown(w.hub().carParkedImage);
        won = won || General::levelComplete(*w.runtime) || GameWorld::shown(w.hub().successImage);
    }
    EXPECT_EQ(mostDriven, 1) << "one car driven at a time";
    EXPECT_TRUE(w.inPlay(0));
    EXPECT_TRUE(w.controller(0).enabled());
    for (int k = 0; k < w.carCount(); ++k) EXPECT_FALSE(w.frozen(k)) << "car " << k;
    EXPECT_FALSE(banner);
    EXPECT_FALSE(won);
    EXPECT_EQ(w.camera().target.get(), w.carPoint(0));

    // In its own bay it is parked as usual, and car 1 takes over alone.
    w.putCarInBay(0);
    ASSERT_LT(w.framesUntil([&] { return w.inPlay(1); }, kTurnFrames), kTurnFrames);
    EXPECT_TRUE(w.frozen(0));
    EXPECT_EQ(driven(w), 1);
    EXPECT_TRUE(w.controller(1).enabled());
}

TEST(WrongBay, ACarInAnotherCarsBayGetsNoCredit) {
    for (const Driver& d : kDrivers) {
        for (int bay = 1; bay < (d.level == 1 ? 3 : 4); ++bay) {
            SCOPED_TRACE(testing::Message() << d.name << ", car 0 in car " << bay << "'s bay");
            stopInAnotherCarsBay(d, bay);
        }
    }
}

}  // namespace
