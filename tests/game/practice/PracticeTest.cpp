// Practice lots: a level's lot driven by the vehicle controller from the level
// selection, where hits only sound and nothing is stored.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "engine/audio/AudioSource.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/platform/services/Haptics.hpp"
#include "engine/ui/Text.hpp"
#include "game/core/Practice.hpp"
#include "game/vehicle/VehicleController.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool shown(const std::string& name, Runtime& rt) { return rt.findByName(name) != nullptr; }

// Each test's games are its own: a practice one starts ends with its game.
class PracticeTest : public ::testing::Test {};

// From the level selection to a practice lot and back to the menu: every car
// parked, the practice panel seen, and the settings file not changed by a byte.
TEST_F(PracticeTest, AFullPracticeRunLeavesTheSettingsFileAsItWas) {
    MenuWorld world;
    // A player part-way through: level 2 open, some coins, one level won with
    // two stars, and no control mode stored yet (a level would store one).
    world.store().setInt("Tutorial", 1);
    world.store().setInt("LEVEL02", 1);
    world.store().setInt("TotalCoins", 667);
    world.store().setInt("LevelNumber", 1);
    world.store().setInt("BestStars01", 2);
    world.store().setInt("GEM", 2);
    world.store().setInt("Stars", 2);
    world.editLevels(GameWorld::carsInTheirBays);  // the lot parks itself car after car
    world.runtime->loadScene(0);
    world.signIn();
    world.store().flushAndWait();
    const std::string before = fileBytes(world.store().file());
    ASSERT_FALSE(before.empty());

    ASSERT_TRUE(world.tap("PlayButton"));
    ASSERT_TRUE(world.tap("PracticeButton2"));
    ASSERT_EQ(world.scene(), 2) << "through the loading screen";
    const int eightSeconds = GameWorld::framesFor(8.0);  // the loading screen's five, and room
    ASSERT_LT(world.framesUntil([&] { return world.scene() == 1; }, eightSeconds), eightSeconds);
    world.frames(1);
    EXPECT_TRUE(Practice::active(*world.runtime));
    ASSERT_NE(GameplayScript::Instance(*world.runtime)->layoutGroup(2), nullptr);
    EXPECT_TRUE(GameplayScript::Instance(*world.runtime)->layoutGroup(2)->activeSelf())
        << "level 2's lot, not the stored level 1";
    EXPECT_TRUE(shown("PracticeLabel", *world.runtime)) << "the HUD says it is practice";
    EXPECT_EQ(world.runtime->findByName("LevelProgressText")->get<Text>()->text.rfind("Level 2", 0), 0u)
        << "the lot practised, not the stored level 1";
    EXPECT_FALSE(shown("starsFG", *world.runtime)) << "no meter to lose";
    EXPECT_FALSE(GameWorld::shown(world.hub().tutorialPanel));
    for (int k = 0; k < 3; ++k) {
        SceneObject* car = world.car(k);
        ASSERT_NE(car, nullptr);
        EXPECT_EQ(car->get<CarController>(), nullptr) << "car " << k;
        ASSERT_NE(car->get<VehicleController>(), nullptr) << "car " << k;
        EXPECT_EQ(car->get<VehicleController>()->enabled(), k == 0) << "only the car in play drives";
    }

    // Car after car is handed over to its vehicle controller.
    ASSERT_LT(world.framesUntil([&] { return GameplayScript::ParkedCounter(*world.runtime) == 1; }, 600), 600);
    ASSERT_LT(world.framesUntil([&] { return world.hub().activeCarController.get() == world.car(1); }, 400), 400);
    EXPECT_FALSE(world.car(0)->get<VehicleController>()->enabled());
    EXPECT_TRUE(world.car(1)->get<VehicleController>()->enabled());

    ASSERT_LT(world.framesUntil([&] { return GameWorld::shown(world.hub().completePanel); }, 2000), 2000);
    EXPECT_EQ(world.runtime->findByName("CompletePanelTitle")->get<Text>()->text, "Practice Complete");
    EXPECT_FALSE(shown("NextLevelButton", *world.runtime)) << "a practice lot leads to no next level";
    world.frames(100);
    EXPECT_EQ(world.runtime->findByName("StarRow"), nullptr) << "no stars are won in practice";

    ASSERT_TRUE(world.tap("CompleteMenuButton"));
    ASSERT_LT(world.framesUntil([&] { return world.scene() == 0; }, eightSeconds), eightSeconds);
    world.frames(1);
    EXPECT_FALSE(Practice::active(*world.runtime)) << "the menu ends the practice";
    world.store().flushAndWait();
    EXPECT_EQ(fileBytes(world.store().file()), before);
    EXPECT_EQ(world.services().localAnalytics().count("level_start"), 0u);
    EXPECT_EQ(world.services().localAnalytics().count("level_complete"), 0u);
}

