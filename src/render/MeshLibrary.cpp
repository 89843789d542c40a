#include "render/MeshLibrary.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace quendrel::render {
namespace {

constexpr float kPi = 3.14159265358979f;

const glm::vec4 kTyre{0.08f, 0.08f, 0.09f, 1.f};
const glm::vec4 kTrim{0.12f, 0.12f, 0.13f, 1.f};
const glm::vec4 kWhite{0.95f, 0.95f, 0.95f, 1.f};
const glm::vec4 kGrey{0.55f, 0.56f, 0.58f, 1.f};
const glm::vec4 kRim{0.74f, 0.75f, 0.77f, 1.f};
const glm::vec4 kArch{0.05f, 0.05f, 0.055f, 1.f};
const glm::vec4 kBark{0.32f, 0.22f, 0.14f, 1.f};
const glm::vec4 kStone{0.68f, 0.67f, 0.64f, 1.f};
const glm::vec4 kRoof{0.36f, 0.36f, 0.38f, 1.f};

// Vertex codes: the material, and whether the visual's colour tints it.
constexpr float kPlain = vertexCode(Material::Matte, true);
constexpr float kOwn = vertexCode(Material::Matte, false);
constexpr float kPaint = vertexCode(Material::Paint, true);
constexpr float kGlass = vertexCode(Material::Glass, true);
constexpr float kRubber = vertexCode(Material::Rubber, false);
constexpr float kMetal = vertexCode(Material::Metal, false);
constexpr float kMetalTinted = vertexCode(Material::Metal, true);
constexpr float kConcrete = vertexCode(Material::Concrete, true);
constexpr float kOwnConcrete = vertexCode(Material::Concrete, false);
constexpr float kLine = vertexCode(Material::LinePaint, true);
constexpr float kLeaves = vertexCode(Material::Foliage, true);
constexpr float kFacade = vertexCode(Material::Facade, true);

// Faces of a box to leave out where another part of the same mesh covers
// them for good: they could never show, yet the rasteriser would set them up.
enum Face : unsigned { kBack = 1, kRightSide = 2, kFront = 4, kLeftSide = 8, kTop = 16, kBottom = 32 };

class Builder {
public:
    explicit Builder(MeshData& mesh) : m_(mesh) {}

