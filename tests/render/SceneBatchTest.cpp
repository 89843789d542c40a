// What the scene collector hands the GPU, without any GL: one batch per mesh
// however many visuals share it, instance transforms that put each mesh where
// its object stands, shadows through hulls, see-through meshes back to front,
// and a steady frame that allocates nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "CountedAllocations.hpp"
#include "render/FontAtlas.hpp"
#include "render/SceneDrawList.hpp"
#include "render/ShowcaseScene.hpp"
#include "render/UiDrawList.hpp"

namespace quendrel {
namespace {

using render::DrawBatch;
using render::InstanceData;
using render::SceneCollector;
using render::SceneDrawList;

constexpr glm::vec2 kScreen{1280.f, 720.f};

Vec3 place(const InstanceData& d, Vec3 p) {
    const glm::vec4 q(p, 1.f);
    return {glm::dot(glm::vec4(d.row0[0], d.row0[1], d.row0[2], d.row0[3]), q),
            glm::dot(glm::vec4(d.row1[0], d.row1[1], d.row1[2], d.row1[3]), q),
            glm::dot(glm::vec4(d.row2[0], d.row2[1], d.row2[2], d.row2[3]), q)};
}

struct Box3 {
    Vec3 lo{1e9f}, hi{-1e9f};
    void add(Vec3 p) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    Vec3 size() const { return hi - lo; }
    Vec3 centre() const { return (lo + hi) * 0.5f; }
};

// Where an instance puts every vertex of a mesh.
Box3 worldBounds(const render::MeshData& mesh, const InstanceData& d) {
    Box3 b;
    for (const auto& v : mesh.vertices) b.add(place(d, v.position));
    return b;
}

void addCamera(Runtime& rt) {
    SceneObject& cam = rt.createObject("MainCamera");
    cam.setPosition({0, 9.f, -13.f});
    cam.setLocalEulerDegrees({32.f, 0, 0});
    cam.add<Camera>();
}

MeshVisual& visualAt(Runtime& rt, MeshKind kind, Vec3 at, Vec3 size, Colour colour = {0.8f, 0.8f, 0.8f, 1.f}) {
    SceneObject& o = rt.createObject("Visual");
    o.setPosition(at);
    return showcase::visual(o, kind, size, colour);
}

const DrawBatch* batchOf(const std::vector<DrawBatch>& batches, int mesh) {
    for (const DrawBatch& b : batches)
        if (b.mesh == mesh) return &b;
    return nullptr;
}

TEST(SceneBatchTest, EveryMeshIsOneBatchWhateverItsInstanceCount) {
    for (int cones : {1, 6, 40}) {
        Runtime rt;
        addCamera(rt);
        for (int i = 0; i < cones; ++i)  // rows of eight, all in view
            visualAt(rt, MeshKind::Cone, {(i % 8) * 0.8f - 2.8f, 0.35f, 3.f + (i / 8) * 1.f}, {0.5f, 0.7f, 0.5f});
        visualAt(rt, MeshKind::Box, {0, 0.5f, 6.f}, Vec3{1.f});
        visualAt(rt, MeshKind::Box, {2, 0.5f, 6.f}, {2.f, 1.f, 3.f});
        SceneCollector collector;
        SceneDrawList list;
        collector.collect(rt, kScreen, list);
        const int meshesBuilt = collector.meshes().count();
        ASSERT_EQ(list.opaque.size(), 2u) << cones << " cones";
        const int coneMesh = collector.meshes().id(MeshKind::Cone, Vec3{1.f});
        const int boxMesh = collector.meshes().id(MeshKind::Box, Vec3{1.f});
        ASSERT_NE(batchOf(list.opaque, coneMesh), nullptr);
        ASSERT_NE(batchOf(list.opaque, boxMesh), nullptr);
        EXPECT_EQ(batchOf(list.opaque, coneMesh)->instanceCount, static_cast<std::uint32_t>(cones));
        EXPECT_EQ(batchOf(list.opaque, boxMesh)->instanceCount, 2u);
        EXPECT_EQ(list.visualCount, cones + 2);

        // Later frames build no mesh again, whatever moves.
        rt.findByName("Visual")->setPosition({-3.f, 0.35f, 2.f});
        collector.collect(rt, kScreen, list);
        EXPECT_EQ(collector.meshes().count(), meshesBuilt);
    }
}

// Back faces are culled, so a mirrored instance (its faces turned the other way
// on screen) must come in a batch of its own that says so, whether a negative
// scale or a negative size mirrors it, and two mirrorings cancel.
TEST(SceneBatchTest, MirroredInstancesDrawInTheirOwnBatch) {
    Runtime rt;
    addCamera(rt);
    visualAt(rt, MeshKind::Box, {0, 0.5f, 6.f}, Vec3{1.f});
    visualAt(rt, MeshKind::Box, {2, 0.5f, 6.f}, {-1.f, 1.f, 1.f});
    visualAt(rt, MeshKind::Box, {4, 0.5f, 6.f}, Vec3{1.f}).object().setLocalScale({1.f, 1.f, -1.f});
    visualAt(rt, MeshKind::Box, {6, 0.5f, 6.f}, {-1.f, 1.f, 1.f}).object().setLocalScale({-1.f, 1.f, 1.f});
    SceneCollector collector;
    SceneDrawList list;
    collector.collect(rt, kScreen, list);
    ASSERT_EQ(list.opaque.size(), 2u);
    std::uint32_t plain = 0, mirrored = 0;
    for (const DrawBatch& b : list.opaque) (b.mirrored ? mirrored : plain) += b.instanceCount;
    EXPECT_EQ(plain, 2u);
    EXPECT_EQ(mirrored, 2u);
}

// A box of a known size and pose must cover the world box worked out by hand,
// and a face's normal must turn with the object and stay unit length.
TEST(SceneBatchTest, InstancePutsTheMeshWhereItsObjectStands) {
    struct Case {
        const char* name;
        MeshKind kind;
        Vec3 size;
        Vec3 position;
        float heading;
        Vec3 parentScale;
        Vec3 worldSize;  // of the drawn mesh
    };
    const Case cases[] = {
        {"plain box", MeshKind::Box, {2.f, 1.f, 4.f}, {3.f, 0.5f, -2.f}, 0.f, Vec3{1.f}, {2.f, 1.f, 4.f}},
        {"box turned a quarter", MeshKind::Box, {2.f, 1.f, 4.f}, {3.f, 0.5f, -2.f}, 90.f, Vec3{1.f}, {4.f, 1.f, 2.f}},
        {"box under a scaled parent", MeshKind::Box, {2.f, 1.f, 4.f}, {0.f, 1.f, 5.f}, 0.f, {2.f, 1.f, 0.5f},
         {4.f, 1.f, 2.f}},
        {"kerb built at its size", MeshKind::Kerb, {0.3f, 0.2f, 12.f}, {-9.f, 0.1f, 4.f}, 0.f, Vec3{1.f},
         {0.3f, 0.2f, 12.f}},
    };
    for (const Case& c : cases) {
        Runtime rt;
        addCamera(rt);
        SceneObject& parent = rt.createObject("Parent");
        parent.setLocalScale(c.parentScale);
        SceneObject& o = rt.createObject("Visual", &parent);
        o.setPosition(c.position);
        o.setLocalEulerDegrees({0.f, c.heading, 0.f});
        showcase::visual(o, c.kind, c.size, {0.5f, 0.5f, 0.5f, 1.f});
        SceneCollector collector;
        SceneDrawList list;
        collector.collect(rt, kScreen, list);
        ASSERT_EQ(list.opaque.size(), 1u) << c.name;
        const InstanceData& d = list.instances[list.opaque[0].firstInstance];
        const Box3 b = worldBounds(collector.meshes().at(list.opaque[0].mesh), d);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(b.size()[k], c.worldSize[k], 1e-3f) << c.name << ", axis " << k;
            EXPECT_NEAR(b.centre()[k], o.position()[k], 1e-3f) << c.name << ", axis " << k;
        }
        // The object's own +x face: its world normal is the object's right.
        const glm::mat3 normalMatrix{glm::vec3(d.normal0[0], d.normal0[1], d.normal0[2]),
                                     glm::vec3(d.normal1[0], d.normal1[1], d.normal1[2]),
                                     glm::vec3(d.normal2[0], d.normal2[1], d.normal2[2])};
        const Vec3 n = glm::normalize(normalMatrix * kRight);
        EXPECT_GT(glm::dot(n, o.right()), 0.999f) << c.name;
    }
}

TEST(SceneBatchTest, ShadowsCoverEveryCasterOnceThroughAHullOverItsMesh) {
    Runtime rt;
    showcase::build(rt);
    SceneCollector collector;
    SceneDrawList list;
    collector.collect(rt, kScreen, list);

    int casters = 0;
    for (MeshVisual* v : rt.findComponents<MeshVisual>())
        casters += v->castsShadow && !render::isFlat(v->kind) && v->colour.w >= 0.999f;
    std::uint32_t hullInstances = 0;
    for (const DrawBatch& b : list.shadows) {
        hullInstances += b.instanceCount;
        EXPECT_EQ(batchOf(list.opaque, b.mesh), nullptr) << "a shadow drawn through a lit mesh, not a hull";
    }
    EXPECT_EQ(hullInstances, static_cast<std::uint32_t>(casters));
    EXPECT_LE(list.shadows.size(), 5u);

    // A caster's hull spans the same world box as the caster's mesh.
    visualAt(rt, MeshKind::Wall, {4.f, 1.f, 20.f}, {6.f, 2.f, 0.4f}).castsShadow = true;
    collector.collect(rt, kScreen, list);
    const int wallMesh = collector.meshes().id(MeshKind::Wall, Vec3{1.f});
    const int boxHull = collector.meshes().shadowId(render::ShadowHull::Box);
    const DrawBatch* lit = batchOf(list.opaque, wallMesh);
    const DrawBatch* hull = batchOf(list.shadows, boxHull);
    ASSERT_NE(lit, nullptr);
    ASSERT_NE(hull, nullptr);
    // The new wall is the last of each batch, as it is the scene's last visual.
    const Box3 drawn = worldBounds(collector.meshes().at(wallMesh),
                                   list.instances[lit->firstInstance + lit->instanceCount - 1]);
    const Box3 shadow = worldBounds(collector.meshes().at(boxHull),
                                    list.instances[hull->firstInstance + hull->instanceCount - 1]);
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(shadow.lo[k], drawn.lo[k], 1e-3f) << "axis " << k;
        EXPECT_NEAR(shadow.hi[k], drawn.hi[k], 1e-3f) << "axis " << k;
    }
}