// What the practice HUD says backs the car up does: the red pedal only brakes a
// practice car, the Reverse gear button puts it in reverse and the green pedal
// then backs it up, and the same button takes it out again.
TEST_F(PracticeTest, TheHudSaysHowToBackUpAndThatIsHowItBacksUp) {
    MenuWorld world;
    Practice::start(*world.runtime, 1);
    world.loadLevel(1);
    world.frames(2);
    const std::string hint = world.runtime->findByName("PracticeHint")->get<Text>()->text;
    EXPECT_NE(hint.find("to back up: Reverse gear, then green"), std::string::npos) << hint;
    EXPECT_EQ(world.runtime->findByName("ReverseCaption")->get<Text>()->text, "Reverse gear");
    SceneObject& car = *world.car(0);
    const auto drive = [&](Key pedal, double seconds) {
        const Vec3 from = car.position();
        world.input().keyDown(pedal);
        world.runtime->runFrames(static_cast<int>(seconds * 60.0), 1.0 / 60.0);
        world.input().keyUp(pedal);
        world.runtime->runFrames(60, 1.0 / 60.0);
        return glm::dot(car.position() - from, car.forward());
    };
    EXPECT_NEAR(drive(Key::DownArrow, 1.5), 0.f, 0.05f) << "the red pedal held long only brakes";
    ASSERT_TRUE(world.tap("ReverseButton"));
    EXPECT_LT(drive(Key::UpArrow, 0.8), -0.3f) << "in reverse gear the green pedal backs up";
    ASSERT_TRUE(world.tap("ReverseButton"));
    EXPECT_GT(drive(Key::UpArrow, 0.8), 0.3f) << "out of it, forward again";
}

// A locked level has no Practice button; an open one has.
TEST_F(PracticeTest, OnlyOpenLevelsOfferPractice) {
    MenuWorld world;
    world.store().setInt("LEVEL02", 1);
    world.runtime->loadScene(0);
    world.signIn();
    ASSERT_TRUE(world.tap("PlayButton"));
    EXPECT_TRUE(shown("PracticeButton1", *world.runtime));
    EXPECT_TRUE(shown("PracticeButton2", *world.runtime));
    ASSERT_TRUE(world.tap("Chapter1Next"));
    EXPECT_FALSE(shown("PracticeButton3", *world.runtime));
    EXPECT_FALSE(shown("PracticeButton4", *world.runtime));
    EXPECT_FALSE(Practice::active(*world.runtime));
}

// The car drives into one obstacle of each kind: each hit plays the crash
// sound, and costs no health, no haptic pulse and no store write.
TEST_F(PracticeTest, AHitOnAnyObstacleOnlyPlaysTheCrashSound) {
    using content::ObstacleKind;
    const struct Case {
        const char* what;
        ObstacleKind kind;
        Vec3 size;
    } cases[] = {{"wall", ObstacleKind::Wall, {6.f, 1.5f, 0.4f}},
                 {"cone", ObstacleKind::Cone, {0.5f, 0.75f, 0.5f}},
                 {"barrier", ObstacleKind::Barrier, {4.f, 1.f, 0.3f}},
                 {"parked car", ObstacleKind::ParkedCar, {1.8f, 1.4f, 4.2f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameWorld world;
        Practice::start(*world.runtime, 1);
        world.loadLevel(1, [&](content::LevelLayout& layout) {
            // Only this obstacle, 6 m ahead of the first car.
            layout.obstacles.clear();
            const content::GroundPose start = layout.cars[0].start;
            const float a = glm::radians(start.heading);
            content::ObstacleLayout o;
            o.kind = c.kind;
            o.size = c.size;
            o.pose = {start.x + std::sin(a) * 6.f, start.z + std::cos(a) * 6.f, start.heading};
            layout.obstacles.push_back(o);
        });
        world.frames(2);
        world.store().flushAndWait();
        const std::string before = fileBytes(world.store().file());
        VehicleController* driver = world.car(0)->get<VehicleController>();
        ASSERT_NE(driver, nullptr);
        AudioSource* crash = driver->crashSound.get();
        ASSERT_NE(crash, nullptr);
        ASSERT_NE(crash->clip, nullptr) << "a crash source with nothing to play";

        world.input().keyDown(Key::UpArrow);
        const int frames = world.framesUntil([&] { return crash->isPlaying(); }, 300);
        world.input().keyUp(Key::UpArrow);
        EXPECT_LT(frames, 300) << "the hit sounds";
        EXPECT_EQ(CarController::healthValue(*world.runtime), 1.f);
        EXPECT_EQ(Haptics::of(*world.runtime).pulseCount(), 0);
        EXPECT_FALSE(GameWorld::shown(world.hub().crashedImage));
        world.frames(50);
        world.store().flushAndWait();
        EXPECT_EQ(fileBytes(world.store().file()), before);
        Practice::end(*world.runtime);
    }
}

// Every shipped lot, made a practice lot, leaves nothing its car can hit with a
// tag the vehicle controller does not listen for.
TEST_F(PracticeTest, EveryPracticeLotTagsWhatCanBeHitForTheCrashSound) {
    const std::set<std::string> crashTags = {"Obstacles", "VLC", "Box", "RoadBlock", "Barrier"};
    for (int n = 1; n <= 10; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        GameWorld world;
        Practice::start(*world.runtime, n);
        world.loadLevel(n);
        world.frames(1);
        SceneObject* lot = GameplayScript::Instance(*world.runtime)->layoutGroup(n);
        ASSERT_NE(lot, nullptr);
        int solids = 0;
        std::function<void(SceneObject&)> walk = [&](SceneObject& o) {
            for (const auto& c : o.components())
                if (const auto* collider = dynamic_cast<const Collider*>(c.get()); collider && !collider->isTrigger()) {
                    // The car's own body is never hit by itself; every other solid is.
                    const bool playerCarPart = o.getInParents<VehicleController>() != nullptr &&
                                               o.getInParents<VehicleController>() ==
                                                   world.car(0)->get<VehicleController>();
                    if (playerCarPart) continue;
                    ++solids;
                    EXPECT_EQ(crashTags.count(o.tag()), 1u) << o.name() << " is tagged \"" << o.tag() << "\"";
                }
            for (SceneObject* child : o.children()) walk(*child);
        };
        walk(*lot);
        EXPECT_GT(solids, 0);
    }
}

}  // namespace
