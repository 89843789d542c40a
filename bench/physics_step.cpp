// One physics step of a parking lot (4 cars on wheels, 40 obstacles, 4 bay
// volumes, 2 rays) through the engine, against the same world in bare Bullet.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Log.hpp"

using namespace quendrel;

namespace {

constexpr float kDt = 0.02f;
constexpr int kCars = 4;
constexpr int kObstacles = 40;
constexpr int kBays = 4;
const Vec3 kMounts[4] = {{-0.8f, 0.5f, 1.3f}, {0.8f, 0.5f, 1.3f}, {-0.8f, 0.5f, -1.3f}, {0.8f, 0.5f, -1.3f}};

Vec3 carStart(int i) { return {-24.f + 16.f * i, 0.05f, 0.f}; }
// Obstacles: a ring of walls and cones around the lot.
Vec3 obstaclePosition(int i) { return {-40.f + 2.f * i, 0.5f, (i % 2) ? 20.f : -20.f}; }
bool obstacleIsCone(int i) { return i % 3 == 0; }
// Each car's bay lies on the circle it drives.
Vec3 bayPosition(int i) { return carStart(i) + Vec3{4.5f, 0.75f, 4.5f}; }

// --------------------------------------------------------------- engine

struct EngineLot {
    Runtime rt;
    PhysicsWorld* world;
    std::vector<RigidBody*> cars;
    EngineLot() {
        world = &rt.addSystem(std::make_unique<PhysicsWorld>());
        SceneObject& ground = rt.createObject("Ground");
        ground.setPosition({0.f, -0.5f, 0.f});
        ground.add<BoxCollider>(Vec3{200.f, 1.f, 200.f});
        for (int i = 0; i < kObstacles; ++i) {
            SceneObject& o = rt.createObject("Obstacle");
            o.setTag("Obstacle");
            o.setPosition(obstaclePosition(i));
            if (obstacleIsCone(i))
                o.add<CylinderCollider>(0.3f, 1.f);
            else
                o.add<BoxCollider>(Vec3{1.5f, 1.f, 0.5f});
        }
        for (int i = 0; i < kBays; ++i) {
            SceneObject& b = rt.createObject("Bay");
            b.setTag("col1");
            b.setPosition(bayPosition(i));
            b.add<BoxCollider>(Vec3{3.f, 1.5f, 5.f}).setTrigger(true);
        }
        for (int i = 0; i < kCars; ++i) {
            SceneObject& car = rt.createObject("Car");
            car.setPosition(carStart(i));
            SceneObject& chassis = rt.createObject("Chassis", &car);
            chassis.setLocalPosition({0.f, 0.9f, 0.f});
            chassis.add<BoxCollider>(Vec3{1.8f, 0.9f, 4.2f});
            for (int w = 0; w < 4; ++w) {
                SceneObject& wo = rt.createObject("Wheel", &car);
                wo.setLocalPosition(kMounts[w]);
                auto& wheel = wo.add<VehicleWheel>();
                wheel.motorTorque = 1200.f;
                if (w < 2) wheel.steerAngle = 35.f;
            }
            auto& body = car.add<RigidBody>(1300.f);
            body.setDrag(1.f);
            body.setAngularDrag(0.5f);
            body.setCenterOfMass({0.f, 0.45f, 0.f});
            cars.push_back(&body);
        }
    }
    void step() {
        world->physicsStep(kDt);
        RayHit hit;
        const SceneObject& car = cars[0]->object();
        benchmark::DoNotOptimize(Physics::raycast(car.position(), car.forward(), 2.8f, hit));
        benchmark::DoNotOptimize(Physics::raycast(car.position(), -car.forward(), 2.8f, hit));
    }
};

// ----------------------------------------------------------- bare Bullet

constexpr int kSolid = 1, kTrigger = 2, kWheelRay = 4;

struct WheelRays : btVehicleRaycaster {
    btCollisionWorld* world;
    const btCollisionObject* self;
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Cb : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* p) const override {
                return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
            }
        } cb(from, to);
        cb.self = self;
        cb.m_collisionFilterGroup = kWheelRay;
        cb.m_collisionFilterMask = kSolid;
        world->rayTest(from, to, cb);
        if (!cb.hasHit()) return nullptr;
        result.m_hitPointInWorld = cb.m_hitPointWorld;
        result.m_hitNormalInWorld = cb.m_hitNormalWorld.normalized();
        result.m_distFraction = cb.m_closestHitFraction;
        return const_cast<btCollisionObject*>(cb.m_collisionObject);
    }
};

struct BareLot {
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<btRigidBody*> cars;
    std::vector<std::unique_ptr<WheelRays>> rays;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    std::vector<btTransform> poses;
    std::vector<std::pair<const void*, const void*>> pairs;

