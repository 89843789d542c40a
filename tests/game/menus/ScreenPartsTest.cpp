// The small parts of the menu screens: the loading screen's spinning circles and
// the splash timer.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/view/ImageRotation.hpp"
#include "game/menus/SplashScript.hpp"
#include "game/menus/Utilities.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

// The circles turn by a fixed 2.5 degrees a frame whatever the frame time, so the speed in degrees
// per second follows the frame rate: 30 x 2.5 = 75, 50 x 2.5 = 125, 60 x 2.5 = 150.
struct SpinCase {
    int framesPerSecond;
    float degreesPerSecond;
};

class SpinningCirclesTest : public ::testing::TestWithParam<SpinCase> {};

TEST_P(SpinningCirclesTest, BothCirclesTurnClockwiseByAStepEveryFrame) {
    MenuWorld world;
    world.runtime->loadScene(2);
    auto* spinner = world.runtime->findComponent<Utilities>();
    ASSERT_NE(spinner, nullptr);
    SceneObject& grey = *spinner->GrayCirlce;
    SceneObject& orange = *spinner->OrangeCirlce;
    const int fps = GetParam().framesPerSecond;
    // The division is a whole-number one, so a frame rate here must be a multiple of ten to give
    // exactly a tenth of a second. At 30 a second it runs 3 frames and expects 7.5 degrees.
    world.runtime->runFrames(fps / 10, 1.0 / fps);  // a tenth of a second
    const float expected = GetParam().degreesPerSecond / 10.f;
    for (SceneObject* circle : {&grey, &orange}) {
        EXPECT_NEAR(circle->get<ImageRotation>()->degrees, expected, 1e-3f) << "clockwise on the screen";
        EXPECT_NEAR(circle->localEulerDegrees().z, -expected, 1e-3f) << "about its own z axis";
    }
}

INSTANTIATE_TEST_SUITE_P(FrameRates, SpinningCirclesTest,
                         ::testing::Values(SpinCase{30, 75.f}, SpinCase{60, 150.f}, SpinCase{50, 125.f}));

// With the orange circle destroyed the grey one must go on turning: three frames of 2.5 degrees
// make the 7.5 expected.
TEST(SpinningCirclesTest, AMissingCircleIsAConfigurationErrorNotACrash) {
    MenuWorld world;
    world.runtime->loadScene(2);
    auto* spinner = world.runtime->findComponent<Utilities>();
    world.runtime->destroy(*spinner->OrangeCirlce);
    world.frames(3);
    EXPECT_NEAR(spinner->GrayCirlce->get<ImageRotation>()->degrees, 7.5f, 1e-3f);
}

TEST(SplashScriptTest, OpensTheGameplaySceneAfterSixSecondsWhateverTheSceneSet) {
    MenuWorld world;
    world.store().setInt("LevelNumber", 1);
    // The scene asks for one second, yet the bounds below hold the wait to six, so the timer set
    // by the scene must not count.
    world.runtime->scenes().add(
        5, "splash", [](SceneBuild& build) { build.runtime().createObject("Splash").add<SplashScript>().Timer = 1.f; });
    world.runtime->loadScene(5);
    const int frames = world.framesUntil([&] { return world.scene() != 5; }, GameWorld::framesFor(8.0));
    EXPECT_GE(frames, GameWorld::framesFor(6.0));
    EXPECT_LE(frames, GameWorld::framesFor(6.0) + 1);
    EXPECT_EQ(world.scene(), 1);
}

}  // namespace
