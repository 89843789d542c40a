// The effects drawn through the whole program under SDL's offscreen driver: a
// hard stop leaves dark marks on the ground behind the car, and a park sends a
// burst of confetti up over the bay. Checked on the frame's pixels, at 16:9
// and on a phone's shape.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/Input.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/view/EffectField.hpp"
#include "engine/view/GraphicsQuality.hpp"
#include "game/core/GameManager.hpp"
#include "game/core/GameplayScript.hpp"
#include "game/core/LevelState.hpp"
#include "game/parking/ParkingSpot.hpp"
#include "game/vehicle/CarController.hpp"
#include "render/LevelScreenshot.hpp"

namespace quendrel {
namespace {

int brightness(Rgb c) { return c.r + c.g + c.b; }

std::string shape(glm::ivec2 size) { return std::to_string(size.x) + "x" + std::to_string(size.y); }

const glm::ivec2 kShapes[] = {{1280, 720}, {960, 432}};

// The screenshot tests draw on Low to save the shadow map; the effects are
// switched on by themselves here.
EffectField* effectsOn(LevelScreenshot& game) {
    GraphicsQuality::of(game.runtime()).setHigh(true);
    return game.runtime().findComponent<EffectField>();
}

TEST(EffectsScreenshotTest, AHardStopDarkensTheGroundBehindTheCar) {
    for (glm::ivec2 size : kShapes) {
        SCOPED_TRACE(shape(size));
        LevelScreenshot game(1, size);
        ASSERT_TRUE(game.started());
        EffectField* field = effectsOn(game);
        ASSERT_NE(field, nullptr);
        SceneObject* car = game.runtime().findWithTag("Car1");
        ASSERT_NE(car, nullptr);
        RigidBody* body = car->get<RigidBody>();
        Input& input = Input::of(game.runtime());
        auto speed = [&] { return glm::length(body->velocity()); };

        input.keyDown(Key::W);
        game.frames(30);
        game.shot("effects_launch_" + shape(size));
        ASSERT_TRUE(game.framesUntil([&] { return speed() > 7.f; }, 600)) << "the car never got going";
        EXPECT_EQ(field->skidsLaid(), 0u) << "pulling away leaves no marks";
        input.keyUp(Key::W);
        game.frames(8);
        game.shot("effects_braking_" + shape(size));
        ASSERT_TRUE(game.framesUntil([&] { return speed() < 0.05f; }, 300)) << "the car never stopped";
        ASSERT_GT(field->skidsLaid(), 4u) << "a hard stop marks the ground";

        // Seen from above and behind, the middle of each mark is darker than
        // the asphalt beside it.
        const Vec3 back = -car->forward();
        game.lookAt(car->position() + back * 7.f + Vec3{0.f, 6.f, 0.f}, car->position() + back * 1.f);
        game.frames(60);  // the smoke clears
        game.shot("effects_marks_" + shape(size));
        const std::size_t laid = static_cast<std::size_t>(field->skidsLaid());
        int darker = 0, seen = 0;
        for (std::size_t i = 0; i < laid; ++i) {
            const SkidSegment& s = field->skidSlots()[i];
            const Vec3 mid = (s.from + s.to) * 0.5f;
            // Only the marks that come out from under the car's tail.
            if (glm::dot(mid - car->position(), back) < 2.4f) continue;
            ++seen;
            const Vec3 beside = mid + glm::normalize(s.sideFrom) * 0.45f;
            const int on = brightness(game.pixelAt(mid)), off = brightness(game.pixelAt(beside));
            if (on < off - 24) ++darker;
        }
        ASSERT_GT(seen, 4) << "the marks reach out behind the car";
        EXPECT_GT(darker, seen * 3 / 4) << darker << " of " << seen << " pieces";
    }
}

TEST(EffectsScreenshotTest, AParkSendsABurstUpOverTheBay) {
    for (glm::ivec2 size : kShapes) {
        SCOPED_TRACE(shape(size));
        LevelScreenshot game(1, size);
        ASSERT_TRUE(game.started());
        ASSERT_NE(effectsOn(game), nullptr);
        SceneObject* car = game.runtime().findWithTag("Car1");
        ASSERT_NE(car, nullptr);
        // The first car put down in its bay, lined up.
        const ParkingSpot* bay = nullptr;
        for (ParkingSpot* spot : game.runtime().findComponents<ParkingSpot>())
            if (spot->car.get() == car) bay = spot;
        ASSERT_NE(bay, nullptr);
        const Vec3 centre = bay->object().position();
        car->setPosition({centre.x, car->position().y, centre.z});
        car->setRotation(bay->object().rotation());
        game.lookAt(centre + bay->object().forward() * -9.f + Vec3{0.f, 5.f, 0.f}, centre + Vec3{0.f, 1.5f, 0.f});
        // Paper the lot has nowhere else: pink and sky blue pieces.
        auto paper = [&] {
            int count = 0;
            for (int y = 0; y < game.height(); ++y)
                for (int x = 0; x < game.width(); ++x) {
                    const Rgb c = game.pixel({x, y});
                    const bool pink = c.r > 210 && c.g > 60 && c.g < 150 && c.b > 100 && c.b < 190;
                    const bool blue = c.r < 110 && c.g > 150 && c.g < 215 && c.b > 230;
                    count += pink || blue ? 1 : 0;
                }
            return count;
        };
        game.frames(2);
        game.shot("effects_before_park_" + shape(size));
        const int before = paper();
        ASSERT_TRUE(game.framesUntil([&] { return LevelState::of(game.runtime()).carsParked == 1; }, 400))
            << "the car never parked";
        game.frames(24);
        game.shot("effects_park_" + shape(size));
        const int after = paper();
        EXPECT_GT(after, before + size.y) << "paper pixels before " << before << ", after " << after;
    }
}

}  // namespace
}  // namespace quendrel
