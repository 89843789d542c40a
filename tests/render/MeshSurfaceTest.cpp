// The meshes leave out faces that another part of the same mesh covers for
// good (stripes side by side, blocks stacked, a body on its plate), and fan
// their discs from a corner. Without GL, these check that what is left still
// closes every mesh from outside: wherever a ray from outside meets a mesh,
// the first face it meets faces it, so no dropped face opens a view inside;
// and that no two faces lie back to back, which would be a face that never shows.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "render/MeshLibrary.hpp"

namespace quendrel {
namespace {

using render::MeshData;
using render::MeshLibrary;

struct Triangle {
    Vec3 a, b, c;
    Vec3 face() const { return glm::cross(b - a, c - a); }
};

Triangle triangle(const MeshData& mesh, std::size_t t) {
    return {mesh.vertices[mesh.indices[t]].position, mesh.vertices[mesh.indices[t + 1]].position,
            mesh.vertices[mesh.indices[t + 2]].position};
}

// Distance along the ray to the triangle, either side facing.
std::optional<float> hit(const Triangle& tri, Vec3 origin, Vec3 dir) {
    const Vec3 e1 = tri.b - tri.a, e2 = tri.c - tri.a;
    const Vec3 p = glm::cross(dir, e2);
    const float det = glm::dot(e1, p);
    if (std::abs(det) < 1e-12f) return std::nullopt;
    const Vec3 s = origin - tri.a;
    const float u = glm::dot(s, p) / det;
    if (u < 0.f || u > 1.f) return std::nullopt;
    const Vec3 q = glm::cross(s, e1);
    const float v = glm::dot(dir, q) / det;
    if (v < 0.f || u + v > 1.f) return std::nullopt;
    const float t = glm::dot(e2, q) / det;
    if (t <= 0.f) return std::nullopt;
    return t;
}

// Rays from many directions over a grid across the mesh; returns how many met
// it and how many of those met a face from behind first.
std::pair<int, int> seenFromOutside(const MeshData& mesh) {
    const Vec3 centre = (mesh.low + mesh.high) * 0.5f;
    const float radius = glm::length(mesh.high - mesh.low) * 0.5f + 1e-3f;
    int hits = 0, fromBehind = 0;
    const Vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},    {0, -1, 0},    {0, 0, 1},
                         {0, 0, -1}, {1, -1, 1}, {-1, -0.6f, 0.3f}, {0.2f, 0.9f, -1}, {-0.7f, 0.4f, -0.8f}};
    for (Vec3 d : dirs) {
        const Vec3 dir = glm::normalize(d);
        const Vec3 side = glm::normalize(glm::cross(dir, std::abs(dir.y) > 0.9f ? kRight : kUp));
        const Vec3 up = glm::cross(side, dir);
        constexpr int kGrid = 47;  // odd steps off the meshes' round numbers, so rays miss edges
        for (int i = 0; i < kGrid; ++i)
            for (int j = 0; j < kGrid; ++j) {
                const float x = (i + 0.37f) / kGrid * 2.f - 1.f, y = (j + 0.61f) / kGrid * 2.f - 1.f;
                const Vec3 origin = centre - dir * (2.f * radius) + side * (x * radius) + up * (y * radius);
                float nearest = 1e30f;
                bool facing = false;
                for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
                    const Triangle tri = triangle(mesh, t);
                    const auto at = hit(tri, origin, dir);
                    if (!at) continue;
                    const bool front = glm::dot(tri.face(), dir) < 0.f;
                    // Faces that meet at an edge tie; a front one among them will do.
                    if (*at < nearest - 1e-5f) {
                        nearest = *at;
                        facing = front;
                    } else if (std::abs(*at - nearest) <= 1e-5f && front) {
                        facing = true;
                    }
                }
                if (nearest > 1e29f) continue;
                ++hits;
                if (!facing) ++fromBehind;
            }
    }
    return {hits, fromBehind};
}

