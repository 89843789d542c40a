#include "content/LotScenery.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "content/CarBuilder.hpp"
#include "content/SceneKit.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/view/MeshVisual.hpp"

namespace quendrel::content {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kPavingWidth = 3.f;

// How a level's town looks: buildings, trees and the fence's paint.
struct Theme {
    Colour walls[4];
    float storeyMin, storeyMax;  // building heights in metres
    float widthMin, widthMax;
    float conifers;  // the share of trees that are conifers
    Colour leaves, grass, fence, hedge;
    float lampSpacing;
};

// Houses for the first lots, a town centre for the streets, a works estate
// for the rest: the chapters read as different places.
const Theme& themeOf(int level) {
    static const Theme suburb{{{0.93f, 0.86f, 0.72f, 1.f}, {0.86f, 0.6f, 0.5f, 1.f}, {0.7f, 0.8f, 0.88f, 1.f},
                               {0.95f, 0.93f, 0.88f, 1.f}},
                              5.f, 7.5f, 8.f, 12.f, 0.2f,
                              {0.36f, 0.62f, 0.26f, 1.f}, {0.42f, 0.62f, 0.3f, 1.f}, {0.94f, 0.94f, 0.92f, 1.f},
                              {0.3f, 0.55f, 0.25f, 1.f}, 16.f};
    static const Theme town{{{0.62f, 0.34f, 0.26f, 1.f}, {0.82f, 0.74f, 0.6f, 1.f}, {0.55f, 0.57f, 0.6f, 1.f},
                             {0.78f, 0.5f, 0.36f, 1.f}},
                            9.f, 15.f, 10.f, 16.f, 0.1f,
                            {0.3f, 0.55f, 0.24f, 1.f}, {0.38f, 0.56f, 0.28f, 1.f}, {0.18f, 0.3f, 0.22f, 1.f},
                            {0.26f, 0.5f, 0.22f, 1.f}, 12.f};
    static const Theme works{{{0.52f, 0.6f, 0.68f, 1.f}, {0.78f, 0.78f, 0.74f, 1.f}, {0.35f, 0.55f, 0.55f, 1.f},
                              {0.85f, 0.55f, 0.25f, 1.f}},
                             6.f, 9.f, 14.f, 20.f, 0.6f,
                             {0.26f, 0.5f, 0.3f, 1.f}, {0.45f, 0.58f, 0.32f, 1.f}, {0.5f, 0.54f, 0.56f, 1.f},
                             {0.28f, 0.48f, 0.26f, 1.f}, 14.f};
    if (level <= 3) return suburb;
    if (level == 4 || level == 9) return town;
    return works;
}

// A small repeatable generator, seeded by the level.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : state_(seed * 2654435761u + 12345u) {}
    float unit() {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<float>(state_ >> 8) / 16777216.f;
    }
    float between(float lo, float hi) { return lo + (hi - lo) * unit(); }

private:
    std::uint32_t state_;
};

struct Footprint {
    glm::vec2 centre;
    glm::vec2 half;
    float heading;  // degrees, positive turns right
};

float distanceTo(const Footprint& f, glm::vec2 p) {
    const float h = f.heading * kPi / 180.f;
    const glm::vec2 forward{std::sin(h), std::cos(h)}, right{std::cos(h), -std::sin(h)};
    const glm::vec2 d = p - f.centre;
    const glm::vec2 local{std::abs(glm::dot(d, right)), std::abs(glm::dot(d, forward))};
    return glm::length(glm::max(local - f.half, glm::vec2{0.f}));
}

float distanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    const glm::vec2 ab = b - a;
    const float t = glm::dot(ab, ab) > 0.f ? std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.f, 1.f) : 0.f;
    return glm::length(p - (a + ab * t));
}