    std::uint32_t vertex(Vec3 p, Vec3 n, glm::vec4 colour, float tinted) {
        m_.vertices.push_back({p, n, colour, tinted});
        return static_cast<std::uint32_t>(m_.vertices.size() - 1);
    }
    void quad(Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n, glm::vec4 colour, float tinted) {
        const auto i = vertex(a, n, colour, tinted);
        vertex(b, n, colour, tinted);
        vertex(c, n, colour, tinted);
        vertex(d, n, colour, tinted);
        m_.indices.insert(m_.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
    }
    // Axis-aligned box from lo to hi.
    void box(Vec3 lo, Vec3 hi, glm::vec4 colour, float tinted = 1.f, unsigned omit = 0) {
        taperedBox(lo, hi, 1.f, 1.f, colour, tinted, true, omit);
    }
    // Box whose top face is shrunk by the given factors in x and z (a cabin).
    void taperedBox(Vec3 lo, Vec3 hi, float topX, float topZ, glm::vec4 colour, float tinted, bool caps = true,
                    unsigned omit = 0) {
        const Vec3 c = (lo + hi) * 0.5f;
        const Vec3 h = (hi - lo) * 0.5f;
        const float tx = h.x * topX, tz = h.z * topZ;
        const Vec3 b0{c.x - h.x, lo.y, c.z - h.z}, b1{c.x + h.x, lo.y, c.z - h.z}, b2{c.x + h.x, lo.y, c.z + h.z},
            b3{c.x - h.x, lo.y, c.z + h.z};
        const Vec3 t0{c.x - tx, hi.y, c.z - tz}, t1{c.x + tx, hi.y, c.z - tz}, t2{c.x + tx, hi.y, c.z + tz},
            t3{c.x - tx, hi.y, c.z + tz};
        auto side = [&](Vec3 a, Vec3 b, Vec3 tb, Vec3 ta) {
            Vec3 n = glm::normalize(glm::cross(tb - a, b - a));
            if (glm::dot(n, (a + b) * 0.5f - c) < 0) n = -n;
            quad(a, b, tb, ta, n, colour, tinted);
        };
        if (!(omit & kBack)) side(b0, b1, t1, t0);  // -z
        if (!(omit & kRightSide)) side(b1, b2, t2, t1);
        if (!(omit & kFront)) side(b2, b3, t3, t2);  // +z
        if (!(omit & kLeftSide)) side(b3, b0, t0, t3);
        if (caps && !(omit & kTop)) quad(t0, t1, t2, t3, kUp, colour * glm::vec4(1.08f, 1.08f, 1.08f, 1.f), tinted);
        if (caps && !(omit & kBottom)) quad(b0, b3, b2, b1, -kUp, colour, tinted);
    }
    // A convex polygon, fanned from its first corner; its normal is turned to
    // face away from `inside`.
    void polygon(std::initializer_list<Vec3> corners, Vec3 inside, glm::vec4 colour, float tinted) {
        const Vec3* p = corners.begin();
        const std::size_t count = corners.size();
        Vec3 n{0.f};
        for (std::size_t i = 0; i < count; ++i) n += glm::cross(p[i], p[(i + 1) % count]);  // Newell's normal
        if (glm::length(n) < 1e-12f) return;
        n = glm::normalize(n);
        if (glm::dot(n, p[0] - inside) < 0.f) n = -n;
        const auto first = static_cast<std::uint32_t>(m_.vertices.size());
        for (std::size_t i = 0; i < count; ++i) vertex(p[i], n, colour, tinted);
        for (std::uint32_t i = 1; i + 1 < count; ++i) m_.indices.insert(m_.indices.end(), {first, first + i, first + i + 1});
    }
    // A box from lo to hi whose twelve edges are cut off at 45 degrees by
    // `bevel` along each axis (a small triangle at each corner): it catches the
    // light along its edges where a plain box shows a hard line.
    void chamferedBox(Vec3 lo, Vec3 hi, Vec3 bevel, glm::vec4 colour, float tinted, unsigned omit = 0) {
        const Vec3 c = (lo + hi) * 0.5f, h = (hi - lo) * 0.5f, b = bevel;
        auto X = [&](float sx, float sy, float sz) { return c + Vec3{sx * h.x, sy * (h.y - b.y), sz * (h.z - b.z)}; };
        auto Y = [&](float sx, float sy, float sz) { return c + Vec3{sx * (h.x - b.x), sy * h.y, sz * (h.z - b.z)}; };
        auto Z = [&](float sx, float sy, float sz) { return c + Vec3{sx * (h.x - b.x), sy * (h.y - b.y), sz * h.z}; };
        for (float s : {-1.f, 1.f}) {
            if (!(omit & (s > 0 ? kRightSide : kLeftSide)))
                polygon({X(s, -1, -1), X(s, 1, -1), X(s, 1, 1), X(s, -1, 1)}, c, colour, tinted);
            if (!(omit & (s > 0 ? kTop : kBottom)))
                polygon({Y(-1, s, -1), Y(1, s, -1), Y(1, s, 1), Y(-1, s, 1)}, c, colour, tinted);
            if (!(omit & (s > 0 ? kFront : kBack)))
                polygon({Z(-1, -1, s), Z(1, -1, s), Z(1, 1, s), Z(-1, 1, s)}, c, colour, tinted);
        }
        for (float u : {-1.f, 1.f})
            for (float v : {-1.f, 1.f}) {
                polygon({Y(-1, u, v), Y(1, u, v), Z(1, u, v), Z(-1, u, v)}, c, colour, tinted);  // along x
                polygon({X(u, -1, v), X(u, 1, v), Z(u, 1, v), Z(u, -1, v)}, c, colour, tinted);  // along y
                polygon({X(u, v, -1), X(u, v, 1), Y(u, v, 1), Y(u, v, -1)}, c, colour, tinted);  // along z
                for (float w : {-1.f, 1.f}) polygon({X(u, v, w), Y(u, v, w), Z(u, v, w)}, c, colour, tinted);
            }
    }
    // Cylinder around the x axis (a wheel), centred at c.
    void cylinderX(Vec3 c, float radius, float halfWidth, int segments, glm::vec4 colour, float tinted) {
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
            const Vec3 n0{0, std::cos(a0), std::sin(a0)}, n1{0, std::cos(a1), std::sin(a1)};
            const Vec3 l{-halfWidth, 0, 0}, r{halfWidth, 0, 0};
            const auto i = vertex(c + l + n0 * radius, n0, colour, tinted);
            vertex(c + r + n0 * radius, n0, colour, tinted);
            vertex(c + r + n1 * radius, n1, colour, tinted);
            vertex(c + l + n1 * radius, n1, colour, tinted);
            m_.indices.insert(m_.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
        }
        disc(c + Vec3{halfWidth, 0, 0}, radius, kRight, segments, colour, tinted);
        disc(c - Vec3{halfWidth, 0, 0}, radius, -kRight, segments, colour, tinted);
    }
    // Flat disc facing n (n along x or y): the polygon fanned from its first
    // corner, two triangles fewer than from its centre for the same area.
    void disc(Vec3 c, float radius, Vec3 n, int segments, glm::vec4 colour, float tinted) {
        const Vec3 u = std::abs(n.x) > 0.5f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
        const Vec3 v = glm::cross(n, u);
        const auto first = static_cast<std::uint32_t>(m_.vertices.size());
        for (int s = 0; s < segments; ++s) {
            const float a = 2 * kPi * s / segments;
            vertex(c + (u * std::cos(a) + v * std::sin(a)) * radius, n, colour, tinted);
        }
        for (int s = 1; s + 1 < segments; ++s)
            m_.indices.insert(m_.indices.end(), {first, first + s, first + s + 1});
    }
    // Upright frustum around the y axis from (c, y0, r0) to (c, y1, r1).
    void frustumY(Vec3 c, float y0, float r0, float y1, float r1, int segments, glm::vec4 colour, float tinted,
                  bool caps, bool bottomCap = true) {
        const float slope = (r0 - r1) / std::max(1e-4f, y1 - y0);
        for (int s = 0; s < segments; ++s) {
            const float a0 = 2 * kPi * s / segments, a1 = 2 * kPi * (s + 1) / segments;
            const Vec3 d0{std::sin(a0), 0, std::cos(a0)}, d1{std::sin(a1), 0, std::cos(a1)};
            const Vec3 n0 = glm::normalize(d0 + Vec3{0, slope, 0}), n1 = glm::normalize(d1 + Vec3{0, slope, 0});
            const auto i = vertex(c + d0 * r0 + Vec3{0, y0, 0}, n0, colour, tinted);
            vertex(c + d1 * r0 + Vec3{0, y0, 0}, n1, colour, tinted);
            vertex(c + d1 * r1 + Vec3{0, y1, 0}, n1, colour, tinted);
            vertex(c + d0 * r1 + Vec3{0, y1, 0}, n0, colour, tinted);
            m_.indices.insert(m_.indices.end(), {i, i + 1, i + 2, i, i + 2, i + 3});
        }
        if (caps) {
            if (r1 > 0) disc(c + Vec3{0, y1, 0}, r1, kUp, segments, colour, tinted);
            if (r0 > 0 && bottomCap) disc(c + Vec3{0, y0, 0}, r0, -kUp, segments, colour, tinted);
        }
    }
    void sphere(Vec3 c, float radius, int slices, int stacks, glm::vec4 colour, float tinted) {
        const auto first = static_cast<std::uint32_t>(m_.vertices.size());
        for (int j = 0; j <= stacks; ++j) {
            const float phi = kPi * j / stacks;
            for (int i = 0; i <= slices; ++i) {
                const float theta = 2 * kPi * i / slices;
                const Vec3 n{std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
                vertex(c + n * radius, n, colour, tinted);
            }
        }
        for (int j = 0; j < stacks; ++j)
            for (int i = 0; i < slices; ++i) {
                const std::uint32_t a = first + j * (slices + 1) + i, b = a + slices + 1;
                m_.indices.insert(m_.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
            }
    }
    // Flat rectangle on the ground (normal up) at height y.
    void ground(float x0, float z0, float x1, float z1, float y, glm::vec4 colour, float tinted) {
        quad({x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}, kUp, colour, tinted);
    }
    void indices(std::initializer_list<std::uint32_t> more) { m_.indices.insert(m_.indices.end(), more); }
    std::size_t vertexCount() const { return m_.vertices.size(); }

private:
    MeshData& m_;
};

// The wheels' centres in the body's unit box, and the arches' half size
// around them (0.42 m at the body's usual 4.2 m by 0.65 m).
constexpr float kArchZ = 0.3214f, kArchY = -0.58f, kArchHalfZ = 0.1f, kArchHalfY = 0.65f;

// A dark wheel well on the side at x, over the wheel at z: the part of an
// ellipse around the wheel's centre that lies above the side's lower edge.
void wheelArch(Builder& b, float x, float z, float bottom) {
    constexpr int kSteps = 8;
    const float lowest = std::asin(std::clamp((bottom - kArchY) / kArchHalfY, -1.f, 1.f));
    std::vector<Vec3> rim;
    for (int i = 0; i <= kSteps; ++i) {
        const float a = lowest + (kPi - 2.f * lowest) * static_cast<float>(i) / kSteps;
        rim.push_back({x, kArchY + kArchHalfY * std::sin(a), z + kArchHalfZ * std::cos(a)});
    }
    const Vec3 n = x > 0 ? kRight : -kRight;
    const auto first = static_cast<std::uint32_t>(b.vertexCount());
    for (const Vec3& p : rim) b.vertex(p, n, kArch, kOwn);
    for (std::uint32_t i = 1; i + 1 < rim.size(); ++i) b.indices({first, first + i, first + i + 1});
}

void carBody(Builder& b) {
    // A painted shell with bevelled edges over a dark sill, chamfered bumpers
    // proud of it front and back and a bonnet step; bevels are given in the
    // unit box, about 7 to 12 cm on the car.
    const float shellLow = -0.3f, shellHigh = 0.32f;
    b.chamferedBox({-0.5f, shellLow, -0.47f}, {0.5f, shellHigh, 0.47f}, {0.06f, 0.1f, 0.028f}, glm::vec4(1.f), kPaint);
    b.chamferedBox({-0.47f, shellHigh, -0.45f}, {0.47f, 0.5f, 0.45f}, {0.045f, 0.08f, 0.02f}, glm::vec4(1.f), kPaint,
                   kBottom);
    b.box({-0.42f, -0.5f, -0.42f}, {0.42f, shellLow, 0.42f}, kTrim, kOwn, kTop);
    for (float side : {1.f, -1.f})
        b.chamferedBox({-0.48f, -0.44f, side > 0 ? 0.44f : -0.5f}, {0.48f, -0.12f, side > 0 ? 0.5f : -0.44f},
                       {0.03f, 0.06f, 0.02f}, kTrim, kOwn);
    // The wheels sit in dark arches cut into the sides.
    const float sideBottom = shellLow + 0.1f;
    for (float x : {-0.503f, 0.503f})
        for (float z : {-kArchZ, kArchZ}) wheelArch(b, x, z, sideBottom);
    // Head lamps, so the front reads at a glance: faces just proud of the shell.
    const glm::vec4 lamp{1.f, 0.98f, 0.85f, 1.f};
    for (float x : {-0.32f, 0.32f})
        b.quad({x - 0.1f, 0.02f, 0.473f}, {x + 0.1f, 0.02f, 0.473f}, {x + 0.1f, 0.19f, 0.473f}, {x - 0.1f, 0.19f, 0.473f},
               kForward, lamp, kOwn);
}

void wheel(Builder& b) {
    // A wheel is a few dozen pixels across at most: twelve sides read as round,
    // and every vertex of it is shaded for each of the lot's wheels.
    b.cylinderX({0, 0, 0}, 0.5f, 0.5f, 12, kTyre, kRubber);
    // A pale metal rim on both faces with two dark crossed spokes and a hub,
    // so the spin and the steer show against the black rubber.
    for (float side : {1.f, -1.f}) {
        b.disc({side * 0.505f, 0, 0}, 0.32f, side * kRight, 10, kRim, kMetal);
        const float x = side * 0.52f;
        const Vec3 n = side * kRight;
        b.quad({x, -0.28f, -0.05f}, {x, 0.28f, -0.05f}, {x, 0.28f, 0.05f}, {x, -0.28f, 0.05f}, n, kTrim, kOwn);
        b.quad({x, -0.05f, -0.28f}, {x, 0.05f, -0.28f}, {x, 0.05f, 0.28f}, {x, -0.05f, 0.28f}, n, kTrim, kOwn);
    }
}

void cone(Builder& b) {
    b.box({-0.5f, -0.5f, -0.5f}, {0.5f, -0.44f, 0.5f}, glm::vec4(1.f), 1.f);
    // The body stands on the plate: its underside would never show.
    b.frustumY({0, 0, 0}, -0.44f, 0.36f, 0.5f, 0.06f, 16, glm::vec4(1.f), 1.f, true, false);
    // White reflective band.
    b.frustumY({0, 0, 0}, 0.0f, 0.215f, 0.18f, 0.185f, 16, kWhite * 1.0f, 0.f, false);
}

// Stripes alternate along the longer horizontal axis; lengths in scene units.
// Neighbouring stripes share a face, which neither draws.
void stripedBlock(Builder& b, Vec3 size, float stripeLength, float y0, float y1, glm::vec4 other) {
    const bool alongZ = size.z >= size.x;
    const float length = alongZ ? size.z : size.x;
    const int count = std::clamp(static_cast<int>(std::round(length / stripeLength)), 1, 200);
    const float step = length / count;
    for (int i = 0; i < count; ++i) {
        const float a = -length * 0.5f + i * step, c = a + step;
        const bool painted = i % 2 == 0;
        const glm::vec4 colour = painted ? glm::vec4(1.f) : other;
        const float tinted = painted ? kConcrete : kOwnConcrete;
        const bool hasBefore = i > 0, hasAfter = i + 1 < count;
        if (alongZ)
            b.box({-size.x * 0.5f, y0, a}, {size.x * 0.5f, y1, c}, colour, tinted,
                  (hasBefore ? kBack : 0u) | (hasAfter ? kFront : 0u));
        else
            b.box({a, y0, -size.z * 0.5f}, {c, y1, size.z * 0.5f}, colour, tinted,
                  (hasBefore ? kLeftSide : 0u) | (hasAfter ? kRightSide : 0u));
    }
}

void barrier(Builder& b, Vec3 size) {
    const bool alongZ = size.z >= size.x;
    const float length = alongZ ? size.z : size.x;
    const float depth = alongZ ? size.x : size.z;
    const float h = size.y * 0.5f;
    for (float side : {-0.42f, 0.42f}) {
        const Vec3 c = alongZ ? Vec3{0, 0, side * length} : Vec3{side * length, 0, 0};
        b.frustumY(c, -h, depth * 0.3f, h * 0.6f, depth * 0.3f, 10, kGrey, kMetal, true);
    }
    Vec3 board = size;
    if (alongZ)
        board.x *= 0.6f;
    else
        board.z *= 0.6f;
    stripedBlock(b, board, std::max(0.25f, length / 8.f), h * 0.1f, h, kWhite);
}

void asphalt(MeshData& mesh, Builder& b, Vec3 size) {
    // A grid of tiles with a slight, fixed variation gives the surface some
    // grain. The shader shades the tiles, so the plane is one quad however
    // big the lot is.
    const int nx = std::clamp(static_cast<int>(size.x / 2.f), 1, 48);
    const int nz = std::clamp(static_cast<int>(size.z / 2.f), 1, 48);
    b.ground(-size.x * 0.5f, -size.z * 0.5f, size.x * 0.5f, size.z * 0.5f, 0.f, glm::vec4(1.f), 1.f);
    mesh.tiles = {static_cast<float>(nx) / std::max(size.x, 1e-3f), static_cast<float>(nz) / std::max(size.z, 1e-3f),
                  static_cast<float>(nx), static_cast<float>(nz)};
}

// One quad a little wider than the bay: the shader paints the outline on it,
// filtered by how much of each pixel the line covers, so a line stays whole and
// even however far off it lies. The vertex colour carries the outline: its
// half width and half length and the line's width.
constexpr float kLineMargin = 0.6f;

void bayLines(Builder& b, Vec3 size) {
    const float w = std::min(0.12f, std::min(size.x, size.z) * 0.2f);
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, y = 0.012f;
    b.ground(-hx - kLineMargin, -hz - kLineMargin, hx + kLineMargin, hz + kLineMargin, y, {hx, hz, w, 1.f}, kLine);
}

// A street lamp in its unit box: a pole at -x, an arm reaching over +x and a
// head whose underside shines.
void lampPost(Builder& b) {
    const glm::vec4 pole{0.42f, 0.44f, 0.46f, 1.f};
    b.frustumY({-0.42f, 0, 0}, -0.5f, 0.03f, 0.46f, 0.018f, 8, pole, kMetalTinted, true, false);
    b.frustumY({-0.42f, 0, 0}, -0.5f, 0.055f, -0.44f, 0.05f, 8, pole, kMetalTinted, true, false);
    b.box({-0.43f, 0.44f, -0.012f}, {0.3f, 0.465f, 0.012f}, pole, kMetalTinted);
    b.chamferedBox({0.2f, 0.42f, -0.06f}, {0.5f, 0.47f, 0.06f}, {0.02f, 0.01f, 0.02f}, pole, kMetalTinted, kBottom);
    b.quad({0.22f, 0.42f, -0.045f}, {0.48f, 0.42f, -0.045f}, {0.48f, 0.42f, 0.045f}, {0.22f, 0.42f, 0.045f}, -kUp,
           {1.f, 0.95f, 0.8f, 1.f}, kOwn);
}

void tree(Builder& b) {
    b.frustumY({0, 0, 0}, -0.5f, 0.05f, 0.05f, 0.035f, 7, kBark, kOwn, false);
    b.sphere({0.f, 0.17f, 0.f}, 0.33f, 9, 6, glm::vec4(1.f), kLeaves);
    b.sphere({0.16f, 0.02f, 0.08f}, 0.2f, 7, 5, {0.9f, 0.95f, 0.85f, 1.f}, kLeaves);
    b.sphere({-0.13f, 0.06f, -0.12f}, 0.21f, 7, 5, {0.85f, 0.9f, 0.9f, 1.f}, kLeaves);
}

void conifer(Builder& b) {
    b.frustumY({0, 0, 0}, -0.5f, 0.05f, -0.25f, 0.04f, 7, kBark, kOwn, false);
    b.frustumY({0, 0, 0}, -0.32f, 0.46f, 0.1f, 0.f, 10, glm::vec4(1.f), kLeaves, true);
    b.frustumY({0, 0, 0}, -0.08f, 0.36f, 0.3f, 0.f, 10, {0.92f, 0.95f, 0.92f, 1.f}, kLeaves, true);
    b.frustumY({0, 0, 0}, 0.14f, 0.25f, 0.5f, 0.f, 10, {0.86f, 0.92f, 0.88f, 1.f}, kLeaves, true);
}

void building(Builder& b) {
    // Walls with windows (the facade shader lays them out in metres), a roof
    // with a low parapet, and a darker plinth at the foot.
    b.box({-0.5f, -0.5f, -0.5f}, {0.5f, 0.46f, 0.5f}, glm::vec4(1.f), kFacade, kTop);
    b.box({-0.5f, 0.46f, -0.5f}, {0.5f, 0.5f, 0.5f}, {0.88f, 0.88f, 0.88f, 1.f}, kConcrete, kBottom | kTop);
    b.quad({-0.5f, 0.5f, -0.5f}, {-0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, -0.5f}, kUp, kRoof, kOwnConcrete);
}

// Panels 2.5 m long between posts, along the longer horizontal axis, built at size.
void fence(Builder& b, Vec3 size) {
    const bool alongZ = size.z >= size.x;
    const float length = alongZ ? size.z : size.x, h = size.y;
    const int panels = std::clamp(static_cast<int>(std::round(length / 2.5f)), 1, 200);
    const float step = length / panels;
    auto at = [&](float along, float y, float across) { return alongZ ? Vec3{across, y, along} : Vec3{along, y, across}; };
    auto slab = [&](float a0, float a1, float y0, float y1, float t, glm::vec4 colour, float code) {
        const Vec3 p = at(a0, y0, -t), q = at(a1, y1, t);
        b.box(glm::min(p, q), glm::max(p, q), colour, code);
    };
    for (int i = 0; i <= panels; ++i) {
        const float a = -length * 0.5f + i * step;
        slab(a - 0.05f, a + 0.05f, -h * 0.5f, h * 0.5f, 0.05f, glm::vec4(1.f), kMetalTinted);
    }
    for (float y : {0.82f, 0.22f}) slab(-length * 0.5f, length * 0.5f, h * (y - 0.5f) - 0.03f, h * (y - 0.5f) + 0.03f, 0.025f,
                                        glm::vec4(1.f), kMetalTinted);
    // Slats between the rails, so the fence reads as a fence from afar.
    const int slats = std::clamp(static_cast<int>(length / 0.35f), 1, 2000);
    const float slatStep = length / slats;
    for (int i = 0; i < slats; ++i) {
        const float a = -length * 0.5f + (i + 0.5f) * slatStep;
        slab(a - 0.04f, a + 0.04f, -h * 0.42f, h * 0.42f, 0.012f, {0.92f, 0.92f, 0.92f, 1.f}, kMetalTinted);
    }
}

// Four bands of paving round the asphalt's square, four of lawn round them,
// out past the fog: the whole ground beyond the lot in one mesh.
constexpr float kLawnHalfSize = 160.f;

void verge(Builder& b, Vec3 size) {
    const float inner = size.x * 0.5f, paving = size.z * 0.5f;
    auto frame = [&](float a, float c, glm::vec4 colour, float code) {
        b.ground(-c, a, c, c, 0.f, colour, code);
        b.ground(-c, -c, c, -a, 0.f, colour, code);
        b.ground(-c, -a, -a, a, 0.f, colour, code);
        b.ground(a, -a, c, a, 0.f, colour, code);
    };
    frame(inner, paving, {0.74f, 0.72f, 0.68f, 1.f}, vertexCode(Material::Pavement, false));
    frame(paving, std::max(paving, kLawnHalfSize), glm::vec4(1.f), vertexCode(Material::Grass, true));
}

// Opaque at the centre, fading to nothing at the rim; faces both ways.
void lampGlow(Builder& b) {
    constexpr int kSegments = 14;
    for (float side : {1.f, -1.f}) {
        const Vec3 n = side * kForward;
        const auto centre = static_cast<std::uint32_t>(b.vertexCount());
        b.vertex({0, 0, 0}, n, glm::vec4(1.f), kPlain);
        for (int s = 0; s < kSegments; ++s) {
            const float a = 2 * kPi * s / kSegments;
            b.vertex({0.5f * std::cos(a), 0.5f * std::sin(a), 0.f}, n, {1.f, 1.f, 1.f, 0.f}, kPlain);
        }
        for (int s = 0; s < kSegments; ++s)
            b.indices({centre, centre + 1 + static_cast<std::uint32_t>(s),
                       centre + 1 + static_cast<std::uint32_t>((s + 1) % kSegments)});
    }
}

void planter(Builder& b) {
    b.chamferedBox({-0.5f, -0.5f, -0.5f}, {0.5f, 0.05f, 0.5f}, {0.04f, 0.06f, 0.04f}, kStone, kOwnConcrete, kTop);
    b.chamferedBox({-0.45f, 0.05f, -0.45f}, {0.45f, 0.5f, 0.45f}, {0.08f, 0.14f, 0.08f}, glm::vec4(1.f), kLeaves,
                   kBottom);
}

void bayHighlight(Builder& b, Vec3 size) {
    const float hx = size.x * 0.5f, hz = size.z * 0.5f, y = 0.02f;
    const float w = std::min(0.25f, std::min(size.x, size.z) * 0.15f);
    // A brighter rim around a softer fill.
    b.ground(-hx + w, -hz + w, hx - w, hz - w, y, {1.f, 1.f, 1.f, 0.8f}, 1.f);
    b.ground(-hx, -hz, -hx + w, hz, y, glm::vec4(1.f), 1.f);
    b.ground(hx - w, -hz, hx, hz, y, glm::vec4(1.f), 1.f);
    b.ground(-hx + w, -hz, hx - w, -hz + w, y, glm::vec4(1.f), 1.f);
    b.ground(-hx + w, hz - w, hx - w, hz, y, glm::vec4(1.f), 1.f);
}

// Darkest in the middle, fading out past the edge of the footprint: the
// ground the car's body hides from the sky. The mesh multiplies what it lies on.
void contactShadow(Builder& b) {
    constexpr int kSteps = 8;
    auto shade = [](float x, float z) {
        // A soft rounded rectangle: 0 inside the inner part, 1 at the rim.
        const float dx = std::max(0.f, std::abs(x) * 2.f - 0.55f) / 0.45f;
        const float dz = std::max(0.f, std::abs(z) * 2.f - 0.75f) / 0.25f;
        const float r = std::min(1.f, std::sqrt(dx * dx + dz * dz));
        const float dark = 0.55f * (1.f - r * r * (3.f - 2.f * r));
        return glm::vec4(1.f - dark, 1.f - dark, 1.f - dark, 1.f);
    };
    const float y = 0.015f;
    for (int i = 0; i < kSteps; ++i)
        for (int j = 0; j < kSteps; ++j) {
            const float x0 = -0.5f + static_cast<float>(i) / kSteps, x1 = -0.5f + static_cast<float>(i + 1) / kSteps;
            const float z0 = -0.5f + static_cast<float>(j) / kSteps, z1 = -0.5f + static_cast<float>(j + 1) / kSteps;
            const auto k = b.vertex({x0, y, z0}, kUp, shade(x0, z0), 0.f);
            b.vertex({x0, y, z1}, kUp, shade(x0, z1), 0.f);
            b.vertex({x1, y, z1}, kUp, shade(x1, z1), 0.f);
            b.vertex({x1, y, z0}, kUp, shade(x1, z0), 0.f);
            b.indices({k, k + 1, k + 2, k, k + 2, k + 3});
        }
}

int quantise(float v) { return static_cast<int>(std::lround(v * 100.f)); }

}  // namespace

Vec3 MeshData::boundsMin() const {
    Vec3 lo{1e9f};
    for (auto& v : vertices) lo = glm::min(lo, v.position);
    return lo;
}

Vec3 MeshData::boundsMax() const {
    Vec3 hi{-1e9f};
    for (auto& v : vertices) hi = glm::max(hi, v.position);
    return hi;
}

bool builtAtSize(MeshKind kind) {
    switch (kind) {
        case MeshKind::Kerb:
        case MeshKind::Barrier:
        case MeshKind::Fence:
        case MeshKind::Verge:
        case MeshKind::AsphaltPlane:
        case MeshKind::BayLines:
        case MeshKind::BayHighlight:
            return true;
        default:
            return false;
    }
}

bool isFlat(MeshKind kind) {
    return kind == MeshKind::AsphaltPlane || kind == MeshKind::BayLines || kind == MeshKind::BayHighlight ||
           kind == MeshKind::ContactShadow || kind == MeshKind::Verge;
}

MeshData buildMesh(MeshKind kind, Vec3 size) {
    MeshData mesh;
    mesh.builtAtSize = builtAtSize(kind);
    Builder b(mesh);
    const glm::vec4 plain(1.f);
    switch (kind) {
        case MeshKind::Box:
            // Mirrors, bed sides and tailgates, most boxes are painted car parts.
            b.box(Vec3{-0.5f}, Vec3{0.5f}, plain, kPaint);
            break;
        case MeshKind::LightLens:
            b.box(Vec3{-0.5f}, Vec3{0.5f}, plain);
            break;
        case MeshKind::CarBody:
            carBody(b);
            break;
        case MeshKind::CarCabin:
            b.taperedBox(Vec3{-0.5f}, Vec3{0.5f}, 0.86f, 0.72f, plain, kPaint);
            break;
        case MeshKind::CarWindow:
            // A glass band: the sides of a tapered box, no roof or floor.
            b.taperedBox(Vec3{-0.5f}, Vec3{0.5f}, 0.86f, 0.72f, plain, kGlass, false);
            break;
        case MeshKind::LampPost:
            lampPost(b);
            break;
        case MeshKind::Tree:
            tree(b);
            break;
        case MeshKind::Conifer:
            conifer(b);
            break;
        case MeshKind::Building:
            building(b);
            break;
        case MeshKind::Fence:
            fence(b, size);
            break;
        case MeshKind::Planter:
            planter(b);
            break;
        case MeshKind::Verge:
            verge(b, size);
            break;
        case MeshKind::LampGlow:
            lampGlow(b);
            break;
        case MeshKind::Wheel:
            wheel(b);
            break;
        case MeshKind::Cone:
            cone(b);
            break;
        case MeshKind::Wall:
            // Two blocks, one on the other: the faces between them never show.
            b.box(Vec3{-0.5f}, {0.5f, 0.46f, 0.5f}, plain, kConcrete, kTop);
            b.box({-0.5f, 0.46f, -0.5f}, Vec3{0.5f}, {0.8f, 0.8f, 0.8f, 1.f}, kConcrete, kBottom);
            break;
        case MeshKind::Kerb:
            stripedBlock(b, size, 0.8f, -size.y * 0.5f, size.y * 0.5f, kWhite);
            break;
        case MeshKind::Barrier:
            barrier(b, size);
            break;
        case MeshKind::AsphaltPlane:
            asphalt(mesh, b, size);
            break;
        case MeshKind::BayLines:
            bayLines(b, size);
            break;
        case MeshKind::BayHighlight:
            bayHighlight(b, size);
            break;
        case MeshKind::SmokePuff:
            b.sphere({0, 0, 0}, 0.5f, 8, 6, plain, 1.f);
            break;
        case MeshKind::Sphere:
            b.sphere({0, 0, 0}, 0.5f, 16, 10, plain, 1.f);
            break;
        case MeshKind::Cylinder:
            b.frustumY({0, 0, 0}, -0.5f, 0.5f, 0.5f, 0.5f, 16, plain, 1.f, true);
            break;
        case MeshKind::ContactShadow:
            contactShadow(b);
            break;
    }
    return mesh;
}

ShadowHull shadowHullOf(MeshKind kind) {
    switch (kind) {
        case MeshKind::CarCabin:
        case MeshKind::CarWindow:
            return ShadowHull::Cabin;
        case MeshKind::Cone:
            return ShadowHull::ConeFrustum;
        case MeshKind::Cylinder:
            return ShadowHull::Prism;
        case MeshKind::Sphere:
        case MeshKind::SmokePuff:
        case MeshKind::Tree:
            return ShadowHull::Ball;
        case MeshKind::Conifer:
            return ShadowHull::ConeFrustum;
        case MeshKind::Verge:
        case MeshKind::LampGlow:
        case MeshKind::AsphaltPlane:
        case MeshKind::BayLines:
        case MeshKind::BayHighlight:
        case MeshKind::ContactShadow:
            return ShadowHull::None;
        default:
            return ShadowHull::Box;
    }
}

MeshData buildShadowHull(ShadowHull hull) {
    // Coarse, but each hull holds its mesh: a flattened hull darkens the same
    // ground as the flattened mesh, give or take a facet of a round part.
    MeshData mesh;
    Builder b(mesh);
    const glm::vec4 plain(1.f);
    switch (hull) {
        case ShadowHull::Box:
            b.box(Vec3{-0.5f}, Vec3{0.5f}, plain);
            break;
        case ShadowHull::Cabin:
            b.taperedBox(Vec3{-0.5f}, Vec3{0.5f}, 0.86f, 0.72f, plain, 1.f);
            break;
        case ShadowHull::ConeFrustum:
            // The square base plate, narrowing to the tip.
            b.taperedBox(Vec3{-0.5f}, Vec3{0.5f}, 0.12f, 0.12f, plain, 1.f);
            break;
        case ShadowHull::Prism:
            b.frustumY({0, 0, 0}, -0.5f, 0.5f, 0.5f, 0.5f, 10, plain, 1.f, true);
            break;
        case ShadowHull::Ball:
            b.sphere({0, 0, 0}, 0.5f, 8, 5, plain, 1.f);
            break;
        case ShadowHull::None:
            break;
    }
    return mesh;
}

// Vertices equal in every attribute become one (the sides of round parts
// repeat each edge's vertices), so the GPU shades each only once.
void shareVertices(MeshData& mesh) {
    auto key = [](const MeshVertex& v) {
        return std::array<float, 11>{v.position.x, v.position.y, v.position.z, v.normal.x,  v.normal.y, v.normal.z,
                                     v.colour.x,   v.colour.y,   v.colour.z,   v.colour.w, v.tinted};
    };
    std::map<std::array<float, 11>, std::uint32_t> seen;
    std::vector<MeshVertex> kept;
    std::vector<std::uint32_t> remap(mesh.vertices.size());
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
        auto [it, added] = seen.emplace(key(mesh.vertices[i]), static_cast<std::uint32_t>(kept.size()));
        if (added) kept.push_back(mesh.vertices[i]);
        remap[i] = it->second;
    }
    for (auto& index : mesh.indices) index = remap[index];
    mesh.vertices = std::move(kept);
}

// Drops triangles that cover nothing (the poles of a sphere once their
// vertices are shared) and winds the rest counter-clockwise about their
// normals, so back faces can be culled before they are set up for drawing.
void orientTriangles(MeshData& mesh) {
    std::vector<std::uint32_t> kept;
    kept.reserve(mesh.indices.size());
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        std::uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        if (a == b || b == c || a == c) continue;
        const MeshVertex &va = mesh.vertices[a], &vb = mesh.vertices[b], &vc = mesh.vertices[c];
        const Vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
        if (glm::dot(face, face) == 0.f) continue;
        if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.f) std::swap(b, c);
        kept.insert(kept.end(), {a, b, c});
    }
    mesh.indices = std::move(kept);
}

