/*
 * Casts a vehicle's wheel rays against nearby solid objects, using direct formulas for boxes,
 * spheres and cylinders in place of Bullet's general ray test. castRay() has findNearby() collect
 * candidate objects when nearbyKnown_ is false, and otherwise reuses the list, whose raw pointers
 * must still be valid. rayMeetsShape() then takes the ray into each shape's own frame and picks
 * the formula. Hits are given as a fraction from 0 to 1 of the ray's full delta, and a solid the
 * ray starts inside is not hit.
 */
#include "engine/physics/VehicleRaycaster.hpp"

#include <algorithm>
#include <cmath>

namespace quendrel::physics_detail {
namespace {

// Without the trigger groups here, a wheel's ray passes through trigger volumes.
constexpr int kWheelRayMask = kStaticSolid | kBodySolid;
// Room about the car's own bounds for its wheels' rays: they reach below the
// body by the suspension's travel and the wheel's radius.
constexpr btScalar kRayReach = 2.5f;

// The entry and exit of a ray into the slab lo <= p <= hi along one axis.
// False when the ray runs beside the slab, outside it.
bool clipSlab(btScalar p, btScalar d, btScalar lo, btScalar hi, btScalar& enter, btScalar& leave, int& enterSide) {
    // A ray parallel to the slab would divide by nearly zero; it is either between the faces all
    // along, leaving enter and leave as they were, or misses.
    if (std::fabs(d) < SIMD_EPSILON) return p >= lo && p <= hi;
    // With p 5, d -10 and a slab from -1 to 1, a is 0.6 and b is 0.4. They are swapped, so the ray
    // enters at 0.4 through the high face (side 1) and leaves at 0.6.
    btScalar a = (lo - p) / d, b = (hi - p) / d;
    int side = -1;
    if (a > b) {
        std::swap(a, b);
        side = 1;
    }
    // Across calls enter can only grow and leave only shrink, which narrows the ray to the part
    // inside all slabs so far.
    if (a > enter) {
        enter = a;
        enterSide = side;
    }
    leave = std::min(leave, b);
    return enter <= leave;
}

bool rayBox(const btVector3& half, const btVector3& p, const btVector3& d, btScalar& t, btVector3& n) {
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1, side = 0;
    for (int i = 0; i < 3; ++i) {
        int s = 0;
        const btScalar before = enter;
        if (!clipSlab(p[i], d[i], -half[i], half[i], enter, leave, s)) return false;
        // A changed enter means this axis set the latest entry, so its face is the one the ray
        // meets if no later axis raises it.
        if (enter != before) {
            axis = i;
            side = s;
        }
    }
    // Also refuses a box that lies behind the start or beyond the end of the ray.
    if (leave < 0 || enter > 1 || enter < 0 || axis < 0) return false;  // misses, or starts inside
    t = enter;
    n = btVector3(0, 0, 0);
    n[axis] = static_cast<btScalar>(side);
    return true;
}

// Solves a t² + 2 b t + c = 0 for the nearer root. With r 1, p (0, 3, 0) and d (0, -4, 0), a is
// 16, b -12, c 8 and disc 16, so hit is (12 - 4) / 16 = 0.5, at (0, 1, 0).
bool raySphere(btScalar r, const btVector3& p, const btVector3& d, btScalar& t, btVector3& n) {
    const btScalar a = d.length2();
    const btScalar b = p.dot(d);
    const btScalar c = p.length2() - r * r;
    if (c <= 0) return false;  // starts inside
    const btScalar disc = b * b - a * c;
    // A ray of zero length has a = 0 and must be refused before the division.
    if (disc < 0 || a <= 0) return false;
    const btScalar hit = (-b - std::sqrt(disc)) / a;
    if (hit < 0 || hit > 1) return false;
    t = hit;
    n = (p + d * hit).normalized();
    return true;
}

// An upright cylinder: radius r about y, from -h to h.
bool rayCylinder(btScalar r, btScalar h, const btVector3& p, const btVector3& d, btScalar& t, btVector3& n) {
    // First clips the ray to the endless round column in x and z, then to the slab between the two
    // caps.
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    bool onSide = false;
    const btScalar a = d.x() * d.x() + d.z() * d.z();
    const btScalar c = p.x() * p.x() + p.z() * p.z() - r * r;
    // A ray along the axis never crosses the round side, so it meets a cap or nothing.
    if (a < SIMD_EPSILON) {
        if (c > 0) return false;  // along the axis, outside the round
    } else {
        const btScalar b = p.x() * d.x() + p.z() * d.z();
        const btScalar disc = b * b - a * c;
        if (disc < 0) return false;
        const btScalar root = std::sqrt(disc);
        enter = (-b - root) / a;
        leave = (-b + root) / a;
        onSide = true;
    }
    int side = 0;
    // Remembered to tell the two surfaces apart: if clipSlab() raises enter past it, the ray came
    // in through a cap.
    const btScalar sideEnter = enter;
    if (!clipSlab(p.y(), d.y(), -h, h, enter, leave, side)) return false;
    if (leave < 0 || enter > 1 || enter < 0) return false;  // misses, or starts inside
    t = enter;
    if (enter == sideEnter && onSide) {
        const btVector3 at = p + d * enter;
        // The round side's normal has no y part.
        n = btVector3(at.x(), 0, at.z()).normalized();
    } else {
        n = btVector3(0, static_cast<btScalar>(side), 0);
    }
    return true;
}

}  // namespace

// Writes fraction and normal only when it returns true. A compound is tried child by child, each
// posed within its parent, and the smallest fraction wins.
bool rayMeetsShape(const btCollisionShape& shape, const btTransform& pose, const btVector3& from,
                   const btVector3& delta, btScalar& fraction, btVector3& normal) {
    if (shape.isCompound()) {
        const auto& compound = static_cast<const btCompoundShape&>(shape);
        bool met = false;
        for (int i = 0; i < compound.getNumChildShapes(); ++i) {
            btScalar f;
            btVector3 n;
            if (rayMeetsShape(*compound.getChildShape(i), pose * compound.getChildTransform(i), from, delta, f, n) &&
                (!met || f < fraction)) {
                met = true;
                fraction = f;
                normal = n;
            }
        }
        return met;
    }
    const btMatrix3x3& basis = pose.getBasis();
    // In Bullet, vector times matrix multiplies by the transpose, which undoes a pure rotation.
    // Lengths are kept, so the fraction found in the shape's frame holds in the world too.
    const btVector3 p = (from - pose.getOrigin()) * basis;  // into the shape's frame
    const btVector3 d = delta * basis;
    btScalar t;
    btVector3 n;
    bool met = false;
    switch (shape.getShapeType()) {
        case BOX_SHAPE_PROXYTYPE:
            met = rayBox(static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin(), p, d, t, n);
            break;
        case SPHERE_SHAPE_PROXYTYPE:
            met = raySphere(static_cast<const btSphereShape&>(shape).getRadius(), p, d, t, n);
            break;
        case CYLINDER_SHAPE_PROXYTYPE: {
            const btVector3 half = static_cast<const btCylinderShape&>(shape).getHalfExtentsWithMargin();
            met = rayCylinder(half.x(), half.y(), p, d, t, n);
            break;
        }
        default:
            return false;  // the engine makes no other shapes
    }
    if (!met) return false;
    fraction = t;
    // The normal was found in the shape's frame and is turned back into world space.
    normal = basis * n;
    return true;
}

VehicleRaycaster::VehicleRaycaster(btCollisionWorld& world, const btCollisionObject* chassis)
    : world_(world), chassis_(chassis) {
    nearby_.reserve(32);
}

void VehicleRaycaster::findNearby(const btVector3& from, const btVector3& to) {
    struct Collect : btBroadphaseAabbCallback {
        const btCollisionObject* self;
        std::vector<const btCollisionObject*>* out;
        bool process(const btBroadphaseProxy* proxy) override {
            const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
            // The chassis itself is left out, or wheels could hit their own car, and so are
            // objects that give no contact response.
            if (o == self || !(proxy->m_collisionFilterGroup & kWheelRayMask) ||
                !(kWheelRay & proxy->m_collisionFilterMask) || !o->hasContactResponse())
                return true;
            out->push_back(o);
            return true;
        }
    };
    // The list serves later rays as well, but just the first is known here. The chassis bounds
    // plus kRayReach on each side must therefore cover the other wheels: a chassis from x -1 to 1
    // is searched from -3.5 to 3.5.
    btVector3 lo, hi;
    chassis_->getCollisionShape()->getAabb(chassis_->getWorldTransform(), lo, hi);
    lo.setMin(from);
    lo.setMin(to);
    hi.setMax(from);
    hi.setMax(to);
    lo -= btVector3(kRayReach, kRayReach, kRayReach);
    hi += btVector3(kRayReach, kRayReach, kRayReach);
    nearby_.clear();
    Collect collect;
    collect.self = chassis_;
    collect.out = &nearby_;
    world_.getBroadphase()->aabbTest(lo, hi, collect);
    nearbyKnown_ = true;
}

// Returns null and leaves result alone when nothing is hit.
void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    if (!nearbyKnown_) findNearby(from, to);
    const btVector3 delta = to - from;
    const btCollisionObject* closest = nullptr;
    btScalar best = 1;
    btVector3 bestNormal(0, 1, 0);
    for (const btCollisionObject* o : nearby_) {
        btScalar f;
        btVector3 n;
        if (!rayMeetsShape(*o->getCollisionShape(), o->getWorldTransform(), from, delta, f, n)) continue;
        // Testing closest first lets a hit at exactly 1, the very end of the ray, count although
        // best starts at 1. On a tie the earlier object stays.
        if (closest && f >= best) continue;
        closest = o;
        best = f;
        bestNormal = n;
    }
    if (!closest) return nullptr;
    result.m_hitPointInWorld = from + delta * best;
    result.m_hitNormalInWorld = bestNormal.normalized();
    result.m_distFraction = best;
    return const_cast<btCollisionObject*>(closest);
}

}  // namespace quendrel::physics_detail