// What scenery inside the fence must keep clear of: everything the level's
// file places, the ways its cars are driven and the routes of its traffic.
class Clearance {
public:
    Clearance(const LevelLayout& layout) {
        for (const ObstacleLayout& o : layout.obstacles) {
            glm::vec2 half{o.size.x * 0.5f, o.size.z * 0.5f};
            if (o.kind == ObstacleKind::Cone) half = {0.3f, 0.3f};
            if (o.kind == ObstacleKind::ParkedCar) half = {kCarWidth * 0.5f, kCarLength * 0.5f};
            solid_.push_back({{o.pose.x, o.pose.z}, half, o.pose.heading});
        }
        for (const BayLayout& b : layout.bays)
            solid_.push_back({{b.pose.x, b.pose.z}, {b.width * 0.5f, b.length * 0.5f}, b.pose.heading});
        for (const CarLayout& c : layout.cars) {
            solid_.push_back({{c.start.x, c.start.z}, {kCarWidth * 0.5f, kCarLength * 0.5f}, c.start.heading});
            glm::vec2 from{c.start.x, c.start.z};
            for (const RoutePoint& p : c.route) {
                paths_.push_back({from, {p.x, p.z}});
                from = {p.x, p.z};
            }
        }
        for (const TrafficLayout& t : layout.traffic)
            for (std::size_t i = 0; i < t.route.size(); ++i) {
                const Vec3& a = t.route[i];
                const Vec3& b = t.route[(i + 1) % t.route.size()];
                roads_.push_back({{a.x, a.z}, {b.x, b.z}});
            }
        // The passing traffic's ring road round every lot.
        const glm::vec2 ring[] = {{-kRingRoadX, -kRingRoadZ}, {kRingRoadX, -kRingRoadZ}, {kRingRoadX, kRingRoadZ},
                                  {-kRingRoadX, kRingRoadZ}};
        for (int i = 0; i < 4; ++i) roads_.push_back({ring[i], ring[(i + 1) % 4]});
    }
    bool clear(glm::vec2 p, float radius) const {
        for (const Footprint& f : solid_)
            if (distanceTo(f, p) < radius + 1.f) return false;
        for (const auto& [a, b] : paths_)
            if (distanceToSegment(p, a, b) < radius + 2.5f) return false;
        for (const auto& [a, b] : roads_)
            if (distanceToSegment(p, a, b) < radius + 2.8f) return false;
        return true;
    }
    // The lot's walls' outline: where the planters go round.
    static bool wallBounds(const LevelLayout& layout, glm::vec2& lo, glm::vec2& hi) {
        lo = glm::vec2{1e9f};
        hi = glm::vec2{-1e9f};
        bool any = false;
        for (const ObstacleLayout& o : layout.obstacles) {
            if (o.kind != ObstacleKind::Wall) continue;
            const bool turned = std::abs(std::remainder(o.pose.heading, 180.f)) > 45.f;
            const glm::vec2 half = turned ? glm::vec2{o.size.z, o.size.x} * 0.5f : glm::vec2{o.size.x, o.size.z} * 0.5f;
            lo = glm::min(lo, glm::vec2{o.pose.x, o.pose.z} - half);
            hi = glm::max(hi, glm::vec2{o.pose.x, o.pose.z} + half);
            any = true;
        }
        return any;
    }

private:
    std::vector<Footprint> solid_;
    std::vector<std::pair<glm::vec2, glm::vec2>> paths_, roads_;
};

SceneObject& place(Runtime& rt, const std::string& name, SceneObject& parent, Vec3 at, float heading = 0.f) {
    SceneObject& o = child(rt, name, parent, at);
    o.setLocalEulerDegrees({0.f, heading, 0.f});
    return o;
}

