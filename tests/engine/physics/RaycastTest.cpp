// Rays for game code: the closest collider, never the one the ray starts in.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/physics/PhysicsScene.hpp"

using namespace quendrel;
using namespace quendrel::testing_physics;

namespace {

// A car at the origin facing a wall at z = 10, with a bay volume at z = 5 between.
struct CarBeforeWall : ::testing::Test {
    CarBeforeWall() {
        wall = &s.rt.createObject("Wall");
        wall->setPosition({0.f, 1.f, 10.f});
        wall->add<BoxCollider>(Vec3{10.f, 2.f, 1.f});
        bay = &s.rt.createObject("Bay");
        bay->setTag("col1");
        bay->setPosition({0.f, 0.75f, 5.f});
        bay->add<BoxCollider>(Vec3{3.f, 1.5f, 1.f}).setTrigger(true);
        car = s.addCar({0.f, 0.05f, 0.f});
        s.steps(20);
    }
    // From inside the chassis, straight ahead.
    bool castAhead(RayHit& hit) {
        return s.world->raycast(car.root->position() + Vec3{0.f, 0.9f, 0.f}, car.root->forward(), 20.f, hit);
    }
    PhysicsScene s;
    SceneObject* wall = nullptr;
    SceneObject* bay = nullptr;
    Car car;
};

TEST_F(CarBeforeWall, RayFromInsideTheCarHitsTheTriggerVolumeNotTheCar) {
    RayHit hit;
    ASSERT_TRUE(castAhead(hit));
    EXPECT_EQ(hit.object, bay);
    EXPECT_EQ(hit.rigidBody, nullptr);
    EXPECT_NEAR(hit.distance, 4.5f - car.root->position().z, 0.01f);
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 0.01f);
}

TEST_F(CarBeforeWall, SwitchedOffVolumeAndColliderLetTheRayThrough) {
    RayHit hit;
    bay->get<BoxCollider>()->setEnabled(false);
    ASSERT_TRUE(castAhead(hit)) << "at once, without waiting for a step";
    EXPECT_EQ(hit.object, wall);
    EXPECT_NEAR(hit.distance, 9.5f - car.root->position().z, 0.01f);

    wall->get<BoxCollider>()->setEnabled(false);
    EXPECT_FALSE(castAhead(hit));
    wall->get<BoxCollider>()->setEnabled(true);
    EXPECT_TRUE(castAhead(hit));
    EXPECT_EQ(hit.object, wall);
}

TEST_F(CarBeforeWall, RayFromOutsideHitsTheCarWithItsBody) {
    RayHit hit;
    ASSERT_TRUE(s.world->raycast({0.f, 0.9f, -10.f}, kForward, 20.f, hit));
    EXPECT_EQ(hit.object, car.chassis);
    EXPECT_EQ(hit.rigidBody, car.body);
    EXPECT_NEAR(hit.point.z, car.root->position().z - 2.1f, 0.02f);
}

TEST_F(CarBeforeWall, RayFollowsTheCarAfterItMoves) {
    car.motor(1200.f);
    s.steps(50);
    RayHit hit;
    ASSERT_TRUE(s.world->raycast({0.f, 0.9f, -10.f}, kForward, 30.f, hit));
    EXPECT_EQ(hit.object, car.chassis);
    EXPECT_NEAR(hit.point.z, car.root->position().z - 2.1f, 0.05f);
}

TEST_F(CarBeforeWall, ShortOrDegenerateRaysHitNothing) {
    RayHit hit;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(s.world->raycast({0.f, 0.9f, 0.f}, kForward, 2.f, hit)) << "ends before the bay";
    EXPECT_FALSE(s.world->raycast({0.f, 0.9f, 0.f}, Vec3{0.f}, 20.f, hit));
    EXPECT_FALSE(s.world->raycast({0.f, 0.9f, 0.f}, kForward, 0.f, hit));
    EXPECT_FALSE(s.world->raycast({0.f, 0.9f, 0.f}, kForward, -5.f, hit));
    EXPECT_FALSE(s.world->raycast({nan, 0.9f, 0.f}, kForward, 20.f, hit));
    EXPECT_EQ(hit.collider, nullptr);
}

// A distance sensor's ray: solids only, and never its own car, even from outside it.
TEST_F(CarBeforeWall, FilteredRayPassesTriggersAndTheIgnoredBody) {
    RayHit hit;
    const RayFilter solids{true, nullptr};
    ASSERT_TRUE(s.world->raycast(car.root->position() + Vec3{0.f, 0.9f, 0.f}, car.root->forward(), 20.f, hit, solids));
    EXPECT_EQ(hit.object, wall) << "the bay volume in between is a trigger";
    EXPECT_NEAR(hit.distance, 9.5f - car.root->position().z, 0.01f);

    // From behind the car, through it: its own body is left out, the wall is not.
    const RayFilter notOwnCar{true, car.body};
    ASSERT_TRUE(s.world->raycast({0.f, 0.9f, -10.f}, kForward, 30.f, hit, notOwnCar));
    EXPECT_EQ(hit.object, wall);
    ASSERT_TRUE(s.world->raycast({0.f, 0.9f, -10.f}, kForward, 30.f, hit, solids));
    EXPECT_EQ(hit.object, car.chassis) << "another filter still sees the car";

    // The default filter is the plain ray's: triggers count.
    ASSERT_TRUE(s.world->raycast(car.root->position() + Vec3{0.f, 0.9f, 0.f}, car.root->forward(), 20.f, hit, {}));
    EXPECT_EQ(hit.object, bay);
}

