#pragma once
// A small world for the physics tests: flat ground, cars built as a scene
// author builds them, and a runtime stepping fixed 0.02 s frames.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"

namespace quendrel::testing_physics {

struct Car {
    SceneObject* root = nullptr;
    SceneObject* chassis = nullptr;
    RigidBody* body = nullptr;
    std::array<VehicleWheel*, 4> wheels{};  // front left, front right, rear left, rear right

    void motor(float torque) {
        for (auto* w : wheels) w->motorTorque = torque;
    }
    void brake(float torque) {
        for (auto* w : wheels) w->brakeTorque = torque;
    }
    void steer(float degrees) {
        wheels[0]->steerAngle = degrees;
        wheels[1]->steerAngle = degrees;
    }
    bool allGrounded() const {
        for (auto* w : wheels)
            if (!w->isGrounded()) return false;
        return true;
    }
    float forwardSpeed() const { return glm::dot(body->velocity(), root->forward()); }
};

class PhysicsScene {
public:
    PhysicsScene() {
        world = &rt.addSystem(std::make_unique<PhysicsWorld>());
        ground = &rt.createObject("Ground");
        ground->setPosition({0.f, -0.5f, 0.f});
        ground->add<BoxCollider>(Vec3{400.f, 1.f, 400.f});
    }

    // A car of 1.3 t standing at position, facing +Z turned by heading degrees.
    Car addCar(Vec3 position, float heading = 0.f, const std::string& tag = "Player") {
        Car car;
        car.root = &rt.createObject("Car");
        car.root->setTag(tag);
        car.root->setPosition(position);
        car.root->setLocalEulerDegrees({0.f, heading, 0.f});
        car.chassis = &rt.createObject("Chassis", car.root);
        car.chassis->setLocalPosition({0.f, 0.9f, 0.f});
        car.chassis->add<BoxCollider>(Vec3{1.8f, 0.9f, 4.2f});
        const Vec3 mounts[4] = {{-0.8f, 0.5f, 1.3f}, {0.8f, 0.5f, 1.3f}, {-0.8f, 0.5f, -1.3f}, {0.8f, 0.5f, -1.3f}};
        const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
        for (int i = 0; i < 4; ++i) {
            SceneObject& w = rt.createObject(names[i], car.root);
            w.setLocalPosition(mounts[i]);
            car.wheels[i] = &w.add<VehicleWheel>();
        }
        // The body last, as a scene may add it in any order.
        car.body = &car.root->add<RigidBody>(1300.f);
        car.body->setDrag(1.f);
        car.body->setAngularDrag(0.5f);
        car.body->setCenterOfMass({0.f, 0.45f, 0.f});
        return car;
    }

    void steps(int n) { rt.runFrames(n, 0.02); }

    Runtime rt;
    PhysicsWorld* world = nullptr;
    SceneObject* ground = nullptr;
};

}  // namespace quendrel::testing_physics

namespace quendrel::testing_physics {

// Writes down every physics report its object gets, with the step it came in.
struct Report {
    long step;
    std::string kind;   // "start", "stay", "exit"
    std::string other;  // the other collider's object name
    std::string tag;    // contact-start: Contact::otherTag()
};

class Recorder : public Cloneable<Recorder> {
public:
    std::vector<Report> reports;
    // Runs after a report is written down (to switch things off in a report).
    std::function<void(Recorder&, const Report&)> then;

    void onContactStart(const Contact& c) override {
        add({step(), "start", c.otherCollider->object().name(), c.otherTag()});
    }
    void onTriggerStay(Collider& other) override { add({step(), "stay", other.object().name(), ""}); }
    void onTriggerExit(Collider& other) override { add({step(), "exit", other.object().name(), ""}); }

    int count(const std::string& kind, const std::string& other = "") const {
        int n = 0;
        for (const Report& r : reports)
            if (r.kind == kind && (other.empty() || r.other == other)) ++n;
        return n;
    }
    int countAt(long stepNumber, const std::string& kind) const {
        int n = 0;
        for (const Report& r : reports)
            if (r.step == stepNumber && r.kind == kind) ++n;
        return n;
    }

private:
    long step() const {
        const PhysicsWorld* world = runtime().system<PhysicsWorld>();
        return world ? world->stepCount() : -1;
    }
    void add(Report r) {
        reports.push_back(r);
        if (then) then(*this, r);
    }
};

}  // namespace quendrel::testing_physics
