#pragma once
// Inside of the physics world: the Bullet objects behind the components, kept
// in step with the scene. Only the physics sources include this header.
#include <BulletDynamics/Vehicle/btRaycastVehicle.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/RayFilter.hpp"

namespace quendrel {
class Collider;
class RigidBody;
class VehicleWheel;
class SceneObject;
class Runtime;
struct RayHit;
}  // namespace quendrel

namespace quendrel::physics_detail {

// Collision groups. Triggers carry no solid bit, so rays masked to solids
// (vehicle wheels) never see them; static things never pair with each other.
enum Group : int {
    kStaticSolid = 1,
    kBodySolid = 2,
    kStaticTrigger = 4,
    kBodyTrigger = 8,
    kGameRay = 16,
    kWheelRay = 32,
};

struct BodyEntry;

// What a Bullet collision object's user pointer points to.
struct WorldObject {
    std::uint32_t id = 0;                      // stable, never reused: pairs are keyed by it
    BodyEntry* body = nullptr;                 // set for a rigid body's compound
    struct ColliderEntry* collider = nullptr;  // set for a collider with its own object
};

struct ColliderEntry {
    std::uint32_t id = 0;  // this entry; a collider switched on again gets a new one
    Collider* component = nullptr;
    Ref<Collider> ref;
    bool alive = true;
    bool rebuild = true;  // shape or trigger flag changed: re-made on the next sync
    bool placed = false;  // in the world (own object, or child of a body)
    BodyEntry* owner = nullptr;
    bool isTrigger = false;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> object;  // static collider or trigger volume
    WorldObject tag;
    btTransform local;  // body colliders: pose in the body's frame
    int childIndex = -1;
    // Static colliders: the object pose the world last saw, and the object
    // watched for changes to it while the collider stands alone in the world.
    Vec3 seenPosition{0.f};
    Quat seenRotation{1.f, 0.f, 0.f, 0.f};
    SceneObject* watched = nullptr;
};

struct WheelEntry {
    VehicleWheel* component = nullptr;
    Ref<VehicleWheel> ref;
    bool alive = true;
    BodyEntry* owner = nullptr;
    int index = -1;
};

class VehicleRaycaster;

struct BodyEntry {
    RigidBody* component = nullptr;
    Ref<RigidBody> ref;
    bool alive = true;
    bool shapeDirty = true;
    bool vehicleDirty = false;
    bool inWorld = false;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    WorldObject tag;
    std::vector<ColliderEntry*> solids;    // child order of the compound
    std::vector<ColliderEntry*> triggers;  // own objects that ride along
    std::vector<WheelEntry*> wheels;
    std::unique_ptr<VehicleRaycaster> raycaster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    // The velocity the body moved with in the last step. Bullet's own velocity
    // already holds the suspension's push for the next step, so a car at rest
    // would read as moving.
    Vec3 motionVelocity{0.f};
    // The motion velocity going into the current step: how fast a touch that
    // starts in it was closing.
    Vec3 approachVelocity{0.f};
    btVector3 lastOrigin{0, 0, 0};
    // The object pose the world last wrote: a different one is a teleport.
    Vec3 writtenPosition{0.f};
    Quat writtenRotation{1.f, 0.f, 0.f, 0.f};
};

// One pair of touching world objects after a step. It holds weak references
// and entry ids only: entries may go while reports are delivered.
struct TouchPair {
    std::uint64_t key = 0;
    std::uint32_t seen = 0;  // place among the step's manifolds: equal keys keep it
    Ref<Collider> a, b;  // the colliders that touch, one per side
    std::uint32_t entryA = 0, entryB = 0;
    bool trigger = false;
    Vec3 point{0.f};
    Vec3 normal{0.f, 1.f, 0.f};  // points from b toward a
};

class WorldState {
public:
    WorldState();
    ~WorldState();

    // Called by the components.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    void bodyShapeChanged(RigidBody& b);
    void applyBodySettings(RigidBody& b);
    void addWheel(VehicleWheel& w);
    void removeWheel(VehicleWheel& w);

    void step(float dt);
    // Every body's pose and velocities, hashed in the order the bodies joined;
    // bodies that joined or left since the last step are counted as they will be.
    std::uint64_t stateHash();
    bool raycast(Vec3 origin, Vec3 direction, float length, RayHit& hit, const RayFilter& filter = {});
    struct BatchRay {
        Vec3 origin, direction;
        float length;
    };
    void raycasts(const BatchRay* rays, std::size_t count, RayHit* hits, bool* found, const RayFilter& filter);

    btDiscreteDynamicsWorld& world() { return *world_; }
    long steps() const { return steps_; }

private:
    void makeWorld();
    void sync();
    void readMovedPoses();
    // Puts the static colliders at and below a moved object where it now is.
    void readMovedStatics(SceneObject& moved);
    void watchStatic(ColliderEntry& e);
    void unwatchStatic(ColliderEntry& e);
    void driveWheels(float dt);
    void writeBackPoses();
    void collectPairs(std::vector<TouchPair>& out);
    void deliverReports();
    void updateRiders(BodyEntry& b);
    void readWheels(float dt);
    bool pairAlive(const TouchPair& p) const;
    void deliver(int kind, const TouchPair& p, bool sideA);

    void placeCollider(ColliderEntry& e);
    void unplaceCollider(ColliderEntry& e);
    void buildBody(BodyEntry& b);
    void buildVehicle(BodyEntry& b);
    void dropVehicle(BodyEntry& b);
    void pushSettings(BodyEntry& b);
    BodyEntry* ownerOf(ColliderEntry& e, bool& excluded);
    btTransform bodyFrame(BodyEntry& b) const;

public:
    ColliderEntry* colliderFor(const btCollisionObject* o, int childIndex) const;

private:
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;

    std::vector<std::unique_ptr<ColliderEntry>> colliders_;
    std::vector<std::unique_ptr<BodyEntry>> bodies_;
    std::vector<std::unique_ptr<WheelEntry>> wheels_;
    std::vector<TouchPair> previous_, current_;
    std::vector<std::pair<int, TouchPair>> events_;  // kept: a step allocates nothing
    std::vector<btCollisionObject*> nearRays_;         // kept: what a batch of rays may hit
    std::vector<SceneObject*> staticWalk_;             // kept: the branch readMovedStatics walks
    Runtime* runtime_ = nullptr;                       // the runtime of the components in this world
    std::uint32_t nextId_ = 1;
    bool dirty_ = false;
    bool aabbsStale_ = false;
    bool delivering_ = false;
    long steps_ = 0;
    float lastDt_ = 0.02f;
    bool worldUsed_ = false;  // bodies or colliders were in it since it was made
};

inline btVector3 toBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion toBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Vec3 fromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quat fromBt(const btQuaternion& q) { return Quat{q.w(), q.x(), q.y(), q.z()}; }

}  // namespace quendrel::physics_detail
