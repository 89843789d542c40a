// How a 1.3 t car drives with the game's torques, measured in the simulation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/physics/PhysicsScene.hpp"

using namespace quendrel;
using namespace quendrel::testing_physics;

namespace {

// Drives the test car in the simulation and holds the results against ranges. Each HandlingCase
// pairs a measuring function with bounds; one parameterised test builds a fresh scene, lets the
// car settle, runs the function and compares its result, so a case may leave the car in any
// condition. Two tests at the end check frozen axes on the same kind of car. kStep must equal the
// frame length in PhysicsScene::steps, or the measured seconds are wrong.
constexpr float kStep = 0.02f;

// Seconds until the body speed reaches 5, or -1.
float secondsToSpeed5(PhysicsScene& s, Car& car) {
    // Gives up after 500 steps, which is 10 s. Reaching the speed at i = 125 means 2.5 s; the -1
    // lies below both ranges that use it, so a car that is too slow fails the case.
    for (int i = 1; i <= 500; ++i) {
        s.steps(1);
        if (car.body->speed() >= 5.f) return i * kStep;
    }
    return -1.f;
}

// One second for the car, placed 0.05 m up, to come to rest, so that the drop does not count in a
// measurement.
void settle(PhysicsScene& s) { s.steps(50); }

// Leaves the motor at 1200 on return; callers that want the car to coast set it to 0 themselves.
// It also returns after 500 steps if 5 was not reached.
void speedUpTo5(PhysicsScene& s, Car& car) {
    car.motor(1200.f);
    for (int i = 0; i < 500 && car.body->speed() < 5.f; ++i) s.steps(1);
}

// Diameter of the circle the outer front wheel draws at full lock.
float turningCircle(PhysicsScene& s, Car& car, float steer) {
    car.motor(1200.f);
    car.steer(steer);
    s.steps(300);
    // Positive steer turns right, so the left front wheel runs on the outside.
    VehicleWheel* outer = steer > 0 ? car.wheels[0] : car.wheels[1];
    float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
    // The sample must contain a whole lap for the extents to be the diameter: a circle 12 m across
    // is 37.7 m round, which in these 10 s takes at least 3.8 m/s.
    for (int i = 0; i < 500; ++i) {
        s.steps(1);
        const Vec3 p = outer->contactPoint();
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
    }
    return 0.5f * ((maxX - minX) + (maxZ - minZ));
}

struct HandlingCase {
    const char* name;
    std::function<float(PhysicsScene&, Car&)> measure;
    float low, high;
};

class Handling : public ::testing::TestWithParam<HandlingCase> {};

TEST_P(Handling, MeasuresWithinRange) {
    PhysicsScene s;
    Car car = s.addCar({0.f, 0.05f, 0.f});
    settle(s);
    const HandlingCase& c = GetParam();
    const float value = c.measure(s, car);
    EXPECT_GE(value, c.low) << c.name;
    EXPECT_LE(value, c.high) << c.name;
}

// The case names hold spaces and signs, which GoogleTest does not accept in a test name, so the
// tests are called case0, case1 and so on by position, and the readable name goes into the failure
// message. A case put in the middle renumbers those after it.
INSTANTIATE_TEST_SUITE_P(
    Car1300kg, Handling,
    ::testing::Values(HandlingCase{"gas: seconds from rest to speed 5",
                                   [](PhysicsScene& s, Car& car) {
                                       car.motor(1200.f);
                                       return secondsToSpeed5(s, car);
                                   },
                                   2.f, 3.f},
                      HandlingCase{"gas: top speed, moving forward",
                                   [](PhysicsScene& s, Car& car) {
                                       car.motor(1200.f);
                                       s.steps(1000);
                                       return car.forwardSpeed();
                                   },
                                   9.f, 11.f},
                      HandlingCase{"reverse torque: seconds from rest to speed 5",
                                   [](PhysicsScene& s, Car& car) {
                                       car.motor(-1200.f);
                                       return secondsToSpeed5(s, car);
                                   },
                                   2.f, 3.f},
                      HandlingCase{"reverse torque: top speed, moving backward",
                                   [](PhysicsScene& s, Car& car) {
                                       car.motor(-1200.f);
                                       s.steps(1000);
                                       // Negated, so that a car moving forward gives a negative
                                       // value and fails.
                                       return -car.forwardSpeed();
                                   },
                                   9.f, 11.f},
                      HandlingCase{"lighter torque (500): lower top speed",
                                   [](PhysicsScene& s, Car& car) {
                                       // This is 500/1200 of the torque used above, and the same
                                       // share of a top speed of 10 is about 4.2, inside the
                                       // range.
                                       car.motor(500.f);
                                       s.steps(1000);
                                       return car.forwardSpeed();
                                   },
                                   3.f, 5.f},
                      HandlingCase{"brake 50000 with the last motor torque on: metres from speed 5 to rest",
                                   [](PhysicsScene& s, Car& car) {
                                       speedUpTo5(s, car);
                                       const Vec3 from = car.root->position();
                                       car.brake(50000.f);  // the motor keeps +1200, as with no pedal held
                                       s.steps(150);
                                       // EXPECT and not ASSERT: a fatal assertion returns without
                                       // a value, which does not compile in a function returning
                                       // float. The check confirms that the distance was measured
                                       // to a standstill.
                                       EXPECT_LT(car.body->speed(), 0.05f);
                                       return glm::length(car.root->position() - from);
                                   },
                                   0.3f, 1.5f},
                      HandlingCase{"brake held on flat ground: creep in metres over 10 s",
                                   [](PhysicsScene& s, Car& car) {
                                       car.motor(1200.f);
                                       car.brake(50000.f);
                                       const Vec3 from = car.root->position();
                                       s.steps(500);
                                       return glm::length(car.root->position() - from);
                                   },
                                   0.f, 0.01f},
                      HandlingCase{"steer +35: turning circle in metres",
                                   [](PhysicsScene& s, Car& car) { return turningCircle(s, car, 35.f); }, 10.f, 12.f},
                      HandlingCase{"steer -35: turning circle in metres",
                                   [](PhysicsScene& s, Car& car) { return turningCircle(s, car, -35.f); }, 10.f, 12.f},
                      HandlingCase{"steer +35 turns right: metres the car moved to +X",
                                   [](PhysicsScene& s, Car& car) {
                                       car.motor(1200.f);
                                       car.steer(35.f);
                                       // After 1.2 s the car is still at the start of its circle.
                                       // It began at x = 0 facing +Z, so a left turn would give a
                                       // negative x.
                                       s.steps(60);
                                       return car.root->position().x;
                                   },
                                   0.3f, 10.f},
                      // Bullet turns the wheel by the velocity that already holds the next
                      // step's push (about 2 % at top speed).
                      HandlingCase{"rpm at top speed over rpm of rolling without slip",
                                   [](PhysicsScene& s, Car& car) {
                                       car.motor(1200.f);
                                       s.steps(1000);
                                       // Speed over radius is radians per second, and 60 / (2 pi)
                                       // turns that into rpm: 10 m/s on a radius of 0.5 m would be
                                       // 191. Wheel 2 is a rear one, which steer leaves alone.
                                       const float rolling =
                                           car.forwardSpeed() / car.wheels[2]->radius * 60.f / (2.f * 3.14159265f);
                                       return car.wheels[2]->rpm() / rolling;
                                   },
                                   0.97f, 1.03f},
                      HandlingCase{"coasting with no drag and no torque: speed lost in 3 s",
                                   [](PhysicsScene& s, Car& car) {
                                       // With drag off, the loss has to come from the rolling car
                                       // itself; one that rolls on without slowing fails the lower
                                       // bound of 0.2.
                                       car.body->setDrag(0.f);
                                       speedUpTo5(s, car);
                                       car.motor(0.f);
                                       const float before = car.body->speed();
                                       s.steps(150);
                                       return before - car.body->speed();
                                   },
                                   0.2f, 2.f},
                      HandlingCase{"drag 10 on a rolling car: speed after 1 s",
                                   [](PhysicsScene& s, Car& car) {
                                       speedUpTo5(s, car);
                                       car.motor(0.f);
                                       car.body->setDrag(10.f);
                                       s.steps(50);
                                       return car.body->speed();
                                   },
                                   0.f, 0.05f},
                      HandlingCase{"standing car: body speed",
                                   [](PhysicsScene& s, Car& car) {
                                       s.steps(20);
                                       return car.body->speed();
                                   },
                                   0.f, 0.02f}),
    [](const ::testing::TestParamInfo<HandlingCase>& info) { return "case" + std::to_string(info.index); });

// The full constraint set holds a moving car still, against gravity and its motor.
TEST(Constraints, FullSetHoldsAMovingCarStill) {
    PhysicsScene s;
    Car car = s.addCar({0.f, 0.05f, 0.f});
    settle(s);
    speedUpTo5(s, car);
    car.steer(35.f);
    car.body->setConstraints(RigidBody::FreezeAll);
    ASSERT_EQ(car.body->constraints(), 126);
    // Taken after the freeze, with the motor still at 1200 from speedUpTo5, so drift over the next
    // 2 s shows.
    const Vec3 p = car.root->position();
    const Quat q = car.root->rotation();
    s.steps(100);
    EXPECT_LT(glm::length(car.root->position() - p), 1e-4f);
    // q and -q are the same rotation, hence fabs. The dot product is the cosine of half the angle
    // between the two: 0.99999 allows about 0.5 degrees.
    EXPECT_GT(std::fabs(glm::dot(car.root->rotation(), q)), 0.99999f);
    EXPECT_LT(car.body->speed(), 1e-4f);
}

TEST(Constraints, FrozenRotationKeepsHeadingWhileMoving) {
    PhysicsScene s;
    Car car = s.addCar({0.f, 0.05f, 0.f});
    settle(s);
    car.body->setConstraints(RigidBody::FreezeRotationY);
    car.motor(1200.f);
    car.steer(35.f);
    s.steps(100);
    // The car must really move, or an unchanged heading would prove nothing about the frozen axis.
    EXPECT_GT(car.body->speed(), 1.f);
    EXPECT_NEAR(car.root->localEulerDegrees().y, 0.f, 0.5f);
}

}  // namespace