// What the camera cannot see is left out before the GPU shades it, but a
// caster out of view whose shadow falls in view still draws its shadow.
TEST(SceneBatchTest, OutOfViewVisualsAreLeftOutUnlessTheirShadowShows) {
    struct Case {
        const char* name;
        Vec3 at;
        bool lit, shadow;
    };
    const Case cases[] = {
        {"in front of the camera", {0.f, 0.5f, 6.f}, true, true},
        {"behind the camera", {0.f, 0.5f, -40.f}, false, false},
        {"far to the left", {-80.f, 0.5f, 6.f}, false, false},
        {"beyond the far plane", {0.f, 0.5f, 5000.f}, false, false},
        // The sun travels down and away: the shadow lands far ahead, on the lot.
        {"up in the sky", {0.f, 60.f, 10.f}, false, true},
        {"half out at the left edge", {-19.f, 0.5f, 10.f}, true, true},
    };
    for (const Case& c : cases) {
        Runtime rt;
        addCamera(rt);
        visualAt(rt, MeshKind::Box, c.at, Vec3{2.f}).castsShadow = true;
        SceneCollector collector;
        SceneDrawList list;
        collector.collect(rt, kScreen, list);
        const int box = collector.meshes().id(MeshKind::Box, Vec3{1.f});
        const int hull = collector.meshes().shadowId(render::ShadowHull::Box);
        EXPECT_EQ(batchOf(list.opaque, box) != nullptr, c.lit) << c.name;
        EXPECT_EQ(batchOf(list.shadows, hull) != nullptr, c.shadow) << c.name;
        EXPECT_EQ(list.visualCount, 1) << c.name;
        EXPECT_EQ(list.culledCount, c.lit || c.shadow ? 0 : 1) << c.name;
    }
}

