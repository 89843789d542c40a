// The car's sounds as they follow the driving: the tyres squeal in hard turns
// and hard stops but never in a parking manoeuvre, the engine's load layer
// swells under the motor at the engine's own pitch, and the pause panel holds
// the car's loops.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "game/vehicle/CarSounds.hpp"
#include "support/FramePace.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

// An open lot: nothing to hit however fast the car goes.
void openLot(GameWorld& world) {
    CarController::reverse(*world.runtime) = false;
    world.loadLevel(1, [](content::LevelLayout& l) {
        l.obstacles.clear();
        l.groundHalfSize = 120.f;
    });
    world.frames(1);
}

void hold(GameWorld& world, const std::set<Key>& keys) {
    for (Key k : {Key::UpArrow, Key::DownArrow, Key::LeftArrow, Key::RightArrow})
        keys.count(k) ? world.input().keyDown(k) : world.input().keyUp(k);
}

CarSounds& soundsOf(GameWorld& world) { return *world.car(0)->get<CarSounds>(); }

class TyreSquealTest : public ::testing::TestWithParam<FramePace> {};

TEST_P(TyreSquealTest, HardTurnsAndHardStopsSquealAndParkingDoesNot) {
    struct Case {
        const char* name;
        double gasSeconds;  // from a standstill, straight ahead
        std::set<Key> then;
        double thenSeconds;
        bool squeals;
    } cases[] = {
        // Parking: up to about speed 3.5, on full lock, and letting go to stop.
        {"crawl, then stop", 1.0, {}, 1.5, false},
        {"parking speed, then stop", 1.6, {}, 1.5, false},
        {"crawl on full lock", 1.0, {Key::UpArrow, Key::LeftArrow}, 2.0, false},
        {"parking speed on full lock", 1.6, {Key::UpArrow, Key::RightArrow}, 1.5, false},
        {"backing up on full lock", 0.0, {Key::DownArrow, Key::LeftArrow}, 3.0, false},
        // Driving: at about speed 7.
        {"fast, then stop", 4.0, {}, 1.5, true},
        {"fast on full lock", 4.0, {Key::UpArrow, Key::RightArrow}, 1.5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameWorld world;
        openLot(world);
        FrameTimes times(GetParam());
        AudioSource* squeal = soundsOf(world).tyreSqueal.get();
        ASSERT_NE(squeal, nullptr);
        auto drive = [&](const std::set<Key>& keys, double seconds) {
            hold(world, keys);
            bool heard = false;
            for (double t = 0.0; t < seconds;) {
                const double dt = times.next();
                world.frames(1, dt);
                t += dt;
                heard = heard || squeal->isPlaying();
            }
            return heard;
        };
        EXPECT_FALSE(drive({Key::UpArrow}, c.gasSeconds)) << "pulling away straight";
        EXPECT_EQ(drive(c.then, c.thenSeconds), c.squeals);
        hold(world, {});
        world.play(2.0);
        EXPECT_FALSE(squeal->isPlaying()) << "standing, the tyres are quiet";
    }
}

INSTANTIATE_TEST_SUITE_P(Paces, TyreSquealTest, ::testing::ValuesIn(kFramePaces),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(CarSoundsTest, TheLoadLayerSwellsUnderTheMotorAtTheEnginesPitch) {
    GameWorld world;
    openLot(world);
    CarSounds& sounds = soundsOf(world);
    AudioSource& engine = *sounds.engineSound;
    AudioSource& layer = *sounds.engineLoad;
    EXPECT_FLOAT_EQ(layer.volume(), 0.f) << "standing on the brake";

    hold(world, {Key::UpArrow});
    world.play(1.5);
    const float speed = world.controller(0).currentSpeed;
    ASSERT_GT(speed, 5.f);
    EXPECT_FLOAT_EQ(engine.pitch(), speed / 10.f + 0.25f) << "the engine keeps its pitch rule";
    EXPECT_FLOAT_EQ(layer.pitch(), engine.pitch());
    EXPECT_GT(sounds.load(), 0.95f);
    EXPECT_NEAR(layer.volume(), engine.volume() * CarSounds::kLoadMix, 0.05f);
    EXPECT_TRUE(layer.isPlaying());

    hold(world, {});  // off the gas: the brakes hold, the motor is idle
    world.play(1.5);
    EXPECT_FLOAT_EQ(engine.pitch(), 0.2f);
    EXPECT_FLOAT_EQ(layer.pitch(), 0.2f);
    EXPECT_LT(layer.volume(), 0.02f);

    hold(world, {Key::DownArrow});  // the brake pedal drives the motor backwards
    world.play(1.0);
    EXPECT_GT(sounds.load(), 0.95f);

    // A silenced engine (a parked car) silences its layer too.
    engine.setVolume(0.f);
    world.frames(1);
    EXPECT_FLOAT_EQ(layer.volume(), 0.f);
}

TEST(CarSoundsTest, ThePausePanelHoldsTheCarsLoopsAndResumeLetsThemGo) {
    GameWorld world;
    openLot(world);
    CarSounds& sounds = soundsOf(world);
    hold(world, {Key::UpArrow});
    world.play(3.0);
    hold(world, {Key::UpArrow, Key::RightArrow});
    world.play(0.5);
    ASSERT_TRUE(sounds.tyreSqueal->isPlaying());

    world.duringFrame([&] { world.hub().PauseGameButton(); });
    world.frames(1);
    for (const Ref<AudioSource>& s : sounds.heldWhilePaused) EXPECT_TRUE(s->isPaused()) << s->object().name();
    EXPECT_TRUE(sounds.tyreSqueal->isPlaying()) << "held, not ended";
    world.play(2.0);
    EXPECT_TRUE(sounds.tyreSqueal->isPaused());

    world.duringFrame([&] { world.hub().ResumeGameButton(); });
    world.frames(1);
    for (const Ref<AudioSource>& s : sounds.heldWhilePaused) EXPECT_FALSE(s->isPaused());
    EXPECT_TRUE(sounds.engineSound->isPlaying());
}

}  // namespace
