// One physics step of a walled parking lot with N cars (4, 16, 64) driving in
// circles into each other, the walls and the cones, through the engine, against
// the same world built on bare Bullet doing the same work:
//   - the same bodies, shapes, margins, collision groups and masks, added in the
//     same order;
//   - the same drive model each step (motor beyond the brake, drivetrain
//     inertia, rolling resistance, steering), worked out from the same wheel
//     settings;
//   - the same suspension rays (own chassis and trigger volumes left out);
//   - two game rays per car per step from the car's origin along its axis, with
//     the engine's filter (triggers count, a collider holding the origin does
//     not);
//   - the same reports: touching pairs from the manifolds, diffed with the last
//     step's, delivered to a listener on each car and each bay;
//   - poses and wheel readings read back for every car.
// BM_EngineOverBare/CARS/STATICS adds STATICS cones outside the walls to both
// worlds. It runs both worlds step by step in one loop and reports the
// ratio of their CPU time, with the report counts of both sides and how far
// the cars of the two worlds lie apart after the warm-up (drift0_m) and after
// the run (drift_m: collisions make small differences grow).
// Run with --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// to read medians.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <vector>

#include "ThreadClock.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Physics.hpp"
#include "engine/platform/Log.hpp"

using namespace quendrel;

namespace {

// At 0.02 s a step, 50 steps make one simulated second. Both worlds use this value, and the bare
// side also needs it to turn brake forces into impulses and wheel rotation into rpm.
constexpr float kDt = 0.02f;
constexpr float kMass = 1300.f;
// Measured from the car's origin, so with the chassis reaching 2.1 m to the front and back, each
// ray sees 0.7 m past the bumper.
constexpr float kRayLength = 2.8f;
// The order matters: both worlds steer wheels with index below 2, so the two mounts with positive
// z must come first. The axles lie 2.6 m apart, and 2.6 / tan(25 degrees) gives the turning radius
// of about 5.6 m.
const Vec3 kMounts[4] = {{-0.8f, 0.5f, 1.3f}, {0.8f, 0.5f, 1.3f}, {-0.8f, 0.5f, -1.3f}, {0.8f, 0.5f, -1.3f}};
const Vec3 kChassisSize{1.8f, 0.9f, 4.2f};
const Vec3 kChassisAt{0.f, 0.9f, 0.f};
// Bullet puts a body's origin at its centre of mass, so the bare world shifts the chassis box and
// the wheel mounts down by this offset and takes it off again when it reads the car's pose.
// Changing it here keeps both worlds in step.
const Vec3 kCenterOfMass{0.f, 0.45f, 0.f};
const Vec3 kWallSize{1.f, 1.f, 0.5f};  // x is set per wall
const Vec3 kBaySize{3.f, 1.5f, 5.f};

// The lot: cars on a grid 10 m apart, each circling (radius about 5.6 m at 25
// degrees of steer), so neighbours meet; a cone between every four cars; four
// walls round it all, close enough that the outer cars hit them.
struct Layout {
    int cars;
    int side;
    // The side is rounded up so that a count that is not a square still fits: 4, 16 and 64 cars
    // give sides of 2, 4 and 8, while 5 cars would give a side of 3 with places left empty.
    explicit Layout(int n) : cars(n), side(static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))))) {}
    Vec3 carStart(int i) const {
        // Half the grid's width, subtracted to centre the grid on the origin. With a side of 4 it
        // is 15, so the cars stand at -15, -5, 5 and 15 on both axes.
        const float c = 10.f * (static_cast<float>(side) - 1.f) * 0.5f;
        return {10.f * static_cast<float>(i % side) - c, 0.05f, 10.f * static_cast<float>(i / side) - c};
    }
    // The angle is not wrapped, so car 10 gets 370 degrees, the same heading as 10. As 37 and 360
    // share no factor, no two of the first 360 cars start with the same heading.
    float carYaw(int i) const { return 37.f * static_cast<float>(i); }
    float steer(int i) const { return (i % 2) ? 25.f : -25.f; }
    // Half the cone's height of 0.9 m is 0.45, so it stands on the ground at y = 0. For the last
    // row and column the cone lies 2 m inside the wall's centre line.
    Vec3 conePosition(int i) const { return carStart(i) + Vec3{5.f, 0.45f, 5.f}; }
    Vec3 bayPosition(int i) const { return carStart(i) + Vec3{4.5f, 0.75f, 0.f}; }
    float halfWidth() const { return 5.f * static_cast<float>(side) + 2.f; }
    Vec3 wallPosition(int w) const {
        const float h = halfWidth();
        // Walls 0 and 1 close the two z ends and keep their length along x; walls 2 and 3 close
        // the x ends and need the quarter turn from wallYaw. The two methods must agree on this
        // index order.
        const Vec3 at[4] = {{0.f, 0.5f, h}, {0.f, 0.5f, -h}, {h, 0.5f, 0.f}, {-h, 0.5f, 0.f}};
        return at[w];
    }
    float wallYaw(int w) const { return w < 2 ? 0.f : 90.f; }
    // The extra metre closes the corners: each wall reaches 0.5 m past the centre line of the wall
    // it meets, which is more than that wall's half thickness of 0.25 m.
    float wallLength() const { return 2.f * halfWidth() + 1.f; }
    // Extra cones in rows outside the walls, out of every car's reach: a lot
    // with scenery costs only what its moving things cost.
    Vec3 outerConePosition(int i) const {
        const float h = halfWidth() + 3.f;
        // Rows hold 40 cones, so cone 41 is the second one in the second row, and 1600 cones fill
        // 40 rows.
        const int row = i / 40, place = i % 40;
        return {-h + 1.5f * static_cast<float>(place), 0.45f, h + 1.5f * static_cast<float>(row)};
    }
};

