// The aids that make a park readable, on the real level 1 with real physics: the
// detector's rays agree with the line-up model the hint uses, the hint shows what
// is off, the HUD counts level and cars, a hit flashes and shakes, a park sounds,
// and "Show me" parks the car in play for the player at the price of the stars.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/audio/AudioSource.hpp"
#include "engine/ui/Text.hpp"
#include "engine/ui/Button.hpp"
#include "game/core/Practice.hpp"
#include "game/hud/CameraShake.hpp"
#include "game/hud/ParkFanfare.hpp"
#include "game/hud/ShowMe.hpp"
#include "game/parking/BayLineUp.hpp"
#include "game/parking/ParkingHintLabel.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

// The layout's car 0 put at a pose relative to the layout's bay 0.
content::GroundPose inBay(const content::GroundPose& bay, const CarInBay& car) {
    const float h = glm::radians(bay.heading);
    return {bay.x + car.across * std::cos(h) + car.along * std::sin(h),
            bay.z - car.across * std::sin(h) + car.along * std::cos(h), bay.heading + car.heading};
}

// A HUD object by name, shown or hidden.
SceneObject* under(SceneObject* o, const std::string& name) {
    if (!o || o->name() == name) return o;
    for (SceneObject* c : o->children())
        if (SceneObject* found = under(c, name)) return found;
    return nullptr;
}
SceneObject* named(Runtime& rt, const char* name) { return under(rt.findByName("Canvas"), name); }

std::string textOf(Runtime& rt, const char* name) {
    SceneObject* o = named(rt, name);
    const Text* t = o ? o->get<Text>() : nullptr;
    return t ? t->text : std::string("<no text ") + name + ">";
}

// Level 1 played by bay detectors, whatever its file names.
void byBayDetectors(content::LevelLayout& l) { GameWorld::byBayDetectors(l); }

// Car 0 stood in bay 0 at each pose, in level 1's standard bays and in level
// 3's shorter, narrower ones: after a few steps the detector's flags say lined up
// exactly when the model of that bay does, and the hint line shows the model's
// words ("Hold still" while the bar fills).
TEST(ParkingAidsTest, TheDetectorAndTheHintAgreeOnEachPose) {
    const CarInBay poses[] = {{0.f, 0.f, 0.f},    {0.5f, 0.f, 0.f},  {-0.5f, 0.2f, 3.f}, {-1.f, 0.f, 0.f},
                              {1.f, 0.f, 0.f},    {0.f, 1.f, 0.f},   {0.f, -1.f, 0.f},  {0.f, 0.f, 25.f},
                              {0.f, 0.f, -25.f},  {-1.8f, 0.f, 0.f}, {0.f, 1.f, 180.f}, {0.4f, 0.f, 180.f},
                              {0.25f, 0.f, 0.f},  {0.f, 0.4f, 0.f},  {-0.35f, 0.f, 180.f}};
    for (int level : {1, 3})
    for (const CarInBay& pose : poses) {
        SCOPED_TRACE(testing::Message() << "level " << level << ", along " << pose.along << ", across " << pose.across
                                        << ", heading " << pose.heading);
        GameWorld world;
        content::LevelLayout laid;
        world.loadLevel(level, [&](content::LevelLayout& l) {
            byBayDetectors(l);
            l.cars[0].start = inBay(l.bays[0].pose, pose);
            l.cars[0].route.clear();
            if (l.level == level) laid = l;
        });
        world.frames(6);
        SceneObject* volume = world.bay(0)->findChild("Volume");
        const BayGeometry& bay = ParkingHintLabel::geometryOf(*volume, BayGeometry{});
        EXPECT_FLOAT_EQ(bay.width, laid.bays[0].width) << "the hint measures the bay as it is laid out";
        EXPECT_FLOAT_EQ(bay.length, laid.bays[0].length);
        const CarInBay measured = ParkingHintLabel::poseIn(*volume, *world.car(0));
        EXPECT_NEAR(measured.along, pose.along, 0.05f);
        EXPECT_NEAR(measured.across, pose.across, 0.05f);
        const ParkHint hint = parkHint(measured, bay);
        const bool linedUp = world.parking(0).hit_ray && world.parking(0).hit_ray2;
        EXPECT_EQ(linedUp, hint == ParkHint::LinedUp) << "the rays and the model disagree: " << parkHintWords(hint);
        EXPECT_EQ(world.parking(0).bayInContact(), volume);
        SceneObject* label = named(*world.runtime, "ParkingHint");
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->activeInHierarchy());
        EXPECT_EQ(textOf(*world.runtime, "ParkingHintText"), parkHintWords(hint));
        SceneObject* bar = named(*world.runtime, "ParkingBarFrame");
        EXPECT_EQ(bar->activeInHierarchy(), linedUp) << "the bar is up while it fills, and only then";
    }
}

