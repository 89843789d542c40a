// A car's hand-over that falls due while the health meter is empty waits: under
// the crash banner and the continue offer the next car does not come into play
// and the driving controls (with their pause button) stay hidden. After a
// continue the hand-over goes on as it would have. At 1/60 s a frame.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/RigidBody.hpp"
#include "engine/ui/Image.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Row {
    const char* name;
    int level;
    // The moment car 0 is taken as parked, before its hand-over.
    std::function<bool(GameWorld&)> parked;
};

bool frozen(GameWorld& w, int k) { return w.car(k)->get<RigidBody>()->constraints() == RigidBody::FreezeAll; }

const Row kRows[] = {
    {"three-car sequencer (level 1): the bar fills while the meter empties", 1,
     [](GameWorld& w) { return w.hub().parkingOneBar->fillAmount() >= 1.f; }},
    {"three-car checker (level 2)", 2, [](GameWorld& w) { return frozen(w, 0); }},
    {"bay detectors (level 3)", 3, [](GameWorld& w) { return GameplayScript::ParkedCounter(*w.runtime) == 1; }},
};

TEST(HandOverUnderLossTest, TheNextCarWaitsForAContinue) {
    Log::setEcho(false);
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.name);
        GameWorld w;
        w.loadLevel(r.level, [&](content::LevelLayout& l) {
            if (l.level != r.level) return;
            l.cars[0].start = l.bays[0].pose;
            l.cars[0].route.clear();
        });
        auto frame = [&] { w.runtime->runFrames(1, kFrame); };
        int i = 0;
        for (; i < 400 && !r.parked(w); ++i) frame();
        ASSERT_LT(i, 400) << "car 0 parked";

        // Three hits at once: the meter is empty.
        CarController::healthValue(*w.runtime) = 1.f;
        for (int hit = 0; hit < 3; ++hit) CarController::healthValue(*w.runtime) -= CarController::kHit;
        w.hub().starsFG->setFillAmount(CarController::healthValue(*w.runtime));

        // Every hand-over would have come within 3 s; 6 s go by, through the
        // crash banner to the continue offer.
        bool offerSeen = false;
        for (int f = 0; f < 360; ++f) {
            frame();
            ASSERT_EQ(w.hub().activeCarController.get(), w.car(0)) << "frame " << f;
            ASSERT_FALSE(GameWorld::shown(w.hub().mainControls)) << "frame " << f << ": controls and pause";
            offerSeen = offerSeen || GameWorld::shown(w.hub().beforeGameOverPanel);
            if (f >= 90) {
                ASSERT_FALSE(GameWorld::shown(w.hub().carParkedImage)) << "frame " << f << ": over the loss screens";
            }
        }
        EXPECT_TRUE(offerSeen);
        EXPECT_FALSE(w.car(1)->get<CarController>()->enabled());

        w.duringFrame([&] { w.hub().ContinueYesButton(); });
        // The rest of the car's turn (at most its banner's 2 s) and the hand-over.
        int after = 0;
        while (after < 180 && w.hub().activeCarController.get() != w.car(1)) {
            frame();
            ++after;
        }
        EXPECT_LT(after, 180) << "the hand-over goes on after the continue";
        frame();
        EXPECT_TRUE(GameWorld::shown(w.hub().mainControls));
        EXPECT_TRUE(w.car(1)->get<CarController>()->enabled());
        EXPECT_FALSE(w.car(0)->get<CarController>()->enabled()) << "one car driven";
    }
}

}  // namespace
