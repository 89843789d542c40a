#include "game/props/CarScript.hpp"

#include <cmath>
#include <cstring>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"
#include "game/props/AIWayPoints.hpp"

namespace quendrel {
namespace {

constexpr float kNormaliseEpsilon = 0.00001f;
constexpr float kLookAhead = 0.001f;

Vec3 normalised(Vec3 v) {
    const float length = glm::length(v);
    return length > kNormaliseEpsilon ? v / length : Vec3{0.f};
}

// Here, so the path search (sixteen points a frame) has it inline.
inline Vec3 bezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
    t = glm::clamp(t, 0.f, 1.f);
    const float u = 1.f - t;
    return u * u * u * p0 + 3.f * u * u * t * p1 + 3.f * u * t * t * p2 + t * t * t * p3;
}

}  // namespace

Vec3 CarScript::CubicBezier(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) { return bezier(p0, p1, p2, p3, t); }

const std::vector<Vec3>* CarScript::route() const {
    auto fail = [&](const std::string& why) -> const std::vector<Vec3>* {
        if (!reported_) Log::error("CarScript on '" + object().name() + "': " + why + "; it stays where it is.");
        reported_ = true;
        return nullptr;
    };
    const SceneObject* container = waypointscontainer.get();
    if (!container) return fail("waypointscontainer is not set");
    const AIWayPoints* list = container->get<AIWayPoints>();
    if (!list) return fail("'" + container->name() + "' has no AIWayPoints");
    if (list->waypoints.empty()) return fail("the AIWayPoints of '" + container->name() + "' has no way-points");
    const std::size_t count = list->waypoints.size();
    bool moved = points_.size() != count;
    points_.resize(count);
    // Way-points are mostly the container's children: its pose is worked out
    // once for all of them, with the very sums each one's own would make.
    const SceneObject::WorldPose frame = container->worldPose();
    for (std::size_t k = 0; k < count; ++k) {
        const SceneObject* p = list->waypoints[k].get();
        if (!p) {
            ++routeVersion_;
            return fail("way-point " + std::to_string(k) + " of '" + container->name() + "' is missing");
        }
        const Vec3 at = p->parent() == container ? frame.position + frame.rotation * (frame.scale * p->localPosition())
                                                 : p->position();
        // Bit for bit: a signed zero or a NaN counts as a move.
        if (std::memcmp(&at, &points_[k], sizeof at) != 0) {
            points_[k] = at;
            moved = true;
        }
    }
    if (moved) ++routeVersion_;
    return &points_;
}

CarScript::Place CarScript::placeOn(std::size_t count, float t) {
    const auto n = static_cast<long long>(count);
    // The search only asks within a lap and the next: there the reduction is
    // a float subtraction that is exact, so it gives the very same place.
    const auto laps = static_cast<float>(n);
    if (n < (1 << 24) && t >= 0.f && t < 2.f * laps) {
        const float reduced = t < laps ? t : t - laps;
        const auto i = static_cast<long long>(reduced);
        return {i, reduced - static_cast<float>(i)};
    }
    // k and k + n are the same place; reducing first keeps any t in range of the indices.
    const double reduced = static_cast<double>(t) - static_cast<double>(n) * std::floor(static_cast<double>(t) / n);
    const auto i = static_cast<long long>(std::floor(reduced));
    return {i, static_cast<float>(reduced - static_cast<double>(i))};
}

CarScript::Segment CarScript::segmentOn(const std::vector<Vec3>& P, long long i, float tangentLength) {
    const auto n = static_cast<long long>(P.size());
    auto at = [&](long long k) { return P[static_cast<std::size_t>(((k % n) + n) % n)]; };
    const Vec3 A = at(i), B = at(i + 1), Z = at(i + n - 1), C = at(i + 2);
    const Vec3 TA = normalised(normalised(B - A) - normalised(Z - A));
    const Vec3 TB = normalised(normalised(C - B) - normalised(A - B));
    return {i, A, A + TA * tangentLength, B - TB * tangentLength, B};
}

Vec3 CarScript::plotOn(const std::vector<Vec3>& P, float t, float tangentLength) {
    const Place place = placeOn(P.size(), t);
    const Segment s = segmentOn(P, place.segment, tangentLength);
    return bezier(s.p0, s.p1, s.p2, s.p3, place.fraction);
}

Vec3 CarScript::Plot(float t) const {
    const std::vector<Vec3>* points = route();
    return points ? plotOn(*points, t, tangentLengths) : object().position();
}

void CarScript::Move(bool /*progress*/) {
    const std::vector<Vec3>* points = route();
    if (!points) return;
    const float n = static_cast<float>(points->size());
    // The path is closed: keeping time within one lap keeps its float precise
    // (far out, neighbouring floats lie further apart than the search needs).
    if (!(time >= 0.f && time < n)) time = std::isfinite(time) ? time - n * std::floor(time / n) : 0.f;

    // The search stays within two segments: their handles are worked out once,
    // and kept for the next frames while the route stays as it is.
    auto fits = [&](const KeptSegment& k, long long index) {
        return k.segment.index == index && k.routeVersion == routeVersion_ &&
               std::memcmp(&k.tangentLength, &tangentLengths, sizeof tangentLengths) == 0;
    };
    auto plot = [&](float at) {
        const Place place = placeOn(points->size(), at);
        const Segment* s = fits(kept_[0], place.segment)   ? &kept_[0].segment
                           : fits(kept_[1], place.segment) ? &kept_[1].segment
                                                           : nullptr;
        if (!s) {
            kept_[nextKept_] = {segmentOn(*points, place.segment, tangentLengths), routeVersion_, tangentLengths};
            s = &kept_[nextKept_].segment;
            nextKept_ ^= 1;
        }
        return bezier(s->p0, s->p1, s->p2, s->p3, place.fraction);
    };

    const float s = speed * runtime().clock().deltaTime();
    const float s2 = s * s;
    const Vec3 here = object().position();
    float lo = time, hi = time + 1.f;
    for (int k = 0; k < kSearchSteps; ++k) {
        const float mid = (lo + hi) / 2.f;
        const Vec3 d = plot(mid) - here;
        if (glm::dot(d, d) > s2) {
            hi = mid;
        } else {
            lo = mid;
        }
    }
    time = (lo + hi) / 2.f;
    if (time >= n) time -= n;

    const Vec3 at = plot(time);
    object().setPosition(at);
    const Vec3 ahead = plot(time + kLookAhead) - at;
    if (glm::length(ahead) <= kNormaliseEpsilon) return;  // nowhere to face: keep the heading
    const Vec3 dir = glm::normalize(ahead);
    // Heading about the world's up, then the tilt toward the path: no roll.
    const float yaw = glm::degrees(std::atan2(dir.x, dir.z));
    const float pitch = glm::degrees(std::asin(glm::clamp(-dir.y, -1.f, 1.f)));
    object().setRotation(eulerDegrees({pitch, yaw, 0.f}));
}

}  // namespace quendrel
