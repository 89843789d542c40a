#pragma once
// Moves its object at a constant speed along a smooth closed path through the
// way-points of an AIWayPoints, facing along the path. Decoration only.
//
// The path: segment k is a cubic Bezier from way-point k to way-point k + 1
// (the last one leads back to the first), with tangent handles of length
// `tangentLengths` along the difference of the unit directions to the next and
// to the previous way-point, so neighbouring segments meet smoothly. `time` is
// the place on the path: whole part the segment, fraction the place within it.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/core/Ref.hpp"
#include "engine/core/SceneObject.hpp"

namespace quendrel {

class AIWayPoints;

class CarScript : public Cloneable<CarScript> {
public:
    Ref<SceneObject> waypointscontainer;
    float tangentLengths = 1.f;
    float speed = 1.f;
    float time = 0.f;

    // The bisection halves [time, time + 1] this many times (to 1/16384).
    static constexpr int kSearchSteps = 14;

    // The point of the path at parameter t; the object's own position while the
    // route is unusable (no container, no AIWayPoints, no way-points).
    Vec3 Plot(float t) const;
    static Vec3 CubicBezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t);
    // One frame's advance; progress has no effect.
    void Move(bool progress);

    void onFrame() override { Move(false); }

private:
    // The way-point positions now, in the kept list (so a frame allocates
    // nothing), or null after logging (once) what is wrong.
    const std::vector<Vec3>* route() const;
    static Vec3 plotOn(const std::vector<Vec3>& points, float t, float tangentLength);
    // Where t falls: the segment, and the fraction along it.
    struct Place {
        long long segment;
        float fraction;
    };
    // One segment's Bezier points.
    struct Segment {
        long long index;
        Vec3 p0, p1, p2, p3;
    };
    static Place placeOn(std::size_t count, float t);
    static Segment segmentOn(const std::vector<Vec3>& points, long long i, float tangentLength);

    mutable bool reported_ = false;
    mutable std::vector<Vec3> points_;
    // Counts changes of the way-point positions: a kept segment is good while
    // the route, its index and the handle length are what it was worked from.
    mutable unsigned routeVersion_ = 0;
    struct KeptSegment {
        Segment segment{-1, {}, {}, {}, {}};
        unsigned routeVersion = 0;
        float tangentLength = 0.f;
    };
    KeptSegment kept_[2];
    int nextKept_ = 0;
};

}  // namespace quendrel