struct Tally {
    long contactStarts = 0, triggerStays = 0, triggerExits = 0;
    long total() const { return contactStarts + triggerStays + triggerExits; }
};

// ---------------------------------------------------------------- engine

class ReportCounter : public Cloneable<ReportCounter> {
public:
    // Not owned, and the handlers use it without a null check, so it has to be set before the
    // first physics step. It points into the lot, which therefore must stay where it was built.
    Tally* tally = nullptr;
    void onContactStart(const Contact&) override { ++tally->contactStarts; }
    void onTriggerStay(Collider&) override { ++tally->triggerStays; }
    void onTriggerExit(Collider&) override { ++tally->triggerExits; }
};

// The engine's half of the comparison. The runtime owns the physics world and the scene objects;
// the vectors hold plain pointers to components for the read-back in step(). Anything changed in
// the constructor needs the same change in BareLot, or the ratio and the drift compare two
// different worlds.
struct EngineLot {
    Layout layout;
    Runtime rt;
    PhysicsWorld* world;
    std::vector<RigidBody*> cars;
    std::vector<VehicleWheel*> wheels;
    Tally tally;
    long rayHits = 0;

    explicit EngineLot(int n, int statics = 0) : layout(n) {
        Log::setEcho(false);
        world = &rt.addSystem(std::make_unique<PhysicsWorld>());
        // Ground, walls, cones, outer cones, bays, then cars: BareLot adds its bodies in this
        // order too. Bullet's pair and contact order can depend on the order of insertion, so
        // changing it on one side alone can make the twins drift apart.
        SceneObject& ground = rt.createObject("Ground");
        ground.setPosition({0.f, -0.5f, 0.f});
        ground.add<BoxCollider>(Vec3{200.f, 1.f, 200.f});
        for (int w = 0; w < 4; ++w) {
            SceneObject& o = rt.createObject("Wall");
            o.setPosition(layout.wallPosition(w));
            o.setLocalEulerDegrees({0.f, layout.wallYaw(w), 0.f});
            o.add<BoxCollider>(Vec3{layout.wallLength(), kWallSize.y, kWallSize.z});
        }
        for (int i = 0; i < n; ++i) {
            SceneObject& o = rt.createObject("Cone");
            o.setPosition(layout.conePosition(i));
            o.add<CylinderCollider>(0.3f, 0.9f);
        }
        for (int i = 0; i < statics; ++i) {
            SceneObject& o = rt.createObject("Outer cone");
            o.setPosition(layout.outerConePosition(i));
            o.add<CylinderCollider>(0.3f, 0.9f);
        }
        for (int i = 0; i < n; ++i) {
            SceneObject& b = rt.createObject("Bay");
            b.setTag("col1");
            b.setPosition(layout.bayPosition(i));
            b.add<BoxCollider>(kBaySize).setTrigger(true);
            b.add<ReportCounter>().tally = &tally;
        }
        for (int i = 0; i < n; ++i) {
            SceneObject& car = rt.createObject("Car");
            car.setPosition(layout.carStart(i));
            car.setLocalEulerDegrees({0.f, layout.carYaw(i), 0.f});
            // The box sits on a child object while the rigid body is added to the car itself.
            // BareLot::addCar builds the counterpart as a compound shape with one offset box.
            SceneObject& chassis = rt.createObject("Chassis", &car);
            chassis.setLocalPosition(kChassisAt);
            chassis.add<BoxCollider>(kChassisSize);
            for (int w = 0; w < 4; ++w) {
                SceneObject& wo = rt.createObject("Wheel", &car);
                wo.setLocalPosition(kMounts[w]);
                auto& wheel = wo.add<VehicleWheel>();
                wheel.motorTorque = 1200.f;
                if (w < 2) wheel.steerAngle = layout.steer(i);
                wheels.push_back(&wheel);
            }
            auto& body = car.add<RigidBody>(kMass);
            body.setDrag(1.f);
            body.setAngularDrag(0.5f);
            body.setCenterOfMass(kCenterOfMass);
            car.add<ReportCounter>().tally = &tally;
            cars.push_back(&body);
        }
    }
    void step() {
        world->physicsStep(kDt);
        // The rays and the read-back come after physicsStep so that they work on the new poses, as
        // in BareLot::step.
        for (RigidBody* body : cars) {
            const SceneObject& car = body->object();
            const Vec3 at = car.position(), ahead = car.forward();
            RayHit hit;
            rayHits += world->raycast(at, ahead, kRayLength, hit);
            rayHits += world->raycast(at, -ahead, kRayLength, hit);
        }
        float rpm = 0.f;
        for (const VehicleWheel* w : wheels) rpm += w->rpm();
        // Without this the compiler could drop the loop above, as nothing else uses the sum, and
        // the engine would be spared the cost of reading its wheels.
        benchmark::DoNotOptimize(rpm);
    }
    Vec3 carPosition(int i) const { return cars[static_cast<std::size_t>(i)]->object().position(); }
};