// Half a metre off the centre lengthwise, within the lines: it parks.
TEST(ParkingAidsTest, ACarWithinTheLinesParks) {
    GameWorld world;
    world.loadLevel(1, [](content::LevelLayout& l) {
        byBayDetectors(l);
        l.cars[0].start = inBay(l.bays[0].pose, {-0.5f, 0.3f, 0.f});
    });
    const int frames = world.framesUntil([&] { return GameplayScript::ParkedCounter(*world.runtime) == 1; }, 200);
    EXPECT_LT(frames, 200);
}

TEST(ParkingAidsTest, TheHintStaysAwayOutsideABayAndOverThePausePanel) {
    GameWorld world;
    world.loadLevel(1, [](content::LevelLayout& l) {
        byBayDetectors(l);
        l.cars[0].start = inBay(l.bays[0].pose, {-1.f, 0.f, 0.f});
    });
    world.frames(5);
    SceneObject* label = named(*world.runtime, "ParkingHint");
    EXPECT_TRUE(label->activeInHierarchy());
    EXPECT_EQ(textOf(*world.runtime, "ParkingHintText"), parkHintWords(ParkHint::Forward));
    world.duringFrame([&] { world.hub().PauseGameButton(); });
    world.frames(1);
    EXPECT_FALSE(label->activeInHierarchy());

    GameWorld start;
    start.loadLevel(1, byBayDetectors);  // at the start point, far from any bay
    start.frames(5);
    EXPECT_FALSE(named(*start.runtime, "ParkingHint")->activeInHierarchy());
}

TEST(ParkingAidsTest, TheHudCountsTheLevelAndTheCarInPlay) {
    {
        GameWorld world;
        world.loadLevel(1, GameWorld::carsInTheirBays);
        world.frames(2);
        EXPECT_EQ(textOf(*world.runtime, "LevelProgressText"), "Level 1  -  Car 1 of 3");
        world.framesUntil([&] { return world.hub().activeCarController.get() == world.car(1); }, 400);
        world.frames(1);
        EXPECT_EQ(textOf(*world.runtime, "LevelProgressText"), "Level 1  -  Car 2 of 3");
    }
    GameWorld four;
    four.loadLevel(4);
    four.frames(2);
    EXPECT_EQ(textOf(*four.runtime, "LevelProgressText"), "Level 4  -  Car 1 of 4");
}

// Backing into the wall behind the start: one hit, as always; the edges flash
// red and the camera jolts, and both are over within a second.
TEST(ParkingAidsTest, AHitFlashesTheEdgesAndShakesTheCamera) {
    GameWorld world;
    world.loadLevel(1);
    world.frames(2);
    SceneObject* flash = named(*world.runtime, "HitFlashFrame");
    SceneObject* camera = world.runtime->findWithTag("MainCamera");
    ASSERT_NE(flash, nullptr);
    EXPECT_FALSE(flash->activeInHierarchy());
    world.input().keyDown(Key::DownArrow);
    bool flashed = false, shaken = false;
    for (int i = 0; i < 400 && CarController::healthValue(*world.runtime) == 1.f; ++i) world.frames();
    ASSERT_LT(CarController::healthValue(*world.runtime), 1.f) << "the car reaches the wall";
    // The shake: the rig stands off the follow camera's own place for a few frames.
    auto* follow = camera->get<CameraShake>();
    for (int i = 0; i < 10; ++i) {
        flashed = flashed || flash->activeInHierarchy();
        world.frames();
        shaken = shaken || glm::length(follow->applied()) > 0.01f;
    }
    EXPECT_TRUE(flashed);
    EXPECT_TRUE(shaken);
    world.frames(30);
    EXPECT_FALSE(flash->activeInHierarchy()) << "the flash is brief";
    EXPECT_FLOAT_EQ(glm::length(follow->applied()), 0.f) << "and so is the shake";
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f - CarController::kHit)
        << "the health rules are unchanged";
}

