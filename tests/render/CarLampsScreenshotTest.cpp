// A car of a level seen from the follow camera: its brake lamps glow while it
// brakes to a stop and are dark while it drives on, and its reverse lamps
// glow white while it backs up. Checked on the frame's pixels.
#include <gtest/gtest.h>

#include "engine/input/Input.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/view/Light.hpp"
#include "game/vehicle/CarController.hpp"
#include "render/LevelScreenshot.hpp"

namespace quendrel {
namespace {

bool glowsRed(Rgb c) { return c.r > 200 && c.g < 110 && c.b < 110; }
bool glowsWhite(Rgb c) { return c.r > 215 && c.g > 215 && c.b > 200; }

TEST(CarLampsScreenshotTest, BrakeLampsGlowWhileBrakingAndReverseLampsWhileBackingUp) {
    LevelScreenshot game(1);
    ASSERT_TRUE(game.started());
    SceneObject* car = game.runtime().findWithTag("Car1");
    ASSERT_NE(car, nullptr);
    CarController* controller = car->get<CarController>();
    ASSERT_NE(controller, nullptr);
    Input& input = Input::of(game.runtime());
    const Rgb asphalt{60, 60, 62};
    auto lamp = [&](const Ref<Light>& light) { return game.colourAt(light->object().position(), asphalt); };
    auto speed = [&] { return glm::length(controller->thisrb->velocity()); };

    // Driving on: the brake lamps are dark.
    input.keyDown(Key::W);
    ASSERT_TRUE(game.framesUntil([&] { return speed() > 3.f; }, 300)) << "the car never got going";
    game.shot("lamps_driving");
    const Rgb driving = lamp(controller->brakeLight01);
    EXPECT_FALSE(glowsRed(driving)) << "brake lamp while driving: " << driving.r << ", " << driving.g << ", "
                                    << driving.b;

    // Braking to a stop: both glow red.
    input.keyUp(Key::W);
    input.keyDown(Key::S);
    ASSERT_TRUE(game.framesUntil([&] { return speed() < 0.3f; }, 300)) << "the car never stopped";
    game.shot("lamps_braking");
    for (const Ref<Light>* light : {&controller->brakeLight01, &controller->brakeLight02}) {
        const Rgb braking = lamp(*light);
        EXPECT_TRUE(glowsRed(braking)) << "brake lamp while braking: " << braking.r << ", " << braking.g << ", "
                                       << braking.b;
    }

    // Held on, the brake backs the car up: the reverse lamps glow white.
    ASSERT_TRUE(game.framesUntil([&] { return controller->revereLight01->isActiveAndEnabled(); }, 600))
        << "the car never backed up";
    game.shot("lamps_reversing");
    const Rgb reversing = lamp(controller->revereLight01);
    EXPECT_TRUE(glowsWhite(reversing)) << "reverse lamp: " << reversing.r << ", " << reversing.g << ", "
                                       << reversing.b;
    input.keyUp(Key::S);
}

}  // namespace
}  // namespace quendrel
