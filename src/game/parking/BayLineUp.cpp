/*
 * Works on a bay's ground plan to decide whether a car is lined up and, if not, which correction
 * to name. Two rules feed one chooser: parkHint asks whether both modelled rays find something,
 * lineUpHint whether standsLinedUp accepts the pose. The chooser first turns a car facing the back
 * end about, then tries the rule on altered poses to see which offset matters. Nothing is kept
 * between calls.
 */
#include "game/parking/BayLineUp.hpp"

#include <algorithm>
#include <cmath>

namespace quendrel {
namespace {

constexpr float kPi = 3.14159265f;

struct Box {
    float x0, x1, z0, z1;
    bool contains(float x, float z) const { return x >= x0 && x <= x1 && z >= z0 && z <= z1; }
};

// Whether a ray from (x, z) along (dx, dz), `reach` long, meets the box. A ray
// that starts inside a box does not see it, as the physics engine's rays do not.
bool rayMeets(float x, float z, float dx, float dz, float reach, const Box& box) {
    if (box.contains(x, z)) return false;
    float enter = 0.f, leave = reach;
    auto slab = [&](float origin, float dir, float lo, float hi) {
        // A ray parallel to this pair of sides never crosses them, so it passes only if it starts
        // between them; this also avoids dividing by almost zero.
        if (std::fabs(dir) < 1e-6f) return origin >= lo && origin <= hi;
        float t0 = (lo - origin) / dir, t1 = (hi - origin) / dir;
        if (t0 > t1) std::swap(t0, t1);
        // The stretch of ray inside both slabs shrinks from 0..reach. With the front marker at 2.2
        // to 3.0 and reach 2.8, a straight car at along 0 gets 2.2..2.8 and meets it; at along
        // -0.7 it would enter at 2.9 and misses.
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        return enter <= leave;
    };
    return slab(x, dx, box.x0, box.x1) && slab(z, dz, box.z0, box.z1);
}

// A bay seen by a car that faces its back end is the same bay turned about.
CarInBay facingAlong(const CarInBay& car) {
    float heading = std::fmod(car.heading, 360.f);
    if (heading > 180.f) heading -= 360.f;
    if (heading < -180.f) heading += 360.f;
    if (std::fabs(heading) <= 90.f) return {car.along, car.across, heading};
    // Both offsets change sign with the half turn: along 0.3, across 0.2, heading 170 becomes
    // -0.3, -0.2, -10.
    return {-car.along, -car.across, heading > 0.f ? heading - 180.f : heading + 180.f};
}

}  // namespace

BayGeometry BayGeometry::sized(float width, float length) {
    const BayGeometry standard{};
    BayGeometry bay;
    bay.width = width;
    bay.length = length;
    bay.volumeLength = length - (standard.length - standard.volumeLength);
    // A 5.0 m bay leaves 0.4 m at each end of the 4.2 m car, so its markers start at 2.4. The
    // lower bound keeps a sliver of tolerance when the bay is no longer than the car.
    const float slack = std::clamp((length - bay.carLength) * 0.5f, 0.05f, standard.lengthTolerance());
    bay.markerNear = bay.rayLength - slack;
    bay.markerWidth = std::max(width - (standard.width - standard.markerWidth), 0.5f);
    return bay;
}

RayFinds bayRaysFind(const CarInBay& car, const BayGeometry& bay) {
    const float h = car.heading * kPi / 180.f;
    const float dx = std::sin(h), dz = std::cos(h);
    const float w = bay.markerWidth * 0.5f;
    const float near = bay.markerNear, far = bay.markerNear + bay.markerDepth;
    const Box front{-w, w, near, far}, back{-w, w, -far, -near};
    const Box volume{-bay.width * 0.5f, bay.width * 0.5f, -bay.volumeLength * 0.5f, bay.volumeLength * 0.5f};
    auto finds = [&](float sx, float sz) {
        for (const Box& b : {front, back, volume})
            if (rayMeets(car.across, car.along, sx, sz, bay.rayLength, b)) return true;
        return false;
    };
    return {finds(dx, dz), finds(-dx, -dz)};
}

float BayGeometry::headingTolerance() const {
    // The angle at which a centred car's ray reaches the near corner of a marker: about 16.5
    // degrees for the default bay.
    return std::atan2(markerWidth * 0.5f, markerNear) * 180.f / kPi;
}

bool standsLinedUp(const CarInBay& seen, const BayGeometry& bay) {
    const CarInBay car = facingAlong(seen);
    // Written as a negated <= so that a heading that is not a number is refused too.
    if (!(std::fabs(car.heading) <= bay.headingTolerance())) return false;
    const float h = car.heading * kPi / 180.f;
    const float halfLength = bay.carLength * 0.5f, halfWidth = bay.carWidth * 0.5f;
    const float front = car.along + halfLength * std::cos(h), back = car.along - halfLength * std::cos(h);
    auto inZone = [&](float bumper) { return bumper >= bay.bumperZoneStart() && bumper <= bay.bumperZoneEnd(); };
    // The rear bumper is mirrored so one zone serves both ends. In the default bay the zone is 1.5
    // to 2.7: a straight car at along 0.5 has bumpers at 2.6 and 1.6 and passes, while at 0.7 they
    // are at 2.8 and 1.4 and fail.
    if (!inZone(front) || !inZone(-back)) return false;
    const float sideLimit = bay.width * 0.5f + bay.sideLineMargin();
    for (float ends : {1.f, -1.f})
        for (float sides : {1.f, -1.f}) {
            // Turning swings the corners outwards, so a turned car has less room to stray sideways
            // than a straight one.
            const float x = car.across + ends * halfLength * std::sin(h) + sides * halfWidth * std::cos(h);
            if (std::fabs(x) > sideLimit) return false;
        }
    return true;
}

namespace {
// The correction a car needs, by a rule of what lines a car up.
template <class Fits>
ParkHint hintBy(const CarInBay& seen, Fits fits) {
    const CarInBay car = facingAlong(seen);
    if (fits(car)) return ParkHint::LinedUp;

    const ParkHint sideways = car.across > 0.f ? ParkHint::MoveLeft : ParkHint::MoveRight;
    const ParkHint lengthways = car.along < 0.f ? ParkHint::Forward : ParkHint::Back;
    const ParkHint straighten = car.heading > 0.f ? ParkHint::StraightenLeft : ParkHint::StraightenRight;
    // Each trial clears one offset and keeps the other two. A straight, centred car at along 0.8
    // fits only once along is cleared, so it is told to back up.
    if (fits({car.along, car.across, 0.f})) return straighten;
    if (fits({car.along, 0.f, car.heading})) return sideways;
    if (fits({0.f, car.across, car.heading})) return lengthways;

    // More than one thing is off. A straight car centred across the bay tells
    // which of the rest still matter.
    if (!fits({0.f, 0.f, car.heading})) return straighten;
    if (!fits({0.f, car.across, 0.f})) return sideways;
    return lengthways;
}
}  // namespace

ParkHint parkHint(const CarInBay& car, const BayGeometry& bay) {
    return hintBy(car, [&](const CarInBay& c) { return bayRaysFind(c, bay).both(); });
}

ParkHint lineUpHint(const CarInBay& car, const BayGeometry& bay) {
    return hintBy(car, [&](const CarInBay& c) { return standsLinedUp(c, bay); });
}

std::string_view parkHintWords(ParkHint hint) {
    switch (hint) {
        case ParkHint::LinedUp: return "Hold still";
        case ParkHint::Forward: return "Drive forward a little";
        case ParkHint::Back: return "Back up a little";
        case ParkHint::StraightenLeft: return "Straighten up: nose left";
        case ParkHint::StraightenRight: return "Straighten up: nose right";
        case ParkHint::MoveLeft: return "Move left";
        case ParkHint::MoveRight: return "Move right";
        case ParkHint::OtherCarsBay: return "Not this car's bay";
    }
    return "";
}

}  // namespace quendrel