// A park plays the chime; the last car plays the jingle.
TEST(ParkingAidsTest, AParkChimesAndTheLastParkPlaysTheJingle) {
    GameWorld world;
    world.loadLevel(1, GameWorld::carsInTheirBays);
    world.frames(1);
    ParkFanfare* fanfare = world.runtime->findComponents<ParkFanfare>().front();
    ASSERT_NE(fanfare, nullptr);
    world.framesUntil([&] { return GameplayScript::ParkedCounter(*world.runtime) == 1; }, 300);
    world.frames(1);
    EXPECT_TRUE(fanfare->parkSound->isPlaying());
    EXPECT_FALSE(fanfare->levelSound->isPlaying());
    world.framesUntil([&] { return GameplayScript::ParkedCounter(*world.runtime) == 3; }, 1000);
    world.frames(1);
    EXPECT_TRUE(fanfare->levelSound->isPlaying()) << "the level's last car";
}

// Show me, on the real level 1: car 0 from its start, the two others stood in
// bays 0 and 2, so the autopilot takes car 0 to the free bay 1. The level is won
// with one star and two thirds of that star's coins; no achievement.
TEST(ParkingAidsTest, ShowMeParksTheCarInPlayForNoCoins) {
    GameWorld world;
    world.loadLevel(1, [](content::LevelLayout& l) {
        byBayDetectors(l);
        l.cars[1].start = l.bays[0].pose;
        l.cars[2].start = l.bays[2].pose;
    });
    world.signIn();
    world.duringFrame([&] { world.hub().PauseGameButton(); });
    SceneObject* button = named(*world.runtime, "ShowMeButton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->activeInHierarchy()) << "on the pause panel";
    world.duringFrame([&] { button->get<Button>()->onClick(); });
    world.frames(1);
    EXPECT_FALSE(GameWorld::shown(world.hub().pausePanel)) << "the level goes on";
    EXPECT_TRUE(named(*world.runtime, "ShowMeNotice")->activeInHierarchy());

    const int frames = world.framesUntil([&] { return GameplayScript::ParkedCounter(*world.runtime) == 1; }, 60 * 50);
    ASSERT_LT(frames, 60 * 50) << "the autopilot parks car 0";
    EXPECT_FALSE(world.bayVolume(1)->enabled()) << "in the free bay";
    world.framesUntil([&] { return world.hub().activeCarController.get() == world.car(1); }, 400);
    world.frames(2);
    EXPECT_TRUE(world.runtime->findComponents<ParkingAutopilot>().empty()) << "the next car is the player's";
    EXPECT_FALSE(named(*world.runtime, "ShowMeNotice")->activeInHierarchy());

    world.framesUntil([&] { return GameWorld::shown(world.hub().completePanel); }, 1500);
    ASSERT_TRUE(GameWorld::shown(world.hub().completePanel));
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), CarController::kHit) << "one star";
    EXPECT_FLOAT_EQ(world.hub().starsFG->fillAmount(), CarController::kHit);
    EXPECT_EQ(world.store().getInt("TotalCoins"), 222) << "333 for one star, two of three cars the player's";
    EXPECT_EQ(world.store().getInt("LEVEL02"), 1) << "the next level opens all the same";
    world.frames(5);  // the games services answer on the frame loop
    EXPECT_FALSE(world.services().localGamesServices().achievement("quendrel.level1.clean").has_value())
        << "no no-hit achievement";
}

