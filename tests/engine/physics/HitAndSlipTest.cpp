// What the physics tells the sounds: how fast a touch closed, and how fast a
// tyre slides sideways over the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsScene.hpp"

using namespace quendrel;
using namespace quendrel::testing_physics;

namespace {

class ImpactLog : public Cloneable<ImpactLog> {
public:
    std::vector<float> speeds;
    void onContactStart(const Contact& c) override { speeds.push_back(c.impactSpeed); }
};

TEST(ContactStrength, ATouchReportsTheSpeedItClosedAt) {
    // Dropped onto the ground from a height: it lands at sqrt(2 g h).
    for (float height : {0.2f, 1.25f, 3.2f}) {
        SCOPED_TRACE(height);
        PhysicsScene s;
        SceneObject& box = s.rt.createObject("Box");
        box.setPosition({0.f, 0.5f + height, 0.f});
        box.add<BoxCollider>(Vec3{1.f});
        box.add<RigidBody>(10.f);
        ImpactLog& log = box.add<ImpactLog>();
        s.steps(100);
        ASSERT_FALSE(log.speeds.empty());
        // Within one step's fall of gravity (0.2 units/s) of the landing speed.
        EXPECT_NEAR(log.speeds.front(), std::sqrt(2.f * 9.81f * height), 0.3f);
    }
}

TEST(TyreSlip, AGrippingTyreDoesNotSlideAndAShovedCarDoes) {
    PhysicsScene s;
    Car car = s.addCar({0.f, 0.05f, 0.f});
    s.steps(30);
    car.motor(1200.f);
    car.steer(-30.f);  // a turn at walking pace
    s.steps(60);
    ASSERT_GT(car.forwardSpeed(), 1.f);
    for (VehicleWheel* w : {car.wheels[2], car.wheels[3]}) EXPECT_LT(std::fabs(w->sideSlip()), 0.2f) << "rear tyres roll";

    car.motor(0.f);
    car.steer(0.f);
    car.body->setVelocity(car.root->right() * 6.f);  // shoved sideways
    s.steps(1);
    for (VehicleWheel* w : car.wheels) EXPECT_GT(w->sideSlip(), 3.f) << "sliding toward the car's right";
}

}  // namespace