// ----------------------------------------------------------- bare Bullet

// The engine's collision groups and masks.
enum Group : int { kStaticSolid = 1, kBodySolid = 2, kStaticTrigger = 4, kBodyTrigger = 8, kGameRay = 16, kWheelRay = 32 };
constexpr int kBodySolidMask = kStaticSolid | kBodySolid | kStaticTrigger | kBodyTrigger | kGameRay | kWheelRay;
constexpr int kStaticSolidMask = kBodySolid | kBodyTrigger | kGameRay | kWheelRay;
constexpr int kStaticTriggerMask = kBodySolid | kBodyTrigger | kGameRay;

// What a game on bare Bullet hangs on its objects: an id for pair keys, what
// the shape is for point-inside tests, and who hears the reports.
struct BareThing {
    std::uint32_t id = 0;
    bool trigger = false;
    bool dynamic = false;
    enum class Shape { Box, Cylinder, Compound } shape = Shape::Box;
    // Half extents in the shape's own frame. For a cylinder x is the radius and y half the height;
    // for a compound they belong to its child box.
    btVector3 half{0, 0, 0};
    btTransform childLocal = btTransform::getIdentity();  // compound: its one box
    Tally* listener = nullptr;
};

// Bullet scales velocity by (1 - damping)^dt, so a damping of 1 - exp(-c) makes it decay as exp(-c
// * dt). A drag of 1 becomes 0.632 and takes about 2 % off the speed in a step of 0.02 s. A
// negative drag is clamped to no damping.
float dampingFor(float c) { return std::clamp(1.f - std::exp(-c), 0.f, 1.f); }

bool holds(const btCollisionObject& o, const btVector3& p) {
    const auto* t = static_cast<const BareThing*>(o.getUserPointer());
    btTransform frame = o.getWorldTransform();
    if (t->shape == BareThing::Shape::Compound) frame = frame * t->childLocal;
    const btVector3 local = frame.invXform(p);
    const btVector3 h = t->half + btVector3(1e-4f, 1e-4f, 1e-4f);
    if (t->shape == BareThing::Shape::Cylinder)
        return std::hypot(local.x(), local.z()) <= h.x() && std::fabs(local.y()) <= h.y();
    return std::fabs(local.x()) <= h.x() && std::fabs(local.y()) <= h.y() && std::fabs(local.z()) <= h.z();
}

// Bullet's vehicle calls castRay for each wheel while the world steps. Both pointers must be set
// before the first step; the world is used unchecked, and self keeps a wheel from standing on its
// own chassis.
struct WheelRays : btVehicleRaycaster {
    btCollisionWorld* world = nullptr;
    const btCollisionObject* self = nullptr;
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        struct Closest : btCollisionWorld::ClosestRayResultCallback {
            using ClosestRayResultCallback::ClosestRayResultCallback;
            const btCollisionObject* self = nullptr;
            bool needsCollision(btBroadphaseProxy* p) const override {
                return p->m_clientObject != self && ClosestRayResultCallback::needsCollision(p);
            }
            btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
                // Returning the present fraction drops the hit and leaves the ray as long as it
                // was, so solids behind can still be found. The mask already leaves out the
                // trigger groups; this also skips an object in a solid group that has contact
                // response switched off.
                if (!r.m_collisionObject->hasContactResponse()) return m_closestHitFraction;
                return ClosestRayResultCallback::addSingleResult(r, normalInWorld);
            }
        } ray(from, to);
        ray.self = self;
        ray.m_collisionFilterGroup = kWheelRay;
        ray.m_collisionFilterMask = kStaticSolid | kBodySolid;
        world->rayTest(from, to, ray);
        // A null return is how the vehicle learns that the wheel is in the air. The result is then
        // left untouched.
        if (!ray.hasHit()) return nullptr;
        result.m_hitPointInWorld = ray.m_hitPointWorld;
        result.m_hitNormalInWorld = ray.m_hitNormalWorld.normalized();
        result.m_distFraction = ray.m_closestHitFraction;
        return const_cast<btCollisionObject*>(ray.m_collisionObject);
    }
};

// The closest hit that does not hold the ray's origin.
struct GameRay : btCollisionWorld::RayResultCallback {
    btVector3 origin;
    explicit GameRay(const btVector3& o) : origin(o) {}
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
        // The hit is ignored without shortening the ray, so something behind the holding collider
        // can still be reported. A car whose origin is inside a bay thus looks through that bay,
        // while another bay ahead counts as a hit.
        if (holds(*r.m_collisionObject, origin)) return m_closestHitFraction;
        if (r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // Both fields must be set: the fraction lets Bullet skip farther candidates, and hasHit()
        // tests the object pointer.
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        return r.m_hitFraction;
    }
};