// A street lamp whose arm reaches towards `facing` (degrees); it stops a car like a post.
void lampPost(Runtime& rt, SceneObject& parent, glm::vec2 at, float facing) {
    SceneObject& o = place(rt, "LampPost", parent, {at.x, 0.f, at.y}, facing - 90.f);
    o.setTag("Obstacle");
    o.add<CylinderCollider>(0.12f, 6.f, Vec3{0.f, 3.f, 0.f});
    // The mesh's pole stands at -x of its box: shift it so the pole is on the collider.
    SceneObject& mesh = child(rt, "Mesh", o, {0.42f * 1.8f, 3.f, 0.f});
    visual(mesh, MeshKind::LampPost, {1.8f, 6.f, 0.3f}, Colour{0.36f, 0.38f, 0.4f, 1.f}).castsShadow = false;
}

void tree(Runtime& rt, SceneObject& parent, glm::vec2 at, const Theme& theme, Dice& dice, bool solid) {
    const bool conifer = dice.unit() < theme.conifers;
    const float height = conifer ? dice.between(6.f, 9.f) : dice.between(5.f, 7.5f);
    const float width = conifer ? height * dice.between(0.4f, 0.5f) : height * dice.between(0.65f, 0.85f);
    SceneObject& o = place(rt, conifer ? "Conifer" : "Tree", parent, {at.x, height * 0.5f, at.y}, dice.between(0.f, 360.f));
    const float shade = dice.between(0.85f, 1.12f);
    const Colour leaves{theme.leaves.x * shade, theme.leaves.y * shade, theme.leaves.z * shade, 1.f};
    visual(o, conifer ? MeshKind::Conifer : MeshKind::Tree, {width, height, width}, leaves);
    if (solid) {
        o.setTag("Obstacle");
        o.add<CylinderCollider>(0.3f, 2.f, Vec3{0.f, 1.f - height * 0.5f, 0.f});
    }
}

// The low buildings and trees of one side of the town, beyond the fence: `along`
// runs the side's length, `out` points away from the lot.
void townSide(Runtime& rt, SceneObject& parent, glm::vec2 along, glm::vec2 out, float fenceAt, const Theme& theme,
              Dice& dice) {
    const float heading = std::atan2(out.x, out.y) * 180.f / kPi;
    const float length = fenceAt + 8.f;
    float s = -length + dice.between(0.f, 6.f);
    int n = 0;
    while (s < length) {
        const float width = dice.between(theme.widthMin, theme.widthMax);
        const float depth = dice.between(8.f, 12.f);
        const float height = dice.between(theme.storeyMin, theme.storeyMax);
        const float set = fenceAt + dice.between(7.f, 11.f) + depth * 0.5f;
        const glm::vec2 c = along * (s + width * 0.5f) + out * set;
        SceneObject& b = place(rt, "Building" + std::to_string(n++), parent, {c.x, height * 0.5f, c.y}, heading);
        visual(b, MeshKind::Building, {width, height, depth}, theme.walls[static_cast<int>(dice.unit() * 3.99f)]);
        // A tree on the lawn before every other house, and in the gaps.
        if (dice.unit() < 0.7f) {
            const glm::vec2 t = along * (s + width * dice.between(0.2f, 0.8f)) + out * (fenceAt + dice.between(2.5f, 4.5f));
            tree(rt, parent, t, theme, dice, false);
        }
        s += width + dice.between(3.f, 7.f);
        const glm::vec2 gap = along * (s - 2.f) + out * (fenceAt + dice.between(3.f, 6.f));
        tree(rt, parent, gap, theme, dice, false);
    }
}

