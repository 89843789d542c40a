#include "game/vehicle/TopViewFraming.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"

namespace quendrel {
namespace {

constexpr int kGrid = 16;           // centres tried across and up at one height
constexpr float kScreenEdge = 0.97f;  // of the half screen: the boxes keep off its very edge
constexpr float kRoofHeight = 1.6f;   // a car's roof is nearer the camera than the ground

struct Box2 {
    glm::vec2 lo{1e9f}, hi{-1e9f};
    void add(glm::vec2 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
};

// A ground box's extent along the screen's right (x) and up (y), in metres from `origin`.
Box2 extent(const GroundBox& b, Vec3 origin, Vec3 right, Vec3 up) {
    const float h = glm::radians(b.heading);
    const Vec3 along{std::sin(h), 0.f, std::cos(h)}, across{std::cos(h), 0.f, -std::sin(h)};
    Box2 out;
    for (float sx : {-1.f, 1.f})
        for (float sz : {-1.f, 1.f}) {
            const Vec3 p = b.centre - origin + sx * b.halfWidth * across + sz * b.halfLength * along;
            out.add({glm::dot(p, right), glm::dot(p, up)});
        }
    return out;
}

bool overlaps(glm::vec2 lo, glm::vec2 hi, const glm::vec4& r) {
    return lo.x < r.z && hi.x > r.x && lo.y < r.w && hi.y > r.y;
}

}  // namespace

TopViewSpot TopViewFraming::frame(const GroundBox& car, const GroundBox& goal, float lowest, float viewHeading) const {
    const Camera* camera = lens.get();
    const glm::vec2 screen = runtime().screenSize();
    TopViewSpot spot{car.centre, lowest};
    if (!camera || !(screen.x > 0.f) || !(screen.y > 0.f)) return spot;
    const float aspect = screen.x / screen.y;
    const float ty = std::tan(glm::radians(camera->verticalFieldOfView(aspect)) * 0.5f);
    const float tx = ty * aspect;

    clear_.clear();
    const glm::vec2 margin = glm::vec2{marginPixels} / screen * 2.f;
    for (const Ref<UiElement>& e : keepClear)
        if (const UiElement* u = e.get()) {
            const ScreenRect r = u->rect(screen);
            clear_.push_back({2.f * r.x / screen.x - 1.f - margin.x, 2.f * r.y / screen.y - 1.f - margin.y,
                              2.f * (r.x + r.width) / screen.x - 1.f + margin.x,
                              2.f * (r.y + r.height) / screen.y - 1.f + margin.y});
        }

    const float h = glm::radians(viewHeading);
    const Vec3 up{std::sin(h), 0.f, std::cos(h)}, right{std::cos(h), 0.f, -std::sin(h)};
    const Vec3 origin{car.centre.x, 0.f, car.centre.z};
    const Box2 carBox = extent(car, origin, right, up), goalBox = extent(goal, origin, right, up);

    // At camera height d, is there a centre that shows both clear of the controls?
    // The centre is `shift` (in -1..1 units at that height) from the car.
    auto fits = [&](float d, glm::vec2& shift) {
        // The car's roof is nearer the camera: it shows larger, and moves k times the shift.
        const float roofDepth = std::max(d - kRoofHeight, 1.f);
        const float k = d / roofDepth;
        const glm::vec2 cLo = carBox.lo / (glm::vec2{tx, ty} * roofDepth), cHi = carBox.hi / (glm::vec2{tx, ty} * roofDepth);
        const glm::vec2 gLo = goalBox.lo / (glm::vec2{tx, ty} * d), gHi = goalBox.hi / (glm::vec2{tx, ty} * d);
        // The shifts that keep both on the screen.
        const glm::vec2 from = glm::max(gHi - kScreenEdge, (cHi - kScreenEdge) / k);
        const glm::vec2 to = glm::min(gLo + kScreenEdge, (cLo + kScreenEdge) / k);
        if (from.x > to.x || from.y > to.y) return false;
        const glm::vec2 centred = glm::clamp((glm::min(cLo, gLo) + glm::max(cHi, gHi)) * 0.5f, from, to);
        bool found = false;
        float best = 1e9f;
        for (int i = 0; i <= kGrid; ++i)
            for (int j = 0; j <= kGrid; ++j) {
                const glm::vec2 s = from + (to - from) * glm::vec2{static_cast<float>(i), static_cast<float>(j)} /
                                               static_cast<float>(kGrid);
                const float score = glm::distance(s, centred);
                if (score >= best) continue;
                bool clear = true;
                for (const glm::vec4& r : clear_)
                    if (overlaps(cLo - k * s, cHi - k * s, r) || overlaps(gLo - s, gHi - s, r)) {
                        clear = false;
                        break;
                    }
                if (!clear) continue;
                best = score;
                shift = s;
                found = true;
            }
        return found;
    };

    glm::vec2 shift{0.f};
    float d = std::max(lowest, 1.f);
    if (!fits(d, shift)) {
        // Higher always shows more: halve the gap between a height that fails and one that fits.
        float low = d, high = std::max(highest, d);
        glm::vec2 at{0.f};
        if (!fits(high, at)) {
            shift = at;
            d = high;
        } else {
            for (int i = 0; i < 12; ++i) {
                const float mid = 0.5f * (low + high);
                glm::vec2 s;
                if (fits(mid, s)) {
                    high = mid;
                    at = s;
                } else {
                    low = mid;
                }
            }
            d = high;
            shift = at;
        }
    }
    spot.height = d;
    spot.over = origin + shift.x * d * tx * right + shift.y * d * ty * up;
    return spot;
}

}  // namespace quendrel
