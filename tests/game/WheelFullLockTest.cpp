// The steering wheel reaches the car's full lock: a car steered by the wheel
// turned to its stop, by a finger or by an arrow key, drives the circle the
// held arrow button drives; in wheel mode the arrow keys turn the wheel.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/input/TouchControls.hpp"
#include "game/vehicle/CameraController.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Steering {
    const char* name;
    int mode;                                 // the stored control mode
    std::function<void(GameWorld&)> turnRight;  // to full right, every frame
};

SteeringWheel* wheelOf(GameWorld& w) {
    SceneObject* o = w.hub().steeringWheel.get();
    return o ? o->get<SteeringWheel>() : nullptr;
}

// A finger on the wheel's rim swept clockwise by a sixth of a turn a frame.
struct FingerOnTheRim {
    float angle = 3.14159265f / 2.f;  // from the top of the wheel
    bool down = false;
    void operator()(GameWorld& w) {
        SteeringWheel* wheel = wheelOf(w);
        if (!wheel) return;
        const ScreenRect r = wheel->rect(w.runtime->screenSize());
        const float radius = 0.4f * std::min(r.width, r.height);
        const glm::vec2 at = r.center() + radius * glm::vec2{std::cos(angle), std::sin(angle)};
        if (!down) {
            w.input().touchDown(77, at);
            down = true;
        } else {
            w.input().touchMove(77, at);
        }
        if (angle > -3.f) angle -= 0.5f;  // clockwise, then held at the stop
    }
};

const Steering kSteering[] = {
    {"arrowButtons", 1, [](GameWorld& w) { w.input().keyDown(Key::RightArrow); }},
    {"wheelByArrowKey", 3, [](GameWorld& w) { w.input().keyDown(Key::RightArrow); }},
    {"wheelByFinger", 3, FingerOnTheRim{}},
};

void PrintTo(const Steering& s, std::ostream* out) { *out << s.name; }

// An empty lot: only the car in play, its mates parked far off in a corner.
void openLot(content::LevelLayout& layout) {
    layout.obstacles.clear();
    layout.traffic.clear();
    for (std::size_t k = 1; k < layout.cars.size(); ++k)
        layout.cars[k].start = {-35.f + 3.f * static_cast<float>(k), 35.f, 0.f};
}

// The diameter of the circle the car drives at full right lock from a standstill:
// the distance between where it faces north and where it faces south.
float turningCircle(const Steering& s, float& wheelTurn) {
    GameWorld world;
    world.store().setInt("Controller", s.mode);
    world.loadLevel(1, openLot);
    world.runtime->runFrames(2, kFrame);
    std::function<void(GameWorld&)> turn = s.turnRight;
    SceneObject& car = *world.car(0);
    // Full lock first, standing still.
    for (int i = 0; i < 60; ++i) {
        turn(world);
        world.runtime->runFrame(kFrame);
    }
    wheelTurn = wheelOf(world) ? wheelOf(world)->angle() : 0.f;
    const Vec3 north = car.position();
    EXPECT_NEAR(headingDegrees(car), 0.f, 2.f) << "still facing north";
    float turned = 0.f, last = headingDegrees(car);
    world.input().keyDown(Key::UpArrow);
    for (int i = 0; i < 60 * 20 && turned < 180.f; ++i) {
        turn(world);
        world.runtime->runFrame(kFrame);
        float h = headingDegrees(car);
        float d = h - last;
        if (d > 180.f) d -= 360.f;
        if (d < -180.f) d += 360.f;
        turned += d;
        last = h;
    }
    EXPECT_GE(turned, 180.f) << s.name << ": the car turns half round within 20 s";
    EXPECT_FLOAT_EQ(CarController::healthValue(*world.runtime), 1.f) << s.name << ": nothing hit on the way";
    const Vec3 south = car.position();
    return std::hypot(south.x - north.x, south.z - north.z);
}

class WheelFullLockTest : public ::testing::TestWithParam<Steering> {};

TEST_P(WheelFullLockTest, TheWheelAtItsStopDrivesTheArrowsCircle) {
    float arrowTurn = 0.f, wheelTurn = 0.f;
    const float arrows = turningCircle(kSteering[0], arrowTurn);
    const float wheel = turningCircle(GetParam(), wheelTurn);
    EXPECT_GT(arrows, 4.f);
    EXPECT_LT(arrows, 12.f) << "a car's turning circle";
    EXPECT_NEAR(wheel, arrows, 0.1f * arrows) << GetParam().name;
    EXPECT_NEAR(wheelTurn, 180.f, 1.f) << "the wheel, and its drawing, turned to its stop";
}

INSTANTIATE_TEST_SUITE_P(Steering, WheelFullLockTest, ::testing::Values(kSteering[1], kSteering[2]),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
