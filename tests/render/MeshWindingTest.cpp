// The renderer culls back faces of the meshes it draws opaque and of the
// shadow hulls, so a triangle wound the wrong way is a hole in the mesh. These
// check, without GL, that every triangle faces out of its mesh.
#include <gtest/gtest.h>

#include <string>

#include "render/MeshLibrary.hpp"

namespace quendrel {
namespace {

using render::MeshData;
using render::MeshLibrary;
using render::ShadowHull;

Vec3 faceOf(const MeshData& mesh, std::size_t t, Vec3* centre = nullptr) {
    const Vec3 a = mesh.vertices[mesh.indices[t]].position;
    const Vec3 b = mesh.vertices[mesh.indices[t + 1]].position;
    const Vec3 c = mesh.vertices[mesh.indices[t + 2]].position;
    if (centre) *centre = (a + b + c) / 3.f;
    return glm::cross(b - a, c - a);
}

// Each triangle points away from the middle of the mesh's bounds, which holds
// for meshes that every ray from the middle leaves once.
void expectFacingOut(const MeshData& mesh, const std::string& name) {
    ASSERT_FALSE(mesh.indices.empty()) << name;
    const Vec3 middle = (mesh.low + mesh.high) * 0.5f;
    int inward = 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        Vec3 at;
        const Vec3 face = faceOf(mesh, t, &at);
        if (glm::dot(face, at - middle) <= 0.f) ++inward;
    }
    EXPECT_EQ(inward, 0) << name << ": triangles facing into the mesh";
}

TEST(MeshWindingTest, RoundedAndBoxyMeshesFaceOutEverywhere) {
    struct Case {
        const char* name;
        MeshKind kind;
        Vec3 size;
    };
    const Case cases[] = {
        {"box", MeshKind::Box, Vec3{1.f}},
        {"lamp lens", MeshKind::LightLens, {0.3f, 0.1f, 0.05f}},
        {"cabin", MeshKind::CarCabin, {1.6f, 0.5f, 2.f}},
        {"wheel", MeshKind::Wheel, {0.25f, 0.7f, 0.7f}},
        {"sphere", MeshKind::Sphere, Vec3{1.f}},
        {"smoke puff", MeshKind::SmokePuff, Vec3{0.6f}},
        {"cylinder", MeshKind::Cylinder, {0.3f, 1.f, 0.3f}},
    };
    MeshLibrary library;
    for (const Case& c : cases) expectFacingOut(library.mesh(c.kind, c.size), c.name);
}

TEST(MeshWindingTest, ShadowHullsFaceOutThoughTheyKeepNoNormals) {
    const std::pair<ShadowHull, const char*> hulls[] = {{ShadowHull::Box, "box hull"},
                                                        {ShadowHull::Cabin, "cabin hull"},
                                                        {ShadowHull::ConeFrustum, "cone hull"},
                                                        {ShadowHull::Prism, "prism hull"},
                                                        {ShadowHull::Ball, "ball hull"}};
    MeshLibrary library;
    for (const auto& [hull, name] : hulls) {
        const MeshData& mesh = library.at(library.shadowId(hull));
        expectFacingOut(mesh, name);
        // Drawn by position alone, a hull's faces share their corners.
        EXPECT_LT(mesh.vertices.size(), mesh.indices.size() / 2) << name;
    }
}

TEST(MeshWindingTest, GroundMarkingsFaceTheSky) {
    const std::pair<MeshKind, Vec3> flats[] = {{MeshKind::AsphaltPlane, {60.f, 0.f, 40.f}},
                                              {MeshKind::BayLines, {2.6f, 0.f, 5.f}},
                                              {MeshKind::BayHighlight, {2.6f, 0.f, 5.f}}};
    MeshLibrary library;
    for (const auto& [kind, size] : flats) {
        const MeshData& mesh = library.mesh(kind, size);
        ASSERT_FALSE(mesh.indices.empty());
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3)
            EXPECT_GT(faceOf(mesh, t).y, 0.f) << static_cast<int>(kind) << " triangle " << t / 3;
    }
}

TEST(MeshWindingTest, EveryMeshWindsWithItsNormalsAndCoversArea) {
    // Kinds with parts inside other parts (bumpers, stripes, posts) cannot be
    // checked against their middle, but each face must still turn the way its
    // normals say and none may be a sliver of no area.
    const std::pair<MeshKind, Vec3> kinds[] = {
        {MeshKind::CarBody, {1.8f, 0.6f, 4.f}}, {MeshKind::CarWindow, {1.6f, 0.5f, 2.f}},
        {MeshKind::Cone, {0.5f, 0.7f, 0.5f}},   {MeshKind::Wall, {10.f, 2.f, 0.4f}},
        {MeshKind::Kerb, {0.3f, 0.15f, 6.f}},   {MeshKind::Barrier, {3.f, 1.f, 0.3f}},
        {MeshKind::Wheel, {0.25f, 0.7f, 0.7f}}, {MeshKind::SmokePuff, Vec3{0.6f}},
    };
    MeshLibrary library;
    for (const auto& [kind, size] : kinds) {
        const MeshData& mesh = library.mesh(kind, size);
        ASSERT_FALSE(mesh.indices.empty());
        int wrong = 0, empty = 0;
        for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
            const Vec3 face = faceOf(mesh, t);
            if (glm::length(face) < 1e-9f) ++empty;
            const Vec3 normals = mesh.vertices[mesh.indices[t]].normal + mesh.vertices[mesh.indices[t + 1]].normal +
                                 mesh.vertices[mesh.indices[t + 2]].normal;
            if (glm::dot(face, normals) <= 0.f) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "kind " << static_cast<int>(kind);
        EXPECT_EQ(empty, 0) << "kind " << static_cast<int>(kind);
    }
}

}  // namespace
}  // namespace quendrel