// EngineLot sets just motor torque and steering on its wheels, so the other settings here have to
// equal the engine's own defaults for the twins to drive alike. The fields from rpm on are
// results, rewritten after each step.
struct BareWheel {
    float radius = 0.35f, rest = 0.2f, stiffness = 60.f, damping = 0.3f, relaxation = 0.5f, friction = 1.f;
    float rollingResistance = 0.015f, drivetrainInertia = 110.f;
    float motorTorque = 0.f, brakeTorque = 0.f, steerAngle = 0.f;
    float rpm = 0.f, suspensionLength = 0.f;
    bool grounded = false;
    btVector3 contact{0, 0, 0};
};

// The body belongs to BareLot::objects. The vehicle keeps a plain pointer to the rays, which is
// why it is declared after them and so destroyed before them. The pose is that of the car's
// origin, not of its centre of mass.
struct BareCar {
    btRigidBody* body = nullptr;
    std::unique_ptr<WheelRays> rays;
    std::unique_ptr<btRaycastVehicle> vehicle;
    BareWheel wheels[4];
    btTransform pose;
};

struct TouchPair {
    // The lower id fills the upper 32 bits and the higher id the lower ones, so bodies 3 and 7
    // give (3 << 32) | 7 whichever way round Bullet lists them. Body a is the one with the lower
    // id, and the normal points from b towards a.
    std::uint64_t key;
    std::uint32_t seen;
    const btCollisionObject* a;
    const btCollisionObject* b;
    bool trigger;
    btVector3 point, normal;
};

struct BareLot {
    Layout layout;
    std::unique_ptr<btDefaultCollisionConfiguration> config;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<BareThing>> things;
    std::vector<BareCar> cars;
    std::vector<TouchPair> previous, current;
    std::vector<std::pair<int, TouchPair>> events;
    Tally tally;
    long rayHits = 0;
    // Ids follow the order of creation, and with it the order of the reports. With 4 cars and no
    // outer cones the ground is 1, the walls 2 to 5, the cones 6 to 9, the bays 10 to 13 and the
    // cars 14 to 17.
    std::uint32_t nextId = 1;

    // Takes ownership of the shape and hands back the typed pointer; Bullet's bodies do not own
    // their shapes.
    template <class S>
    S* keep(S* s) {
        shapes.emplace_back(s);
        return s;
    }
    // Each record is allocated on its own so that its address holds while the vector grows, since
    // the user pointers refer to it. The id in the argument is overwritten.
    BareThing* thing(BareThing t) {
        t.id = nextId++;
        things.push_back(std::make_unique<BareThing>(t));
        return things.back().get();
    }
    static btTransform pose(Vec3 at, float yawDegrees) {
        return btTransform(btQuaternion(btVector3(0, 1, 0), btRadians(yawDegrees)), btVector3(at.x, at.y, at.z));
    }
    // Half the smallest half extent, capped at 0.04. The thinnest solid here, a wall with a half
    // extent of 0.25, would get 0.125 and so takes the cap; a half extent of 0.05 would get 0.025.
    // Box and cylinder keep their outer size, as Bullet shrinks the core by the margin.
    static float margin(const btVector3& h) { return std::min(0.04f, 0.5f * std::min({h.x(), h.y(), h.z()})); }

    void addStatic(btConvexInternalShape* shape, BareThing::Shape kind, btVector3 half, btTransform at) {
        shape->setMargin(margin(half));
        btRigidBody::btRigidBodyConstructionInfo info(0.f, nullptr, shape);
        auto body = std::make_unique<btRigidBody>(info);
        // Must come before addRigidBody, which computes the bounding box from this transform. A
        // static body counts as asleep and its box is not refreshed later, so rays and contacts
        // would look for it in the old place.
        body->setWorldTransform(at);
        BareThing t;
        t.shape = kind;
        t.half = half;
        body->setUserPointer(thing(t));
        world->addRigidBody(body.get(), kStaticSolid, kStaticSolidMask);
        objects.push_back(std::move(body));
    }

    explicit BareLot(int n, int statics = 0) : layout(n) {
        btDefaultCollisionConstructionInfo ci;
        // The pools hold manifolds and collision algorithms. When the manifold pool is used up,
        // Bullet falls back to the heap, so a crowded lot still works but pays for allocations.
        ci.m_defaultMaxPersistentManifoldPoolSize = 256;
        ci.m_defaultMaxCollisionAlgorithmPoolSize = 256;
        config = std::make_unique<btDefaultCollisionConfiguration>(ci);
        dispatcher = std::make_unique<btCollisionDispatcher>(config.get());
        broadphase = std::make_unique<btDbvtBroadphase>();
        solver = std::make_unique<btSequentialImpulseConstraintSolver>();
        world =
            std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(), config.get());
        world->setGravity(btVector3(0, -9.81f, 0));
        // Bounding boxes are then refreshed for active objects alone, which keeps 1600 outer cones
        // from adding to each step. It relies on static things being marked as asleep.
        world->setForceUpdateAllAabbs(false);