// Rays cast together give, ray by ray, what each gives alone: the same
// collider, body, distance and normal, for every filter, with unusable rays
// among them and more rays than one batch holds.
TEST_F(CarBeforeWall, RaysCastTogetherHitWhatEachHitsAlone) {
    SceneObject& cone = s.rt.createObject("Cone");
    cone.setPosition({1.5f, 0.5f, 3.f});
    cone.add<CylinderCollider>(0.3f, 1.f);
    SceneObject& parked = s.rt.createObject("ParkedBody");
    parked.setPosition({-3.f, 0.6f, 2.f});
    parked.add<BoxCollider>(Vec3{1.f, 1.f, 1.f});
    parked.add<RigidBody>(200.f);
    s.steps(2);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::vector<PhysicsWorld::Ray> rays;
    const Vec3 inside = car.root->position() + Vec3{0.f, 0.9f, 0.f};
    // A fan from inside the car, at two heights, over the cone, the bay, the wall and the box.
    for (float y : {0.3f, 0.9f})
        for (int k = -8; k <= 8; ++k) {
            const float a = glm::radians(8.f * static_cast<float>(k));
            rays.push_back({inside + Vec3{0.f, y - 0.9f, 0.f}, {std::sin(a), 0.f, std::cos(a)}, 12.f});
        }
    rays.push_back({{0.f, 0.9f, -10.f}, kForward, 30.f});    // through the car from behind
    rays.push_back({{0.f, 0.9f, -10.f}, kForward, 5.f});     // ends short of everything
    rays.push_back({{0.f, 0.9f, 0.f}, Vec3{0.f}, 20.f});     // no direction
    rays.push_back({{nan, 0.9f, 0.f}, kForward, 20.f});      // not a point
    rays.push_back({{0.f, 0.9f, 0.f}, kForward, -1.f});      // no length
    rays.push_back({{4.f, 3.f, 3.f}, {0.f, -1.f, 0.f}, 5.f});  // down onto the ground
    ASSERT_GT(rays.size(), 32u) << "the fan spans more than one batch";

    struct Filter {
        const char* name;
        RayFilter filter;
    } filters[] = {{"everything", {}}, {"solids", {true, nullptr}}, {"not the own car", {true, car.body}}};
    for (const Filter& f : filters) {
        SCOPED_TRACE(f.name);
        std::vector<RayHit> together(rays.size());
        std::unique_ptr<bool[]> found(new bool[rays.size()]);
        s.world->raycasts(rays.data(), rays.size(), together.data(), found.get(), f.filter);
        int hits = 0;
        for (std::size_t i = 0; i < rays.size(); ++i) {
            SCOPED_TRACE(i);
            RayHit alone;
            const bool hit = s.world->raycast(rays[i].origin, rays[i].direction, rays[i].length, alone, f.filter);
            ASSERT_EQ(found[i], hit);
            if (!hit) continue;
            ++hits;
            EXPECT_EQ(together[i].collider, alone.collider);
            EXPECT_EQ(together[i].rigidBody, alone.rigidBody);
            EXPECT_FLOAT_EQ(together[i].distance, alone.distance);
            EXPECT_NEAR(glm::length(together[i].normal - alone.normal), 0.f, 1e-5f);
            EXPECT_NEAR(glm::length(together[i].point - alone.point), 0.f, 1e-5f);
        }
        EXPECT_GT(hits, 20) << "the fan meets things";
    }
}

// Two games alive at once: a ray sees only the colliders of its own world,
// whichever game was made last.
TEST(Raycast, EachWorldSeesOnlyItsOwnColliders) {
    PhysicsScene first;
    SceneObject& near = first.rt.createObject("Near wall");
    near.setPosition({0.f, 1.f, 4.f});
    near.add<BoxCollider>(Vec3{10.f, 2.f, 1.f});
    PhysicsScene second;
    SceneObject& far = second.rt.createObject("Far wall");
    far.setPosition({0.f, 1.f, 8.f});
    far.add<BoxCollider>(Vec3{10.f, 2.f, 1.f});
    first.steps(1);
    second.steps(1);
    const struct {
        PhysicsScene* scene;
        SceneObject* wall;
        float distance;
    } cases[] = {{&first, &near, 3.5f}, {&second, &far, 7.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.wall->name());
        RayHit hit;
        ASSERT_TRUE(c.scene->world->raycast({0.f, 1.f, 0.f}, kForward, 20.f, hit));
        EXPECT_EQ(hit.object, c.wall);
        EXPECT_NEAR(hit.distance, c.distance, 0.01f);
    }
}

TEST(Raycast, StartingInsideAStaticBoxSeesWhatLiesBeyond) {
    PhysicsScene s;
    SceneObject& shed = s.rt.createObject("Shed");
    shed.setPosition({0.f, 1.f, 0.f});
    shed.add<BoxCollider>(Vec3{4.f, 2.f, 4.f});
    SceneObject& cone = s.rt.createObject("Cone");
    cone.setPosition({0.f, 0.5f, 6.f});
    cone.add<CylinderCollider>(0.3f, 1.f);
    RayHit hit;
    ASSERT_TRUE(s.world->raycast({0.f, 0.5f, 0.f}, kForward, 10.f, hit));
    EXPECT_EQ(hit.object, &cone);
    EXPECT_NEAR(hit.distance, 5.7f, 0.01f);
}

}  // namespace