TEST(SceneBatchTest, SeeThroughMeshesDrawBackToFrontInRunsOfOneMesh) {
    struct Case {
        const char* name;
        MeshKind far, middle, near;
        std::vector<int> runs;  // instances per batch, far to near
    };
    const Case cases[] = {
        {"one kind", MeshKind::Box, MeshKind::Box, MeshKind::Box, {3}},
        {"two far ones share", MeshKind::Box, MeshKind::Box, MeshKind::Sphere, {2, 1}},
        {"an other kind between", MeshKind::Box, MeshKind::Sphere, MeshKind::Box, {1, 1, 1}},
    };
    const Colour glass{0.2f, 0.3f, 0.4f, 0.5f};
    for (const Case& c : cases) {
        Runtime rt;
        addCamera(rt);  // at z -13, looking along +z
        // Made near to far, so the scene's order is not the drawing order.
        visualAt(rt, c.near, {0.f, 1.f, 0.f}, Vec3{1.f}, glass);
        visualAt(rt, c.middle, {0.f, 1.f, 10.f}, Vec3{1.f}, glass);
        visualAt(rt, c.far, {0.f, 1.f, 20.f}, Vec3{1.f}, glass);
        SceneCollector collector;
        SceneDrawList list;
        collector.collect(rt, kScreen, list);
        std::vector<int> runs;
        for (const DrawBatch& b : list.transparent) runs.push_back(static_cast<int>(b.instanceCount));
        EXPECT_EQ(runs, c.runs) << c.name;
        float lastZ = 1e9f;
        for (const DrawBatch& b : list.transparent)
            for (std::uint32_t i = 0; i < b.instanceCount; ++i) {
                const float z = list.instances[b.firstInstance + i].row2[3];
                EXPECT_LT(z, lastZ) << c.name << ": not back to front";
                lastZ = z;
            }
        EXPECT_TRUE(list.opaque.empty()) << c.name;
    }
}

