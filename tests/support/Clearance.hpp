/*
 * Measures the car's clearance by reducing colliders to flat outlines and keeping the smallest
 * distance between them. least() turns the car's body box into a Footprint, does the same for each
 * box and cylinder that counts as solid, and passes the pairs to gap(). That picks a method by
 * shape, using inside() to find overlap and pointSegment() for distances to edges. Heights are
 * dropped throughout, and nothing is kept between calls.
 */
#pragma once
// The least gap, on the ground plane, between the car in play and anything solid
// it could hit: walls, kerbs, barriers, cones, parked cars, the other player
// cars and the traffic. Footprints are rectangles (circles for cones); the gap
// is 0 when they overlap.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/physics/Collider.hpp"

namespace clearance {

using quendrel::Vec3;
using P = std::array<float, 2>;

// Corners must run round the outline in order, since neighbours in the list are taken as edges,
// the last joining the first. Centre and radius are read just for circles.
struct Footprint {
    std::vector<P> corners;  // empty: a circle
    P centre{};
    float radius = 0.f;
};

inline P ground(Vec3 v) { return {v.x, v.z}; }

// Projects p onto the line and clamps to the segment's ends. For p (5, 3) and a segment from (0,
// 0) to (4, 0), t = 20 / 16 is clamped to 1, giving the distance to b, about 3.16. A segment of no
// length gives the distance to a.
inline float pointSegment(P p, P a, P b) {
    const float dx = b[0] - a[0], dz = b[1] - a[1];
    const float len2 = dx * dx + dz * dz;
    float t = len2 > 0.f ? ((p[0] - a[0]) * dx + (p[1] - a[1]) * dz) / len2 : 0.f;
    t = std::clamp(t, 0.f, 1.f);
    const float ex = a[0] + t * dx - p[0], ez = a[1] + t * dz - p[1];
    return std::sqrt(ex * ex + ez * ez);
}

// Counts the edges crossed by a ray from p towards +x; an odd count means inside. Edges level in z
// never pass the first test, which also keeps the division from being by zero.
inline bool inside(P p, const std::vector<P>& poly) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const P& a = poly[i];
        const P& b = poly[j];
        if ((a[1] > p[1]) != (b[1] > p[1]) && p[0] < (b[0] - a[0]) * (p[1] - a[1]) / (b[1] - a[1]) + a[0]) in = !in;
    }
    return in;
}

// A box collider's footprint in the world.
inline Footprint boxFootprint(const quendrel::BoxCollider& box) {
    const quendrel::SceneObject& o = box.object();
    Footprint f;
    const Vec3 c = o.position() + o.rotation() * box.center();
    const Vec3 x = o.right() * (box.size().x * 0.5f), z = o.forward() * (box.size().z * 0.5f);
    // The sign of z flips on the second side, giving (+,+), (+,-), (-,-), (-,+). Without the flip
    // two edges would be diagonals.
    for (float sx : {1.f, -1.f})
        for (float sz : {1.f, -1.f}) f.corners.push_back(ground(c + x * sx + z * (sx > 0 ? sz : -sz)));
    return f;
}

inline float gap(const Footprint& a, const Footprint& b) {
    if (a.corners.empty() && b.corners.empty()) {
        const float dx = a.centre[0] - b.centre[0], dz = a.centre[1] - b.centre[1];
        return std::max(0.f, std::sqrt(dx * dx + dz * dz) - a.radius - b.radius);
    }
    // Swaps the arguments so that the circle is second; two circles were handled above, so this
    // recurses once.
    if (a.corners.empty()) return gap(b, a);
    if (b.corners.empty()) {
        if (inside(b.centre, a.corners)) return 0.f;
        float d = std::numeric_limits<float>::max();
        for (std::size_t i = 0; i < a.corners.size(); ++i)
            d = std::min(d, pointSegment(b.centre, a.corners[i], a.corners[(i + 1) % a.corners.size()]));
        return std::max(0.f, d - b.radius);
    }
    for (const P& p : a.corners)
        if (inside(p, b.corners)) return 0.f;
    // Tested both ways round, as a small shape wholly within a larger one has corners inside it
    // but not the reverse.
    for (const P& p : b.corners)
        if (inside(p, a.corners)) return 0.f;
    float d = std::numeric_limits<float>::max();
    // For separate shapes the shortest distance touches a corner of one of them, which may be
    // either, so each takes a turn.
    for (int pass = 0; pass < 2; ++pass) {
        const auto& from = pass ? b.corners : a.corners;
        const auto& to = pass ? a.corners : b.corners;
        for (const P& p : from)
            for (std::size_t i = 0; i < to.size(); ++i) d = std::min(d, pointSegment(p, to[i], to[(i + 1) % to.size()]));
    }
    return d;
}

// The gap from car (its body collider) to the nearest solid thing in the scene.
inline float least(quendrel::Runtime& rt, const quendrel::SceneObject& car) {
    const quendrel::SceneObject* hull = car.findChild("Body");
    const quendrel::BoxCollider* own = hull ? hull->get<quendrel::BoxCollider>() : nullptr;
    // A car with no body box gets the same huge value as a scene with nothing to hit.
    if (!own) return std::numeric_limits<float>::max();
    const Footprint mine = boxFootprint(*own);
    float best = std::numeric_limits<float>::max();
    for (const quendrel::BoxCollider* box : rt.findComponents<quendrel::BoxCollider>()) {
        // The ground lies under the car, so its footprint would make the gap 0.
        if (box == own || box->isTrigger() || !box->enabled() || box->object().name() == "Ground") continue;
        if (&box->object() == &car) continue;
        best = std::min(best, gap(mine, boxFootprint(*box)));
    }
    for (const quendrel::CylinderCollider* cyl : rt.findComponents<quendrel::CylinderCollider>()) {
        if (cyl->isTrigger() || !cyl->enabled()) continue;
        Footprint f;
        f.centre = ground(cyl->object().position());
        f.radius = cyl->radius();
        best = std::min(best, gap(mine, f));
    }
    return best;
}

}  // namespace clearance