        const btVector3 groundHalf(100, 0.5f, 100);
        addStatic(keep(new btBoxShape(groundHalf)), BareThing::Shape::Box, groundHalf, pose({0.f, -0.5f, 0.f}, 0.f));
        for (int w = 0; w < 4; ++w) {
            const btVector3 h(layout.wallLength() * 0.5f, kWallSize.y * 0.5f, kWallSize.z * 0.5f);
            addStatic(keep(new btBoxShape(h)), BareThing::Shape::Box, h,
                      pose(layout.wallPosition(w), layout.wallYaw(w)));
        }
        for (int i = 0; i < n; ++i) {
            // Bullet takes half extents for a cylinder standing along y, so this is the engine
            // side's radius of 0.3 and height of 0.9.
            const btVector3 h(0.3f, 0.45f, 0.3f);
            addStatic(keep(new btCylinderShape(h)), BareThing::Shape::Cylinder, h, pose(layout.conePosition(i), 0.f));
        }
        for (int i = 0; i < statics; ++i) {
            const btVector3 h(0.3f, 0.45f, 0.3f);
            addStatic(keep(new btCylinderShape(h)), BareThing::Shape::Cylinder, h,
                      pose(layout.outerConePosition(i), 0.f));
        }
        for (int i = 0; i < n; ++i) {
            const btVector3 h(kBaySize.x * 0.5f, kBaySize.y * 0.5f, kBaySize.z * 0.5f);
            auto* shape = keep(new btBoxShape(h));
            shape->setMargin(margin(h));
            auto bay = std::make_unique<btCollisionObject>();
            bay->setCollisionShape(shape);
            bay->setWorldTransform(pose(layout.bayPosition(i), 0.f));
            // Without contact response Bullet still makes manifolds for the bay, which
            // collectPairs needs, but the solver does not push the cars out of it.
            bay->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_STATIC_OBJECT);
            BareThing t;
            t.trigger = true;
            t.half = h;
            t.listener = &tally;
            bay->setUserPointer(thing(t));
            // addRigidBody puts static bodies to sleep by itself, but a plain collision object is
            // added as it is. Left active, each bay would have its bounding box refreshed at every
            // step.
            bay->forceActivationState(ISLAND_SLEEPING);
            world->addCollisionObject(bay.get(), kStaticTrigger, kStaticTriggerMask);
            objects.push_back(std::move(bay));
        }
        cars.resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) addCar(i);
    }

    void addCar(int i) {
        BareCar& car = cars[static_cast<std::size_t>(i)];
        const btVector3 h(kChassisSize.x * 0.5f, kChassisSize.y * 0.5f, kChassisSize.z * 0.5f);
        auto* box = keep(new btBoxShape(h));
        box->setMargin(margin(h));
        // Body space starts at the centre of mass, so the box centre at 0.9 m becomes 0.45 m here.
        const btTransform childLocal(btQuaternion::getIdentity(),
                                     btVector3(kChassisAt.x - kCenterOfMass.x, kChassisAt.y - kCenterOfMass.y,
                                               kChassisAt.z - kCenterOfMass.z));
        auto* compound = keep(new btCompoundShape(true, 1));
        compound->addChildShape(childLocal, box);
        btVector3 inertia;
        compound->calculateLocalInertia(kMass, inertia);
        btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, compound, inertia);
        auto body = std::make_unique<btRigidBody>(info);
        // The car's start pose raised by 0.45 m along its own up axis, as the body's origin is the
        // centre of mass and the layout gives the car's origin.
        const btTransform frame = pose(layout.carStart(i), layout.carYaw(i)) *
                                  btTransform(btQuaternion::getIdentity(), btVector3(0, kCenterOfMass.y, 0));
        body->setWorldTransform(frame);
        // The constructor left this second transform at the identity, so without the line it would
        // place the car at the world's origin until the first step.
        body->setInterpolationWorldTransform(frame);
        // A car held against a wall may be slow enough for Bullet to put it to sleep, which would
        // make the later steps cheaper and stop the car for good.
        body->forceActivationState(DISABLE_DEACTIVATION);
        BareThing t;
        t.shape = BareThing::Shape::Compound;
        t.half = h;
        t.childLocal = childLocal;
        t.dynamic = true;
        t.listener = &tally;
        body->setUserPointer(thing(t));
        world->addRigidBody(body.get(), kBodySolid, kBodySolidMask);
        body->setMassProps(kMass, inertia);
        body->updateInertiaTensor();
        body->setDamping(dampingFor(1.f), dampingFor(0.5f));
        // Comes after setMassProps because Bullet stores gravity as a force worked out from the
        // body's mass.
        body->setGravity(world->getGravity());

        car.rays = std::make_unique<WheelRays>();
        car.rays->world = world.get();
        car.rays->self = body.get();
        btRaycastVehicle::btVehicleTuning tuning;
        car.vehicle = std::make_unique<btRaycastVehicle>(tuning, body.get(), car.rays.get());
        // Right is x, up is y and forward is z. drive() relies on this when it takes column 2 of
        // the basis as the forward axis.
        car.vehicle->setCoordinateSystem(0, 1, 2);
        for (int w = 0; w < 4; ++w) {
            BareWheel& c = car.wheels[w];
            c.motorTorque = 1200.f;
            if (w < 2) c.steerAngle = layout.steer(i);
            const Vec3 m = kMounts[w] - kCenterOfMass;
            btWheelInfo& wi = car.vehicle->addWheel(btVector3(m.x, m.y, m.z), btVector3(0, -1, 0), btVector3(-1, 0, 0),
                                                    c.rest, c.radius, tuning, m.z > 0);
            wi.m_suspensionStiffness = c.stiffness;
            // Bullet wants damping in absolute terms, and 2 * sqrt(stiffness) is the critical
            // value. With a stiffness of 60 that is about 15.5, so the ratios 0.3 and 0.5 give
            // about 4.65 and 7.75.
            wi.m_wheelsDampingCompression = c.damping * 2.f * std::sqrt(c.stiffness);
            wi.m_wheelsDampingRelaxation = c.relaxation * 2.f * std::sqrt(c.stiffness);
            wi.m_frictionSlip = c.friction;
            wi.m_rollInfluence = 0.1f;
            wi.m_maxSuspensionTravelCm = c.rest * 100.f;
            // Four times the car's whole weight for one wheel, about 51 kN, so the limit takes
            // effect just in hard landings and crashes.
            wi.m_maxSuspensionForce = kMass * 9.81f * 4.f;
        }
        car.vehicle->resetSuspension();
        // Needs the suspension length that resetSuspension has just set. It also clears the
        // contact flag, which drive() reads before the first wheel ray has been cast.
        for (int w = 0; w < 4; ++w) car.vehicle->updateWheelTransform(w, false);
        world->addAction(car.vehicle.get());
        car.body = body.get();
        objects.push_back(std::move(body));
    }

    // The vehicles and bodies are declared after the world and so are destroyed before it, while
    // the world still holds plain pointers to them. Taking them out first keeps its teardown from
    // touching freed objects.
    ~BareLot() {
        for (auto& c : cars) world->removeAction(c.vehicle.get());
        for (auto& o : objects) world->removeCollisionObject(o.get());
    }

    // The engine's drive model: the motor beyond the brake, the drivetrain
    // spun up with the car, rolling resistance when the motor does not drive.
    void drive(BareCar& car) {
        btRaycastVehicle& v = *car.vehicle;
        float force[4] = {}, inertia[4] = {}, brake[4] = {};
        float sumForce = 0.f, sumInertia = 0.f;
        for (int w = 0; w < 4; ++w) {
            const BareWheel& c = car.wheels[w];
            const btWheelInfo& info = v.getWheelInfo(w);
            const float r = info.m_wheelsRadius;
            const float motor = c.motorTorque, brk = std::max(0.f, c.brakeTorque);
            // Brake and motor on one wheel cancel, and the larger one acts with the difference. A
            // brake of 1500 against a motor of 1200 leaves 300 / 0.35 = 857 N of braking; a motor
            // of 1200 alone gives 3429 N of drive.
            if (brk > 0.f && brk >= std::fabs(motor)) {
                brake[w] = (brk - std::fabs(motor)) / r;
            } else if (motor != 0.f) {
                force[w] = std::copysign(std::fabs(motor) - brk, motor) / r;
                // Contact and load come from the previous step, as the vehicle casts its rays
                // inside stepSimulation. A wheel in the air keeps its force but adds nothing to
                // the sums, as it cannot speed up the car.
                if (info.m_raycastInfo.m_isInContact) {
                    // Rotational inertia seen as mass at the tyre: 110 / 0.35^2 is about 898 kg
                    // for each driven wheel.
                    inertia[w] = c.drivetrainInertia / (r * r);
                    sumForce += force[w];
                    sumInertia += inertia[w];
                }
            }
            v.setSteeringValue(btRadians(std::clamp(c.steerAngle, -80.f, 80.f)), w);
        }
        const btVector3 forward = car.body->getWorldTransform().getBasis().getColumn(2);
        const float forwardSpeed = car.body->getLinearVelocity().dot(forward);
        // From rest with four driven wheels: 13714 N / (1300 + 3592) kg is about 2.8 m/s^2. The
        // factor 1 is the body's drag, the same value as in addCar, and must change with it. Since
        // drag grows with speed, acceleration reaches zero near 10.5 m/s.
        const float accel = (sumForce - kMass * 1.f * forwardSpeed) / (kMass + sumInertia);
        for (int w = 0; w < 4; ++w) {
            const BareWheel& c = car.wheels[w];
            const btWheelInfo& info = v.getWheelInfo(w);
            const float load = info.m_raycastInfo.m_isInContact ? std::max(0.f, info.m_wheelsSuspensionForce) : 0.f;
            float engine = 0.f;
            if (force[w] != 0.f) {
                // The share that spins up the drivetrain is held back. From rest a wheel keeps
                // 3429 - 898 * 2.8, about 911 N. The two limits below stop the correction from
                // reversing the drive or from adding to it when the car is slowing down.
                engine = force[w] - inertia[w] * accel;
                if (engine * force[w] < 0.f) engine = 0.f;
                if (std::fabs(engine) > std::fabs(force[w])) engine = force[w];
            }
            // Braking cannot exceed the wheel's grip, so a wheel in the air does not brake. A
            // rolling wheel with no drive still gets rolling resistance: with a quarter of the
            // weight, 3188 N, that is about 48 N.
            float b = std::min(brake[w], c.friction * load);
            if (engine == 0.f) b = std::max(b, c.rollingResistance * load);
            v.applyEngineForce(engine, w);
            // Bullet takes the brake as an impulse for the step but the engine as a force, so only
            // the brake is multiplied by the step time.
            v.setBrake(b * kDt, w);
        }
    }

    void collectPairs() {
        current.clear();
        const int manifolds = dispatcher->getNumManifolds();
        for (int i = 0; i < manifolds; ++i) {
            const btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
            const int n = m->getNumContacts();
            // Bullet keeps a manifold while two bounding boxes overlap, so one without points
            // means near but not touching.
            if (n == 0) continue;
            const auto* t0 = static_cast<const BareThing*>(m->getBody0()->getUserPointer());
            const auto* t1 = static_cast<const BareThing*>(m->getBody1()->getUserPointer());
            const bool trigger = t0->trigger || t1->trigger;
            if (!t0->dynamic && !t1->dynamic) continue;  // every body here is simulated
            int deepest = 0;
            // Distance is negative where shapes overlap, so the smallest one marks the deepest
            // point. On a tie the earlier point wins.
            for (int j = 1; j < n; ++j)
                if (m->getContactPoint(j).getDistance() < m->getContactPoint(deepest).getDistance()) deepest = j;
            const btManifoldPoint& pt = m->getContactPoint(deepest);
            const bool swap = t1->id < t0->id;
            const std::uint64_t lo = swap ? t1->id : t0->id, hi = swap ? t0->id : t1->id;
            current.push_back({(lo << 32) | hi, static_cast<std::uint32_t>(current.size()),
                               swap ? m->getBody1() : m->getBody0(), swap ? m->getBody0() : m->getBody1(), trigger,
                               (pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f,
                               swap ? -pt.m_normalWorldOnB : pt.m_normalWorldOnB});
        }
        // Ordering equal keys by discovery makes the erase below keep the first manifold found for
        // a pair. deliverReports needs the result sorted and with one entry per key, or its merge
        // would report false starts and exits.
        std::sort(current.begin(), current.end(), [](const TouchPair& x, const TouchPair& y) {
            return x.key != y.key ? x.key < y.key : x.seen < y.seen;
        });
        current.erase(std::unique(current.begin(), current.end(),
                                  [](const TouchPair& x, const TouchPair& y) { return x.key == y.key; }),
                      current.end());
    }

    static void hear(int kind, const btCollisionObject* self) {
        // Ground, walls and cones have no listener. A crash between two cars is therefore counted
        // twice and a crash into a cone once.
        Tally* t = static_cast<const BareThing*>(self->getUserPointer())->listener;
        if (!t) return;
        if (kind == 0) ++t->contactStarts;
        if (kind == 1) ++t->triggerStays;
        if (kind == 2) ++t->triggerExits;
    }

    void deliverReports() {
        collectPairs();
        events.clear();
        std::size_t i = 0, j = 0;
        // Merges two sorted lists. With previous keys 5 and 8 and current keys 8 and 9, pair 5 has
        // ended, 8 goes on and 9 is new. Solid pairs are reported when they start, trigger pairs
        // when they go on or end, so a car's first step in a bay gives no report.
        while (i < previous.size() || j < current.size()) {
            if (j == current.size() || (i < previous.size() && previous[i].key < current[j].key)) {
                if (previous[i].trigger) events.emplace_back(2, previous[i]);
                ++i;
            } else if (i == previous.size() || current[j].key < previous[i].key) {
                if (!current[j].trigger) events.emplace_back(0, current[j]);
                ++j;
            } else {
                if (current[j].trigger) events.emplace_back(1, current[j]);
                ++i;
                ++j;
            }
        }
        // This step's pairs become the ones to compare with next time, and the old buffer is
        // reused. The events hold copies, so the swap does not disturb them.
        previous.swap(current);
        for (const auto& [kind, pair] : events) {
            hear(kind, pair.a);
            hear(kind, pair.b);
        }
    }

    void step() {
        // Must run before stepSimulation, which updates the vehicles with the forces, brakes and
        // steering set here.
        for (BareCar& c : cars) drive(c);
        // Zero substeps tells Bullet to advance once by exactly kDt, without its own clock or
        // interpolation, so each call is one step as on the engine side.
        world->stepSimulation(kDt, 0);
        world->updateAabbs();  // the game's rays see this step's poses
        for (BareCar& c : cars) {
            c.pose = c.body->getWorldTransform() * btTransform(btQuaternion::getIdentity(),
                                                               btVector3(-kCenterOfMass.x, -kCenterOfMass.y,
                                                                         -kCenterOfMass.z));
            for (int w = 0; w < 4; ++w) {
                const btWheelInfo& info = c.vehicle->getWheelInfo(w);
                BareWheel& bw = c.wheels[w];
                // Bullet scales the stored rotation by 0.99 after using it, so the division undoes
                // that. The rest turns radians per step into turns per minute: at 10 m/s a wheel
                // of 0.35 m does 28.6 rad/s, about 273 rpm.
                bw.rpm = info.m_deltaRotation / (0.99f * kDt) * 60.f / (2.f * SIMD_PI);
                bw.grounded = info.m_raycastInfo.m_isInContact;
                bw.contact = info.m_raycastInfo.m_contactPointWS;
                bw.suspensionLength = info.m_raycastInfo.m_suspensionLength;
            }
        }
        deliverReports();
        for (BareCar& c : cars) {
            const btVector3 at = c.pose.getOrigin();
            const btVector3 ahead = c.pose.getBasis().getColumn(2);
            for (float sign : {1.f, -1.f}) {
                // In the car's frame the ray runs along the z axis, 0.45 m below the chassis box,
                // so it passes under the car's own body without a filter for it.
                const btVector3 to = at + ahead * (kRayLength * sign);
                GameRay ray(at);
                ray.m_collisionFilterGroup = kGameRay;
                ray.m_collisionFilterMask = kStaticSolid | kBodySolid | kStaticTrigger | kBodyTrigger;
                world->rayTest(at, to, ray);
                rayHits += ray.hasHit();
            }
        }
    }
    Vec3 carPosition(int i) const {
        const btVector3& p = cars[static_cast<std::size_t>(i)].pose.getOrigin();
        return {p.x(), p.y(), p.z()};
    }
};