    btCollisionShape* keep(btCollisionShape* s) {
        shapes.emplace_back(s);
        return s;
    }
    void addStatic(btCollisionShape* shape, btVector3 at) {
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shape);
        auto body = std::make_unique<btRigidBody>(info);
        body->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world->addRigidBody(body.get(), kSolid, kSolid | kTrigger | kWheelRay);
        objects.push_back(std::move(body));
    }
    BareLot() {
        btDefaultCollisionConstructionInfo ci;
        ci.m_defaultMaxPersistentManifoldPoolSize = 256;
        ci.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        config = std::make_unique<btDefaultCollisionConfiguration>(ci);
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world =
            std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        world->setForceUpdateAllAabbs(false);
        addStatic(keep(new btBoxShape(btVector3(100, 0.5f, 100))), btVector3(0, -0.5f, 0));
        for (int i = 0; i < kObstacles; ++i) {
            const Vec3 p = obstaclePosition(i);
            btCollisionShape* s = obstacleIsCone(i) ? keep(new btCylinderShape(btVector3(0.3f, 0.5f, 0.3f)))
                                                    : keep(new btBoxShape(btVector3(0.75f, 0.5f, 0.25f)));
            addStatic(s, btVector3(p.x, p.y, p.z));
        }
        for (int i = 0; i < kBays; ++i) {
            const Vec3 p = bayPosition(i);
            auto bay = std::make_unique<btCollisionObject>();
            bay->setCollisionShape(keep(new btBoxShape(btVector3(1.5f, 0.75f, 2.5f))));
            bay->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
            bay->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
            world->addCollisionObject(bay.get(), kTrigger, kSolid);
            objects.push_back(std::move(bay));
        }
        for (int i = 0; i < kCars; ++i) {
            auto* compound = new btCompoundShape(true, 1);
            keep(compound);
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.45f, 0)),
                                    keep(new btBoxShape(btVector3(0.9f, 0.45f, 2.1f))));
            btVector3 inertia;
            compound->calculateLocalInertia(1300.f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1300.f, nullptr, compound, inertia);
            auto body = std::make_unique<btRigidBody>(info);
            const Vec3 p = carStart(i);
            body->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y + 0.45f, p.z)));
            body->setDamping(1.f - std::exp(-1.f), 1.f - std::exp(-0.5f));
            body->setActivationState(DISABLE_DEACTIVATION);
            world->addRigidBody(body.get(), kSolid, kSolid | kTrigger | kWheelRay);
            auto ray = std::make_unique<WheelRays>();
            ray->world = world.get();
            ray->self = body.get();
            btRaycastVehicle::btVehicleTuning tuning;
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), ray.get());
            vehicle->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w) {
                const Vec3 m = kMounts[w] - Vec3{0.f, 0.45f, 0.f};
                btWheelInfo& wi = vehicle->addWheel(btVector3(m.x, m.y, m.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                    0.2f, 0.35f, tuning, w < 2);
                wi.m_suspensionStiffness = 60.f;
                wi.m_wheelsDampingCompression = 0.3f * 2.f * std::sqrt(60.f);
                wi.m_wheelsDampingRelaxation = 0.5f * 2.f * std::sqrt(60.f);
                wi.m_frictionSlip = 1.f;
                wi.m_rollInfluence = 0.1f;
                wi.m_maxSuspensionTravelCm = 20.f;
                wi.m_maxSuspensionForce = 1300.f * 9.81f * 4.f;
                vehicle->applyEngineForce(1200.f / 0.35f, w);
                if (w < 2) vehicle->setSteeringValue(btRadians(35.f), w);
            }
            world->addAction(vehicle.get());
            cars.push_back(body.get());
            objects.push_back(std::move(body));
            rays.push_back(std::move(ray));
            vehicles.push_back(std::move(vehicle));
        }
        poses.resize(kCars);
    }
    ~BareLot() {
        for (auto& v : vehicles) world->removeAction(v.get());
        for (auto& o : objects) world->removeCollisionObject(o.get());
    }
    void step() {
        // What a game on bare Bullet does too: the wheels' inputs every step.
        for (auto& v : vehicles)
            for (int w = 0; w < 4; ++w) {
                v->applyEngineForce(1200.f / 0.35f, w);
                v->setBrake(0.f, w);
                v->setSteeringValue(w < 2 ? btRadians(35.f) : 0.f, w);
            }
        world->stepSimulation(kDt, 0);
        for (int i = 0; i < kCars; ++i) poses[i] = cars[i]->getWorldTransform();
        pairs.clear();
        for (int i = 0; i < dispatcher->getNumManifolds(); ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            if (m->getNumContacts() > 0) pairs.emplace_back(m->getBody0(), m->getBody1());
        }
        benchmark::DoNotOptimize(pairs.data());
        const btTransform& t = cars[0]->getWorldTransform();
        const btVector3 fwd = t.getBasis().getColumn(2);
        for (float sign : {1.f, -1.f}) {
            btCollisionWorld::ClosestRayResultCallback cb(t.getOrigin(), t.getOrigin() + fwd * (2.8f * sign));
            world->rayTest(cb.m_rayFromWorld, cb.m_rayToWorld, cb);
            benchmark::DoNotOptimize(cb.hasHit());
        }
    }
};

void BM_EngineStep(benchmark::State& state) {
    Log::setEcho(false);
    EngineLot lot;
    for (int i = 0; i < 100; ++i) lot.step();
    for (auto _ : state) lot.step();
}
BENCHMARK(BM_EngineStep)->MinTime(0.5);

void BM_BareBulletStep(benchmark::State& state) {
    BareLot lot;
    for (int i = 0; i < 100; ++i) lot.step();
    for (auto _ : state) lot.step();
}
BENCHMARK(BM_BareBulletStep)->MinTime(0.5);

}  // namespace