// A hull is drawn by its positions alone: its faces share their corners.
void keepPositionsOnly(MeshData& mesh) {
    for (auto& v : mesh.vertices) {
        v.normal = Vec3{0.f};
        v.colour = glm::vec4(1.f);
        v.tinted = 1.f;
    }
    shareVertices(mesh);
}

int MeshLibrary::add(MeshData mesh, bool positionsOnly) {
    shareVertices(mesh);
    orientTriangles(mesh);
    if (positionsOnly) keepPositionsOnly(mesh);
    mesh.low = mesh.boundsMin();
    mesh.high = mesh.boundsMax();
    meshes_.push_back(std::make_unique<MeshData>(std::move(mesh)));
    return static_cast<int>(meshes_.size()) - 1;
}

int MeshLibrary::id(MeshKind kind, Vec3 size) {
    Key key{static_cast<int>(kind), 0, 0, 0};
    if (builtAtSize(kind)) key = {static_cast<int>(kind), quantise(size.x), quantise(size.y), quantise(size.z)};
    auto it = cache_.find(key);
    if (it == cache_.end()) {
        // Sizes are taken at the cached resolution so equal keys give equal meshes.
        const Vec3 built =
            builtAtSize(kind) ? Vec3{std::get<1>(key), std::get<2>(key), std::get<3>(key)} / 100.f : Vec3{1.f};
        it = cache_.emplace(key, add(buildMesh(kind, built))).first;
    }
    return it->second;
}

int MeshLibrary::shadowId(ShadowHull hull) {
    const int h = static_cast<int>(hull);
    if (hull == ShadowHull::None) return -1;
    if (hulls_[h] < 0) hulls_[h] = add(buildShadowHull(hull), true);
    return hulls_[h];
}

}  // namespace quendrel::render