// "Watch: the car parks itself" is about the drive: when the level ends under
// it, won or lost, the notice goes and leaves the end's banners and panels clear.
TEST(ParkingAidsTest, TheShowMeNoticeLeavesAtTheLevelsEnd) {
    struct Case {
        const char* end;
        std::function<void(GameWorld&)> endIt;
        std::function<bool(GameWorld&)> endShown;
    } cases[] = {
        {"complete", [](GameWorld& w) { w.duringFrame([&] { w.hub().finishLevel(); }); },
         [](GameWorld& w) { return GameWorld::shown(w.hub().completePanel); }},
        {"crash",
         [](GameWorld& w) {
             for (int i = 0; i < 3; ++i) CarController::healthValue(*w.runtime) -= CarController::kHit;
         },
         [](GameWorld& w) { return GameWorld::shown(w.hub().crashedImage); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.end);
        GameWorld world;
        world.loadLevel(1, byBayDetectors);
        world.frames(2);
        world.duringFrame([&] { world.hub().PauseGameButton(); });
        world.duringFrame([&] { named(*world.runtime, "ShowMeButton")->get<Button>()->onClick(); });
        world.frames(1);
        ASSERT_TRUE(named(*world.runtime, "ShowMeNotice")->activeInHierarchy());
        c.endIt(world);
        if (c.end == std::string("crash")) world.hub().starsFG->setFillAmount(CarController::healthValue(*world.runtime));
        const int limit = GameWorld::framesFor(5.0);
        ASSERT_LT(world.framesUntil([&] { return c.endShown(world); }, limit), limit);
        world.frames(1);
        EXPECT_FALSE(named(*world.runtime, "ShowMeNotice")->activeInHierarchy());
        world.play(3.0);
        EXPECT_FALSE(named(*world.runtime, "ShowMeNotice")->activeInHierarchy()) << "nor comes back";
    }
}

// Show me takes the car in play from wherever the player left it, whatever
// control mode the player drives with (on a phone lying flat in tilt mode the
// arrows are hidden and the keys give no tilt): the first car of several levels,
// at its start or stood awkwardly, ends parked in a bay, and the player has the
// next car, in the player's own mode again.
TEST(ParkingAidsTest, ShowMeParksTheCarFromWhereItStands) {
    enum Mode { Buttons = 1, Tilt = 2 };
    struct Case {
        int level;
        Mode mode;
        const char* where;
        std::function<void(content::LevelLayout&)> edit;
    } cases[] = {
        {1, Buttons, "at its start", {}},
        {1, Tilt, "at its start, tilt controls on a phone", {}},
        {1, Buttons, "turned across the lot", [](content::LevelLayout& l) { l.cars[0].start.heading = -90.f; }},
        {1, Buttons, "facing away from the bays", [](content::LevelLayout& l) { l.cars[0].start.heading = 180.f; }},
        {1, Tilt, "half in a bay, crooked, tilt controls",
         [](content::LevelLayout& l) { l.cars[0].start = inBay(l.bays[1].pose, {-1.5f, 0.6f, 20.f}); }},
        {1, Buttons, "nose to the back wall", [](content::LevelLayout& l) { l.cars[0].start = {-10.f, -16.4f, 180.f}; }},
        {4, Buttons, "at its start", {}},
        // A start turned about leaves the level's route behind: it was laid from the start as it was.
        {6, Tilt, "facing away from the bays",
         [](content::LevelLayout& l) {
             l.cars[0].start.heading += 180.f;
             l.cars[0].route.clear();
         }},
        {10, Buttons, "at its start", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.where);
        GameWorld world;
        world.store().setInt("Controller", c.mode);
        world.loadLevel(c.level, [&](content::LevelLayout& l) {
            if (l.level == c.level && c.edit) c.edit(l);
        });
        if (c.mode == Tilt) world.input().sensorAccelerationX(0.f);
        world.frames(10);
        world.duringFrame([&] { world.hub().PauseGameButton(); });
        world.duringFrame([&] { named(*world.runtime, "ShowMeButton")->get<Button>()->onClick(); });
        // Every level's driver hands the next car over once the first is parked.
        const int minute = GameWorld::framesFor(60.0);
        const int frames = world.framesUntil(
            [&] { return world.hub().activeCarController.get() != world.car(0) || CarController::healthValue(*world.runtime) < 1.f; },
            minute);
        EXPECT_LT(frames, minute) << "parked within a minute";
        EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f) << "without a hit";
        world.framesUntil([&] { return world.hub().activeCarController.get() == world.car(1); },
                          GameWorld::framesFor(8.0));
        EXPECT_EQ(world.hub().activeCarController.get(), world.car(1)) << "the next car is in play";
        if (world.hub().activeCarController.get() != world.car(1)) continue;
        world.frames(2);
        EXPECT_TRUE(world.runtime->findComponents<ParkingAutopilot>().empty()) << "and the player drives it";
        EXPECT_FALSE(world.car(0)->get<CarController>()->drivenByAutopilot);
        EXPECT_FALSE(world.car(1)->get<CarController>()->drivenByAutopilot);
        EXPECT_EQ(world.car(1)->get<CarController>()->thisController,
                  c.mode == Tilt ? CarController::ControllerType::tilt : CarController::ControllerType::buttons);
    }
}

