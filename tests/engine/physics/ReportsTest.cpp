// Contact-start, trigger-stay and trigger-exit reports in a real world.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/physics/PhysicsScene.hpp"

using namespace quendrel;
using namespace quendrel::testing_physics;

namespace {

// Checks which reports a stepping PhysicsWorld delivers to objects that touch. Helpers place
// trigger volumes and unit boxes in a PhysicsScene, Recorders write down what their objects hear,
// and each test steps the world, then compares the logs by kind, name and step number. The last
// group hangs a callback on Recorder::then, so the world changes while a step's reports are still
// being handed out, and the log shows which of the remaining ones were dropped.
SceneObject& addVolume(PhysicsScene& s, const std::string& name, Vec3 position, Vec3 size) {
    SceneObject& o = s.rt.createObject(name);
    o.setTag("col1");
    o.setPosition(position);
    o.add<BoxCollider>(size).setTrigger(true);
    return o;
}

SceneObject& addBox(PhysicsScene& s, const std::string& name, Vec3 position, float mass = 10.f) {
    SceneObject& o = s.rt.createObject(name);
    o.setPosition(position);
    o.add<BoxCollider>(Vec3{1.f});
    o.add<RigidBody>(mass);
    return o;
}

std::vector<long> stepsOf(const Recorder& r, const std::string& kind) {
    std::vector<long> steps;
    for (const Report& x : r.reports)
        if (x.kind == kind) steps.push_back(x.step);
    return steps;
}

// Mover goes from x = -4 to x = 4, 0.1 m a step, and is kinematic so that only setPosition moves
// it. At y = 0.6 its underside is 0.1 m above the ground, so the bay is all it meets.
TEST(TriggerReports, StayEveryStepWhileOverlappingThenOneExit) {
    PhysicsScene s;
    SceneObject& bay = addVolume(s, "Bay", {0.f, 0.5f, 0.f}, {2.f, 1.f, 2.f});
    Recorder& bayLog = bay.add<Recorder>();
    SceneObject& mover = s.rt.createObject("Mover");
    mover.setPosition({-4.f, 0.6f, 0.f});
    mover.add<BoxCollider>(Vec3{1.f});
    mover.add<RigidBody>().setKinematic(true);
    Recorder& moverLog = mover.add<Recorder>();

    for (int i = 0; i < 80; ++i) {
        mover.setPosition(mover.position() + Vec3{0.1f, 0.f, 0.f});
        s.steps(1);
    }
    for (const Recorder* log : {&bayLog, &moverLog}) {
        const std::vector<long> stays = stepsOf(*log, "stay");
        // Half widths 1 and 0.5 make the boxes overlap from x = -1.5 to 1.5: 3 m at 0.1 m a step
        // is about 30 stays. The assertion also keeps back() below off an empty vector.
        ASSERT_GE(stays.size(), 25u);
        EXPECT_LE(stays.size(), 32u);
        for (std::size_t i = 1; i < stays.size(); ++i) EXPECT_EQ(stays[i], stays[i - 1] + 1) << "a step without a stay";
        const std::vector<long> exits = stepsOf(*log, "exit");
        ASSERT_EQ(exits.size(), 1u);
        EXPECT_EQ(exits[0], stays.back() + 1);
        EXPECT_EQ(log->count("start"), 0) << "a trigger volume gives no contact-start";
    }
    EXPECT_EQ(bayLog.reports.front().other, "Mover");
    EXPECT_EQ(moverLog.reports.front().other, "Bay");
}

// BayA covers x from -1.5 to 0.5 and BayB from -0.5 to 1.5, so the box from -0.5 to 0.5 is in
// both. The loop leaves out step 1; the final comparison of totals includes it.
TEST(TriggerReports, ABodyInTwoVolumesGetsTwoStaysPerStep) {
    PhysicsScene s;
    addVolume(s, "BayA", {-0.5f, 0.5f, 0.f}, {2.f, 1.f, 2.f});
    addVolume(s, "BayB", {0.5f, 0.5f, 0.f}, {2.f, 1.f, 2.f});
    SceneObject& box = addBox(s, "Box", {0.f, 0.5f, 0.f});
    Recorder& log = box.add<Recorder>();
    s.steps(50);
    for (long step = 2; step <= 50; ++step) EXPECT_EQ(log.countAt(step, "stay"), 2) << "step " << step;
    EXPECT_EQ(log.count("stay", "BayA"), log.count("stay", "BayB"));
}

TEST(TriggerReports, ACarDrivesAcrossABayWithoutLosingItsWheels) {
    PhysicsScene s;
    SceneObject& bay = addVolume(s, "Bay", {0.f, 0.75f, 12.f}, {3.f, 1.5f, 3.f});
    Recorder& bayLog = bay.add<Recorder>();
    Car car = s.addCar({0.f, 0.05f, 0.f});
    Recorder& carLog = car.root->add<Recorder>();
    s.steps(50);
    car.motor(1200.f);
    float slowest = 1e9f;
    bool wasFast = false;
    for (int i = 0; i < 200; ++i) {
        s.steps(1);
        ASSERT_TRUE(car.allGrounded()) << "a wheel lost the road at step " << i;
        if (car.body->speed() > 4.f) wasFast = true;
        if (wasFast) slowest = std::min(slowest, car.body->speed());
    }
    // The bay ends at z = 13.5 and the chassis reaches 2.1 m behind the root, so at z = 16 its
    // tail is at 13.9 and the exit is due.
    EXPECT_GT(car.root->position().z, 16.f);
    EXPECT_GT(slowest, 4.f) << "the car was stopped by the bay";
    EXPECT_GT(bayLog.count("stay", "Chassis"), 0);
    EXPECT_GT(carLog.count("stay", "Bay"), 0) << "the car's root hears its chassis' reports";
    EXPECT_EQ(carLog.count("exit", "Bay"), 1);
}

TEST(ContactReports, ContactStartOncePerTouchWithTheOtherTag) {
    PhysicsScene s;
    SceneObject& block = s.rt.createObject("Block");
    block.setTag("Obstacle");
    block.setPosition({0.f, 0.5f, 0.f});
    block.add<BoxCollider>(Vec3{2.f, 1.f, 2.f});
    Recorder& blockLog = block.add<Recorder>();
    SceneObject& box = addBox(s, "Box", {0.f, 2.f, 0.f});
    box.setTag("Cars");
    Recorder& boxLog = box.add<Recorder>();

    s.steps(100);  // falls and rests on the block
    // Many of the hundred steps are resting contact, yet one start is expected. The block also
    // touches the ground, but neither has a body, and its count of 1 leaves no room for a report
    // on that pair.
    ASSERT_EQ(boxLog.count("start"), 1);
    EXPECT_EQ(boxLog.reports[0].tag, "Obstacle");
    ASSERT_EQ(blockLog.count("start"), 1);
    EXPECT_EQ(blockLog.reports[0].tag, "Cars");

    box.get<RigidBody>()->setVelocity({0.f, 4.f, 0.f});  // hops and lands again
    s.steps(150);
    EXPECT_EQ(boxLog.count("start"), 2);
    EXPECT_EQ(boxLog.count("stay") + boxLog.count("exit"), 0) << "solid contacts give no trigger reports";
}

// The collider sits on the chassis, while body, tag and Recorder sit on the root. So the wall has
// to see the root's tag beside the chassis' name, and the root has to hear its child's contact.
TEST(ContactReports, ACarsChildColliderReportsAsTheCar) {
    PhysicsScene s;
    SceneObject& wall = s.rt.createObject("Wall");
    wall.setTag("Obstacle");
    wall.setPosition({0.f, 1.f, 10.f});
    wall.add<BoxCollider>(Vec3{10.f, 2.f, 0.5f});
    Recorder& wallLog = wall.add<Recorder>();
    Car car = s.addCar({0.f, 0.05f, 0.f}, 0.f, "Player");
    Recorder& carLog = car.root->add<Recorder>();
    s.steps(50);
    car.motor(1200.f);
    s.steps(150);  // drives into the wall and keeps pushing
    ASSERT_EQ(carLog.count("start"), 1);
    EXPECT_EQ(carLog.reports[0].tag, "Obstacle");
    EXPECT_EQ(carLog.reports[0].other, "Wall");
    ASSERT_EQ(wallLog.count("start"), 1);
    EXPECT_EQ(wallLog.reports[0].tag, "Player") << "the tag of the car, not of its chassis object";
    EXPECT_EQ(wallLog.reports[0].other, "Chassis");
}

// --- changes made by the game inside a report ---

struct TwoVolumes : ::testing::Test {
    TwoVolumes()
        : a(addVolume(s, "BayA", {-0.5f, 0.5f, 0.f}, {2.f, 1.f, 2.f})),
          b(addVolume(s, "BayB", {0.5f, 0.5f, 0.f}, {2.f, 1.f, 2.f})),
          box(addBox(s, "Box", {0.f, 0.5f, 0.f})),
          log(box.add<Recorder>()) {}
    // Has to be declared before the references: members are initialised in declaration order, and
    // the helpers create their objects in s.
    PhysicsScene s;
    SceneObject& a;
    SceneObject& b;
    SceneObject& box;
    Recorder& log;
};

TEST_F(TwoVolumes, AVolumeSwitchedOffInAReportIsNotReportedAgain) {
    long offAt = -1;
    log.then = [&](Recorder&, const Report& r) {
        if (r.kind == "stay" && r.other == "BayA" && offAt < 0 && r.step >= 10) {
            b.get<BoxCollider>()->setEnabled(false);
            offAt = r.step;
        }
    };
    s.steps(40);
    ASSERT_GT(offAt, 0);
    for (const Report& r : log.reports) {
        if (r.other == "BayB") {
            // Strictly less: BayB must be silent in the step of the change too, so the test relies
            // on BayA's stay reaching the box first.
            EXPECT_LT(r.step, offAt) << r.kind << " about a switched-off volume";
        }
    }
    EXPECT_EQ(log.count("exit"), 0) << "switching off gives no exit";
    EXPECT_EQ(log.countAt(offAt + 5, "stay"), 1);
}

TEST_F(TwoVolumes, ABodyDestroyedInAReportGetsNoMoreReports) {
    Recorder& volumeLog = a.add<Recorder>();
    int calls = 0;
    volumeLog.then = [&](Recorder&, const Report& r) {
        // From here on box and log may refer to a destroyed object, so the checks use only
        // volumeLog and a lookup by name.
        if (r.kind == "stay" && ++calls == 3) s.rt.destroy(box);
    };
    s.steps(30);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(volumeLog.count("exit"), 0);
    EXPECT_EQ(s.rt.findByName("Box"), nullptr);
}

TEST_F(TwoVolumes, ColliderSwitchingItselfOffOrObjectDeactivatedInAReport) {
    box.get<RigidBody>()->setKinematic(true);  // with no collider it would fall through the ground
    log.then = [&](Recorder&, const Report& r) {
        if (r.kind != "stay" || r.step < 5) return;
        box.get<BoxCollider>()->setEnabled(false);  // its own collider, mid-delivery
        a.setActive(false);
    };
    s.steps(30);
    for (const Report& r : log.reports) EXPECT_LE(r.step, 5);
    EXPECT_EQ(log.countAt(5, "stay"), 1) << "the second stay of that step is dropped";
    // Without this the callback would switch the collider off again at the next stay, whose step
    // is past 5.
    log.then = nullptr;
    const int bayA = log.count("stay", "BayA"), bayB = log.count("stay", "BayB");
    box.get<BoxCollider>()->setEnabled(true);  // back in: reports start afresh, inactive BayA stays out
    s.steps(5);
    EXPECT_GT(log.count("stay", "BayB"), bayB);
    EXPECT_EQ(log.count("stay", "BayA"), bayA);
    EXPECT_EQ(log.count("exit"), 0);
}

TEST_F(TwoVolumes, VolumesDestroyedInTheirOwnReports) {
    for (SceneObject* volume : {&a, &b}) {
        Recorder& r = volume->add<Recorder>();
        // volume is captured by value, because the loop variable is gone when the callback runs.
        r.then = [this, volume](Recorder&, const Report& rep) {
            if (rep.step >= 3) s.rt.destroy(*volume);
        };
    }
    s.steps(20);
    // Two volumes over two steps make 4 stays; volumes left alive would give about 40 in twenty
    // steps.
    EXPECT_LE(log.count("stay"), 4);
    EXPECT_EQ(log.count("exit"), 0);
}

}  // namespace
