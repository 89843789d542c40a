// Physics components joining and leaving the world as scenes build, copy,
// switch and destroy them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/PhysicsScene.hpp"

using namespace quendrel;
using namespace quendrel::testing_physics;

namespace {

// True when a ray running forward for 30 units meets the expected object. False can mean a miss or
// that something else was hit; after a miss, hit is not read.
bool hitsAt(PhysicsWorld& world, Vec3 origin, SceneObject* expected) {
    RayHit hit;
    return world.raycast(origin, kForward, 30.f, hit) && hit.object == expected;
}

TEST(PhysicsLifecycle, CopiesOfATemplateCarDriveOnTheirOwn) {
    PhysicsScene s;
    Car original = s.addCar({0.f, 0.05f, 0.f});
    SceneObject& copy = s.rt.instantiate(*original.root);
    // Moves the copy clear of the original, as both would otherwise stand in the same place.
    copy.setPosition({10.f, 0.05f, 0.f});
    s.steps(30);
    // The wheels are reached through the copy's children because original still points at the
    // template's parts.
    for (SceneObject* w : copy.children())
        if (auto* wheel = w->get<VehicleWheel>()) wheel->motorTorque = 1200.f;
    s.steps(100);
    EXPECT_GT(copy.get<RigidBody>()->speed(), 2.f);
    EXPECT_LT(original.body->speed(), 0.05f) << "the template's car did not get the copy's torque";
    // x has stayed at 10, so the copy drove straight ahead on its own wheels.
    EXPECT_NEAR(copy.position().x, 10.f, 0.05f);
}

TEST(PhysicsLifecycle, ASceneBuildsItsCarBeforeTheFirstFrame) {
    Runtime rt;
    // The world is there before the scene loads, yet no frame has run when the bodies and
    // colliders are made, so they have to join without one.
    rt.addSystem(std::make_unique<PhysicsWorld>());
    rt.scenes().add(0, "lot", [](SceneBuild& b) {
        SceneObject& ground = b.runtime().createObject("Ground");
        ground.setPosition({0.f, -0.5f, 0.f});
        ground.add<BoxCollider>(Vec3{100.f, 1.f, 100.f});
        SceneObject& box = b.runtime().createObject("Box");
        box.setPosition({0.f, 3.f, 0.f});
        box.add<RigidBody>(5.f);  // body before its collider
        box.add<BoxCollider>(Vec3{1.f});
    });
    rt.loadScene(0);
    // Two seconds of 0.02 steps. The fall is 2.5 units, from 3 to 0.5, and takes about 0.7
    // seconds, which leaves time to settle. The ground's top is at -0.5 + 0.5 = 0, so a unit box
    // rests with its centre at 0.5.
    rt.runFrames(100, 0.02);
    EXPECT_NEAR(rt.findByName("Box")->position().y, 0.5f, 0.03f) << "fell and rests on the ground";
}

TEST(PhysicsLifecycle, ASwitchedOffBodyTakesItsCollidersOut) {
    PhysicsScene s;
    Car car = s.addCar({0.f, 0.05f, 5.f});
    s.steps(10);
    ASSERT_TRUE(hitsAt(*s.world, {0.f, 0.9f, -10.f}, car.chassis));
    car.body->setEnabled(false);
    // No step runs between the switch and the ray: the colliders must leave at once, and come back
    // at once further down.
    EXPECT_FALSE(hitsAt(*s.world, {0.f, 0.9f, -10.f}, car.chassis));
    const Vec3 parked = car.root->position();
    s.steps(20);
    EXPECT_EQ(car.root->position(), parked) << "not simulated while off";
    car.body->setEnabled(true);
    EXPECT_TRUE(hitsAt(*s.world, {0.f, 0.9f, -10.f}, car.chassis));
    s.steps(20);
    EXPECT_TRUE(car.allGrounded()) << "the wheels came back with the body";
}

TEST(PhysicsLifecycle, AStaticColliderMovedByGameCodeIsFollowed) {
    PhysicsScene s;
    SceneObject& gate = s.rt.createObject("Gate");
    gate.setPosition({0.f, 1.f, 5.f});
    gate.add<BoxCollider>(Vec3{4.f, 2.f, 0.5f});
    // Lets the world take in the first place. If that place were kept, the ray below would meet
    // the gate at 5 - 0.25 = 4.75.
    s.steps(1);
    gate.setPosition({0.f, 1.f, 8.f});
    s.steps(1);
    RayHit hit;
    ASSERT_TRUE(s.world->raycast({0.f, 1.f, 0.f}, kForward, 20.f, hit));
    // The near face of a gate 0.5 thick at z = 8: 8 - 0.25 = 7.75.
    EXPECT_NEAR(hit.point.z, 7.75f, 0.01f);
}

// Static colliders are read again only when something moves them: every way a
// static collider's world pose can change must reach the world, however far
// up the change is, and objects that come and go must not leave it stale.
TEST(PhysicsLifecycle, EveryWayAStaticColliderMovesIsFollowed) {
    struct Case {
        const char* name;
        // Builds group > holder > gate (the gate's face 0.25 m before its centre),
        // steps once, then moves something; returns the gate face's z the ray must meet.
        std::function<float(Runtime&, SceneObject& group, SceneObject& holder, SceneObject& gate)> move;
    };
    const Case cases[] = {
        {"the gate itself", [](Runtime&, SceneObject&, SceneObject&, SceneObject& gate) {
             gate.setLocalPosition({0.f, 0.f, 3.f});
             // The holder's 5, plus the gate's own 3, less half its thickness: 7.75.
             return 5.f + 3.f - 0.25f;
         }},
        {"its parent", [](Runtime&, SceneObject&, SceneObject& holder, SceneObject&) {
             holder.setLocalPosition({0.f, 0.f, 2.f});
             return 2.f - 0.25f;
         }},
        {"its grandparent, turned", [](Runtime&, SceneObject& group, SceneObject&, SceneObject&) {
             group.setRotation(eulerDegrees({0.f, 180.f, 0.f}));  // the gate now stands at z = -5
             group.setPosition({0.f, 1.f, 12.f});
             // Half a turn carries the gate from 5 in front of the group to 5 behind it, so 12 - 5
             // - 0.25 = 6.75. The box is symmetric, so its near face is still 0.25 before the
             // centre.
             return 12.f - 5.f - 0.25f;
         }},
        {"moved under another parent", [](Runtime& rt, SceneObject&, SceneObject&, SceneObject& gate) {
             SceneObject& other = rt.createObject("Other");
             other.setPosition({0.f, 0.f, 4.f});
             gate.setParent(&other);  // keeps its local pose: now at the other's place
             return 4.f - 0.25f;
         }},
        {"a brother destroyed before the parent moves", [](Runtime& rt, SceneObject&, SceneObject& holder, SceneObject&) {
             SceneObject& brother = rt.createObject("Brother", &holder);
             // Far to the side, out of the ray's way. It has a collider so that its coming and
             // going changes the set of static colliders the world keeps.
             brother.setLocalPosition({30.f, 0.f, 0.f});
             brother.add<BoxCollider>(Vec3{1.f});
             rt.runFrame(0.02);
             rt.destroy(brother);
             // The destroyed brother is swept at the end of this frame, so the holder moves when
             // the set has already shrunk.
             rt.runFrame(0.02);
             holder.setLocalPosition({0.f, 0.f, 1.f});
             return 1.f - 0.25f;
         }},
        {"switched off, moved, switched on", [](Runtime& rt, SceneObject&, SceneObject&, SceneObject& gate) {
             gate.get<BoxCollider>()->setEnabled(false);
             rt.runFrame(0.02);
             // Moved while its collider is out of the world: coming back, it must be read at its
             // new place, not where it was switched off.
             gate.setLocalPosition({0.f, 0.f, 6.f});
             rt.runFrame(0.02);
             gate.get<BoxCollider>()->setEnabled(true);
             return 5.f + 6.f - 0.25f;
         }},
    };
    for (const Case& c : cases) {
        // A new scene for each case, so no moved or leftover object can reach the next one.
        PhysicsScene s;
        SceneObject& group = s.rt.createObject("Group");
        SceneObject& holder = s.rt.createObject("Holder", &group);
        SceneObject& gate = s.rt.createObject("Gate", &holder);
        group.setPosition({0.f, 1.f, 0.f});
        holder.setLocalPosition({0.f, 0.f, 5.f});
        gate.add<BoxCollider>(Vec3{4.f, 2.f, 0.5f});
        // Each case starts from a pose the world has already taken in, so a change that goes
        // unnoticed leaves the old face at 4.75.
        s.steps(1);
        const float face = c.move(s.rt, group, holder, gate);
        s.steps(1);
        RayHit hit;
        ASSERT_TRUE(s.world->raycast({0.f, 1.f, 0.f}, kForward, 30.f, hit)) << c.name;
        EXPECT_NEAR(hit.point.z, face, 0.01f) << c.name;
        // The right distance is not enough: the ray must also have met the gate itself.
        EXPECT_EQ(hit.object, &gate) << c.name;
    }
}

TEST(PhysicsLifecycle, ADestroyedCarLeavesTheWorld) {
    PhysicsScene s;
    Car car = s.addCar({0.f, 0.05f, 5.f});
    s.steps(10);
    s.rt.destroy(*car.root);
    s.steps(1);  // swept at the end of the frame
    RayHit hit;
    EXPECT_FALSE(s.world->raycast({0.f, 0.9f, -10.f}, kForward, 30.f, hit));
    // Stepping on without the car would bring out a wheel or collider that the world still held.
    s.steps(10);
}

TEST(PhysicsLifecycle, BadSettingsDoNotBreakTheWorld) {
    PhysicsScene s;
    SceneObject& o = s.rt.createObject("Odd");
    o.setPosition({0.f, 2.f, 0.f});
    // A zero, a negative and a NaN side at once. The mass, drag and velocity below are out of
    // range too, and NaN spreads through whatever is computed from it.
    auto& box = o.add<BoxCollider>(Vec3{0.f, -1.f, std::nanf("")});
    auto& body = o.add<RigidBody>(-3.f);
    body.setDrag(std::nanf(""));
    body.setVelocity({std::nanf(""), 0.f, 0.f});
    s.steps(50);
    EXPECT_TRUE(std::isfinite(o.position().y));
    // The -3 it was given must not be kept as it is: the mass has to read as positive.
    EXPECT_GT(body.mass(), 0.f);
    // A proper size given later must take effect on the same body: after two more seconds it rests
    // like any unit box, centre at 0.5.
    box.setSize({1.f, 1.f, 1.f});
    s.steps(100);
    EXPECT_NEAR(o.position().y, 0.5f, 0.05f);
}

}  // namespace