// Show me for a later car, beside the cars parked before it: in level 4 cars 0
// and 1 stand in their bays, and car 2 is shown from its start into its own,
// past them, without touching either.
TEST(ParkingAidsTest, ShowMeParksALaterCarPastTheParkedOnes) {
    GameWorld world;
    world.loadLevel(4, [](content::LevelLayout& l) {
        if (l.level != 4) return;
        for (int k = 0; k < 2; ++k) {
            l.cars[k].start = l.bays[k].pose;
            l.cars[k].route.clear();
        }
    });
    const int turns = GameWorld::framesFor(20.0);
    ASSERT_LT(world.framesUntil([&] { return world.hub().activeCarController.get() == world.car(2); }, turns), turns);
    world.frames(2);
    world.duringFrame([&] { world.hub().PauseGameButton(); });
    world.duringFrame([&] { named(*world.runtime, "ShowMeButton")->get<Button>()->onClick(); });
    const int minute = GameWorld::framesFor(60.0);
    const int frames = world.framesUntil(
        [&] { return world.hub().activeCarController.get() != world.car(2) || CarController::healthValue(*world.runtime) < 1.f; }, minute);
    EXPECT_LT(frames, minute) << "parked within a minute";
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f) << "without a hit";
    EXPECT_EQ(world.hub().activeCarController.get(), world.car(3)) << "the next car is in play";
}

// A practice lot: its two lines stand where the meter was, and the level and car
// line sits clear below them; no Show me on its pause panel (the practice car
// answers to another controller, and nothing is won to cap).
TEST(ParkingAidsTest, APracticeLotKeepsItsLinesClearAndHasNoShowMe) {
    GameWorld world;
    Practice::start(*world.runtime, 1);
    world.loadLevel(1);
    world.frames(2);
    const auto rectOf = [&](const char* name) {
        SceneObject* o = named(*world.runtime, name);
        EXPECT_NE(o, nullptr) << name;
        const UiElement* e = o ? o->get<Text>() : nullptr;
        return e ? e->rect(world.runtime->screenSize()) : ScreenRect{};
    };
    const ScreenRect line = rectOf("LevelProgressText");
    EXPECT_EQ(textOf(*world.runtime, "LevelProgressText"), "Level 1  -  Car 1 of 3");
    for (const char* above : {"PracticeLabel", "PracticeHint"}) {
        const ScreenRect r = rectOf(above);
        EXPECT_LE(line.y + line.height, r.y) << "the level line runs into " << above;
    }
    world.duringFrame([&] { world.hub().PauseGameButton(); });
    EXPECT_EQ(named(*world.runtime, "ShowMeButton"), nullptr);
    EXPECT_TRUE(world.runtime->findComponents<ShowMe>().empty());
}

TEST(ParkingAidsTest, ThePlayersShareOfTheCoins) {
    struct Case {
        int gain, cars, shown, share;
    } cases[] = {{333, 3, 0, 333}, {333, 3, 1, 222}, {333, 3, 3, 0}, {333, 4, 1, 250}, {0, 4, 2, 0}, {333, 3, 5, 0}};
    for (const Case& c : cases) EXPECT_EQ(ShowMe::playersShare(c.gain, c.cars, c.shown), c.share) << c.cars << c.shown;
}

}  // namespace