// ------------------------------------------------------------ the runs

constexpr int kWarmUp = 100;

void BM_EngineStep(benchmark::State& state) {
    EngineLot lot(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUp; ++i) lot.step();
    for (auto _ : state) lot.step();
    state.counters["reports/step"] =
        benchmark::Counter(static_cast<double>(lot.tally.total()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EngineStep)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

void BM_BareBulletStep(benchmark::State& state) {
    BareLot lot(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUp; ++i) lot.step();
    for (auto _ : state) lot.step();
    state.counters["reports/step"] =
        benchmark::Counter(static_cast<double>(lot.tally.total()), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_BareBulletStep)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

using bench::threadSeconds;

// Both worlds in one loop, a step of each in turn, so a busy machine slows
// both alike. Counters: engine/bare CPU time, report counts of each side,
// and the mean distance between a car and its twin after the run.
void BM_EngineOverBare(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int statics = static_cast<int>(state.range(1));
    EngineLot engine(n, statics);
    BareLot bare(n, statics);
    for (int i = 0; i < kWarmUp; ++i) {
        engine.step();
        bare.step();
    }
    // Compares car i of one world with car i of the other, so both lots must create their cars in
    // the same order.
    auto drift = [&] {
        double sum = 0.0;
        for (int i = 0; i < n; ++i) sum += glm::length(engine.carPosition(i) - bare.carPosition(i));
        return sum / n;
    };
    state.counters["drift0_m"] = drift();  // after the warm-up, before the first collisions
    // Copies, taken so that reports from the warm-up can be subtracted from the counters below.
    const Tally e0 = engine.tally, b0 = bare.tally;
    double engineSeconds = 0.0, bareSeconds = 0.0;
    for (auto _ : state) {
        // Three readings split one pass into two spans that share the middle one. The benchmark's
        // own time covers both worlds together, so the separate costs come from these sums.
        const double t0 = threadSeconds();
        engine.step();
        const double t1 = threadSeconds();
        bare.step();
        const double t2 = threadSeconds();
        engineSeconds += t1 - t0;
        bareSeconds += t2 - t1;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["engine/bare"] = bareSeconds > 0 ? engineSeconds / bareSeconds : 0.0;
    state.counters["engine_us"] = engineSeconds * 1e6 / steps;
    state.counters["bare_us"] = bareSeconds * 1e6 / steps;
    state.counters["starts_e"] = static_cast<double>(engine.tally.contactStarts - e0.contactStarts);
    state.counters["starts_b"] = static_cast<double>(bare.tally.contactStarts - b0.contactStarts);
    state.counters["stays_e"] = static_cast<double>(engine.tally.triggerStays - e0.triggerStays);
    state.counters["stays_b"] = static_cast<double>(bare.tally.triggerStays - b0.triggerStays);
    state.counters["drift_m"] = drift();
}
// The count is fixed at 1500 steps, or 30 simulated seconds, because report counts and drift
// depend on how long the worlds run; a count picked by the library would make them differ from run
// to run.
BENCHMARK(BM_EngineOverBare)
    ->ArgNames({"CARS", "STATICS"})
    ->ArgsProduct({{4, 16, 64}, {0, 1600}})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(1500);

}  // namespace