// Planters and lamps just outside the lot's walls, where nothing of the level is.
void byTheLot(Runtime& rt, SceneObject& parent, const LevelLayout& layout, const Theme& theme, Dice& dice) {
    glm::vec2 lo, hi;
    if (!Clearance::wallBounds(layout, lo, hi)) return;
    const Clearance clearance(layout);
    lo -= glm::vec2{1.6f};
    hi += glm::vec2{1.6f};
    const glm::vec2 corners[] = {lo, {hi.x, lo.y}, hi, {lo.x, hi.y}};
    int placed = 0;
    for (int side = 0; side < 4; ++side) {
        const glm::vec2 a = corners[side], b = corners[(side + 1) % 4];
        const float length = glm::length(b - a);
        const int steps = std::max(1, static_cast<int>(length / 9.f));
        for (int i = 0; i <= steps; ++i) {
            const glm::vec2 p = a + (b - a) * (static_cast<float>(i) / steps);
            if (!clearance.clear(p, 1.f)) continue;
            if ((i + side) % 3 == 0) {
                const glm::vec2 toLot = (lo + hi) * 0.5f - p;
                lampPost(rt, parent, p, std::atan2(toLot.x, toLot.y) * 180.f / kPi);
            } else {
                const float size = dice.between(1.1f, 1.5f);
                SceneObject& o = place(rt, "Planter" + std::to_string(placed), parent, {p.x, 0.45f, p.y});
                o.setTag("Obstacle");
                o.add<BoxCollider>(Vec3{size, 0.9f, size});
                visual(o, MeshKind::Planter, {size, 0.9f, size}, theme.hedge);
            }
            ++placed;
        }
    }
}

}  // namespace

void buildLotScenery(Runtime& rt, SceneObject& group, const LevelLayout& layout, float asphaltHalf) {
    const Theme& theme = themeOf(layout.level);
    Dice dice(static_cast<std::uint32_t>(layout.level) * 7919u + 17u);
    SceneObject& town = rt.createObject("Scenery", &group);

    // Paving round the asphalt, lawns beyond.
    const float paving = asphaltHalf + kPavingWidth;
    visual(town, MeshKind::Verge, {2.f * asphaltHalf, 0.f, 2.f * paving}, theme.grass).castsShadow = false;

    // Street lamps along the paving, their arms over the road.
    const float lampAt = asphaltHalf + 0.9f;
    const int lamps = std::max(1, static_cast<int>(2.f * lampAt / theme.lampSpacing));
    for (int i = 0; i <= lamps; ++i) {
        const float s = -lampAt + 2.f * lampAt * static_cast<float>(i) / lamps;
        if (i > 0 && i < lamps) {
            lampPost(rt, town, {s, lampAt}, 180.f);
            lampPost(rt, town, {s, -lampAt}, 0.f);
            lampPost(rt, town, {lampAt, s}, 270.f);
            lampPost(rt, town, {-lampAt, s}, 90.f);
        }
    }

    // The fence closes the ground a car can reach; it stops a car like a wall.
    const float fenceAt = paving + 0.2f;
    const float fenceHeight = 1.3f;
    // Every side is the same run turned, so the four draw as one mesh.
    const Vec3 run{2.f * fenceAt, fenceHeight, 0.12f};
    for (int side = 0; side < 4; ++side) {
        const float sign = side % 2 == 0 ? 1.f : -1.f;
        const Vec3 at = side < 2 ? Vec3{0.f, fenceHeight * 0.5f, sign * fenceAt} : Vec3{sign * fenceAt, fenceHeight * 0.5f, 0.f};
        SceneObject& f = place(rt, "Fence", town, at, side < 2 ? 0.f : 90.f);
        f.setTag("Obstacle");
        f.add<BoxCollider>(run);
        visual(f, MeshKind::Fence, run, theme.fence).castsShadow = false;
    }

    // The town beyond: buildings and trees on each side, drawn only.
    townSide(rt, town, {1.f, 0.f}, {0.f, 1.f}, fenceAt, theme, dice);
    townSide(rt, town, {-1.f, 0.f}, {0.f, -1.f}, fenceAt, theme, dice);
    townSide(rt, town, {0.f, -1.f}, {1.f, 0.f}, fenceAt, theme, dice);
    townSide(rt, town, {0.f, 1.f}, {-1.f, 0.f}, fenceAt, theme, dice);

    byTheLot(rt, town, layout, theme, dice);
}

}  // namespace quendrel::content