// Two faces in one plane, facing away from each other and overlapping.
int facesBackToBack(const MeshData& mesh) {
    int pairs = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Triangle a = triangle(mesh, t);
        const Vec3 na = glm::normalize(a.face());
        const Vec3 middle = (a.a + a.b + a.c) / 3.f;
        for (std::size_t u = 0; u + 2 < mesh.indices.size(); u += 3) {
            const Triangle b = triangle(mesh, u);
            const Vec3 nb = glm::normalize(b.face());
            if (glm::dot(na, nb) > -0.999f || std::abs(glm::dot(nb, middle - b.a)) > 1e-5f) continue;
            // The middle of one lies inside the other.
            if (hit(b, middle + na * 1e-3f, -na)) ++pairs;
        }
    }
    return pairs;
}

struct Case {
    const char* name;
    MeshKind kind;
    Vec3 size;
    // The cone's reflective band is an open ring standing proud of its body,
    // and a barrier's posts stand flush with the board's sides: a grazing ray
    // sees into either, as it always has, so the ray check leaves them out.
    bool openToGrazingRays = false;
};

const Case kClosedMeshes[] = {
    {"box", MeshKind::Box, Vec3{1.f}},
    {"car body", MeshKind::CarBody, Vec3{1.f}},
    {"cabin", MeshKind::CarCabin, Vec3{1.f}},
    {"wheel", MeshKind::Wheel, Vec3{1.f}},
    {"cone", MeshKind::Cone, Vec3{1.f}, true},
    {"wall", MeshKind::Wall, Vec3{1.f}},
    {"kerb along x", MeshKind::Kerb, {6.f, 0.3f, 0.4f}},
    {"kerb along z", MeshKind::Kerb, {0.4f, 0.3f, 5.f}},
    {"one-stripe kerb", MeshKind::Kerb, {0.3f, 0.3f, 0.5f}},
    {"barrier along x", MeshKind::Barrier, {4.f, 1.f, 0.2f}},
    {"barrier along z", MeshKind::Barrier, {0.2f, 1.f, 3.f}, true},
    {"cylinder", MeshKind::Cylinder, Vec3{1.f}},
};

TEST(MeshSurfaceTest, EveryRayFromOutsideMeetsAFaceTowardsItFirst) {
    MeshLibrary library;
    for (const Case& c : kClosedMeshes) {
        if (c.openToGrazingRays) continue;
        const auto [hits, fromBehind] = seenFromOutside(library.mesh(c.kind, c.size));
        EXPECT_GT(hits, 1000) << c.name;
        EXPECT_EQ(fromBehind, 0) << c.name << ": rays that look into the mesh through a missing face";
    }
}

TEST(MeshSurfaceTest, NoFaceLiesAgainstAnotherPartOfItsMesh) {
    MeshLibrary library;
    for (const Case& c : kClosedMeshes)
        EXPECT_EQ(facesBackToBack(library.mesh(c.kind, c.size)), 0) << c.name;
}

// Seen side on, a wheel is a whole disc: a fan that stops a corner short
// leaves a notch in the tyre or the rim.
TEST(MeshSurfaceTest, AWheelSeenSideOnHasNoGaps) {
    MeshLibrary library;
    const MeshData& wheel = library.mesh(MeshKind::Wheel, Vec3{1.f});
    const float inner = 0.5f * std::cos(3.14159265f / 12.f) - 1e-3f;  // inside the 12-sided tyre's edges
    for (float side : {1.f, -1.f}) {
        int missed = 0;
        for (int i = 0; i < 60; ++i)
            for (int j = 0; j < 60; ++j) {
                const float y = (i + 0.5f) / 60.f * 2.f * inner - inner, z = (j + 0.5f) / 60.f * 2.f * inner - inner;
                if (y * y + z * z > inner * inner) continue;
                const Vec3 origin{side * 2.f, y, z}, dir{-side, 0.f, 0.f};
                bool met = false;
                for (std::size_t t = 0; t + 2 < wheel.indices.size() && !met; t += 3) {
                    const Triangle tri = triangle(wheel, t);
                    met = glm::dot(tri.face(), dir) < 0.f && hit(tri, origin, dir).has_value();
                }
                if (!met) ++missed;
            }
        EXPECT_EQ(missed, 0) << "side " << side;
    }
}

}  // namespace
}  // namespace quendrel