TEST(SceneBatchTest, ALampGlowsInItsGlowColourOnlyWhileItsLightIsOn) {
    Runtime rt;
    const showcase::Handles h = showcase::build(rt);
    SceneCollector collector;
    SceneDrawList list;
    auto lampInstance = [&]() -> const InstanceData* {
        collector.collect(rt, kScreen, list);
        const Vec3 at = h.brakeLight->object().position();
        for (const DrawBatch& b : list.opaque)
            for (std::uint32_t i = 0; i < b.instanceCount; ++i) {
                const InstanceData& d = list.instances[b.firstInstance + i];
                if (glm::distance(Vec3{d.row0[3], d.row1[3], d.row2[3]}, at) < 1e-4f) return &d;
            }
        return nullptr;
    };
    const MeshVisual* lens = h.brakeLight->object().get<MeshVisual>();
    ASSERT_NE(lens, nullptr);
    for (bool on : {true, false, true}) {
        h.brakeLight->setEnabled(on);
        const InstanceData* d = lampInstance();
        ASSERT_NE(d, nullptr);
        const Colour expected = on ? lens->glowColour : lens->colour;
        EXPECT_FLOAT_EQ(d->colour[0], expected.x) << "light on: " << on;
        EXPECT_FLOAT_EQ(d->colour[1], expected.y) << "light on: " << on;
        EXPECT_FLOAT_EQ(d->emission, on ? 1.f : 0.f) << "light on: " << on;
    }
}

TEST(SceneBatchTest, ASteadyFrameIsGatheredWithoutAllocating) {
    Runtime rt;
    showcase::build(rt);
    render::FontAtlas font;
    ASSERT_TRUE(font.load());
    SceneCollector scene;
    render::UiCollector ui;
    SceneDrawList sceneList;
    render::UiDrawList uiList;
    for (int i = 0; i < 3; ++i) {  // warm-up: meshes built, lists grown
        scene.collect(rt, kScreen, sceneList);
        ui.collect(rt, kScreen, &font, uiList);
    }
    SceneObject* car = rt.findByName("Car");
    ASSERT_NE(car, nullptr);
    const long before = testing_support::allocationsSoFar();
    for (int i = 0; i < 10; ++i) {
        car->setPosition({0.1f * i, 0.f, -1.f});
        scene.collect(rt, kScreen, sceneList);
        ui.collect(rt, kScreen, &font, uiList);
    }
    EXPECT_EQ(testing_support::allocationsSoFar() - before, 0);
    EXPECT_GT(sceneList.visualCount, 20);
    EXPECT_GT(uiList.elementCount, 3);
}

}  // namespace
}  // namespace quendrel
