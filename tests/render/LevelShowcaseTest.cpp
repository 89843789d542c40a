// Four levels caught at the moment that shows what each brings, played by the
// autopilot through the whole program and drawn under SDL's offscreen driver:
// the sequencer's HUD bar filling, backing in between parked cars, the narrow
// gate, and waiting for crossing traffic. QUENDREL_DOCS=folder keeps the
// pictures for the documentation.
#include <gtest/gtest.h>

#include <functional>

#include "engine/physics/RigidBody.hpp"
#include "engine/ui/Image.hpp"
#include "game/hud/General.hpp"
#include "game/parking/ParkingAutopilot.hpp"
#include "game/props/CarScript.hpp"
#include "game/vehicle/CarController.hpp"
#include "render/LevelScreenshot.hpp"

namespace quendrel {
namespace {

SceneObject* carInPlay(Runtime& rt) {
    General* hub = General::Instance(rt);
    return hub ? hub->activeCarController.get() : nullptr;
}

float speedOf(const SceneObject* car) {
    const RigidBody* body = car ? car->get<RigidBody>() : nullptr;
    return body ? glm::dot(body->velocity(), car->forward()) : 0.f;
}

// The nearest moving vehicle of the traffic, or none.
SceneObject* nearestTraffic(Runtime& rt, const SceneObject& car, float within) {
    SceneObject* best = nullptr;
    for (CarScript* mover : rt.findComponents<CarScript>()) {
        if (!mover->object().compareTag("Obstacle")) continue;
        const float d = glm::distance(mover->object().position(), car.position());
        if (d < within) {
            within = d;
            best = &mover->object();
        }
    }
    return best;
}

void keep(const std::string& name, const LevelScreenshot& game) {
    if (const char* docs = std::getenv("QUENDREL_DOCS"))
        render::writePng(std::filesystem::path(docs) / (name + ".png"), game.width(), game.height(), game.pixels());
}

// The car waits for the traffic this near, short of its lane.
constexpr float kTrafficNear = 10.f;

struct Moment {
    int level;
    const char* name;
    std::function<bool(LevelScreenshot&)> reached;
    // Where the camera looks from, relative to the car in play; none: the game's own camera.
    std::optional<Vec3> from;
};

TEST(LevelShowcaseTest, EachLevelsNewThingIsSeenInPlay) {
    const Moment moments[] = {
        {1, "level01-sequencer",
         [](LevelScreenshot& game) {
             const General* hub = General::Instance(game.runtime());
             return hub && hub->parkingOneSprite->activeInHierarchy() && hub->parkingOneBar->fillAmount() > 0.5f;
         },
         std::nullopt},
        {4, "level04-parallel",
         [](LevelScreenshot& game) {
             const SceneObject* car = carInPlay(game.runtime());
             return car && car->name() == "Car1" && speedOf(car) < -0.5f && car->position().x > 3.2f;
         },
         Vec3{-7.f, 9.f, 8.f}},
        {5, "level05-gate",
         [](LevelScreenshot& game) {
             const SceneObject* car = carInPlay(game.runtime());
             return car && car->name() == "Car1" && std::fabs(car->position().z + 3.f) < 1.f;
         },
         Vec3{-6.f, 8.f, -10.f}},
        {6, "level06-traffic",
         [](LevelScreenshot& game) {
             const SceneObject* car = carInPlay(game.runtime());
             return car && std::fabs(speedOf(car)) < 0.05f && car->position().z > -12.f &&
                    nearestTraffic(game.runtime(), *car, kTrafficNear);
         },
         Vec3{-8.f, 9.f, -9.f}},
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        LevelScreenshot game(m.level);
        ASSERT_TRUE(game.started());
        game.runtime().createObject("driver").add<ParkingAutopilot>();
        ASSERT_TRUE(game.framesUntil([&] { return m.reached(game); }, 60 * 120)) << "the moment never came";
        SceneObject* car = carInPlay(game.runtime());
        ASSERT_NE(car, nullptr);
        if (m.from) game.lookAt(car->position() + *m.from, car->position());
        game.shot(m.name);
        keep(m.name, game);
        // The car in play is drawn in its own paint, not the asphalt around it.
        const Rgb asphalt = game.pixelAt(car->position() + car->right() * 3.5f);
        const Rgb body = game.colourAt(car->position() + Vec3{0.f, 0.3f, 0.f}, asphalt);
        EXPECT_GT(distance(body, asphalt), 90) << "car (" << body.r << ", " << body.g << ", " << body.b << ")";
        if (m.level == 6) {
            const SceneObject* traffic = nearestTraffic(game.runtime(), *car, kTrafficNear);
            ASSERT_NE(traffic, nullptr);
            const Rgb passing = game.colourAt(traffic->position() + Vec3{0.f, 0.6f, 0.f}, asphalt);
            EXPECT_GT(distance(passing, asphalt), 90) << "the passing car is drawn where it drives";
        }
        EXPECT_FLOAT_EQ(CarController::healthValue(game.runtime()), 1.f);
    }
}

}  // namespace
}  // namespace quendrel
