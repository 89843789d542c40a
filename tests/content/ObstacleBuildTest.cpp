// Each obstacle of a level file becomes a scene object of its own kind.
#include <gtest/gtest.h>

#include "engine/view/MeshVisual.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;
using namespace quendrel::content;

namespace {

// Replaces the obstacles of level 1 with one of each listed kind, builds the level, and looks the
// results up by name in the layout group. A name is the kind followed by the obstacle's index in
// the list, so the order of the kinds array decides the names expected below. Wall, kerb and
// barrier are checked down to tag and mesh kind, cone and parked car just for being there.
TEST(ObstacleBuildTest, EveryKindGetsItsNameAndMesh) {
    Log::setEcho(false);
    GameWorld world;
    const ObstacleKind kinds[] = {ObstacleKind::Wall, ObstacleKind::Kerb, ObstacleKind::Cone, ObstacleKind::Barrier,
                                  ObstacleKind::ParkedCar};
    world.loadLevel(1, [&](LevelLayout& layout) {
        layout.obstacles.clear();
        for (int i = 0; i < 5; ++i) {
            ObstacleLayout o;
            o.kind = kinds[i];
            // Spaces the five along x at -10, -5, 0, 5 and 10, so none shares a place.
            o.pose = {-10.f + 5.f * static_cast<float>(i), 0.f, 0.f};
            o.size = {2.f, 1.f, 0.5f};
            layout.obstacles.push_back(o);
        }
    });
    world.frames(1);
    SceneObject* group = GameplayScript::Instance(*world.runtime)->layoutGroup(1);
    ASSERT_NE(group, nullptr);
    const struct {
        const char* name;
        MeshKind mesh;
    } boxes[] = {{"Wall0", MeshKind::Wall}, {"Kerb1", MeshKind::Kerb}, {"Barrier3", MeshKind::Barrier}};
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.name);
        SceneObject* o = group->findChild(box.name);
        ASSERT_NE(o, nullptr);
        EXPECT_EQ(o->tag(), "Obstacle");
        SceneObject* mesh = o->findChild("Mesh");
        ASSERT_NE(mesh, nullptr);
        ASSERT_NE(mesh->get<MeshVisual>(), nullptr);
        EXPECT_EQ(mesh->get<MeshVisual>()->kind, box.mesh);
    }
    EXPECT_NE(group->findChild("Cone2"), nullptr);
    EXPECT_NE(group->findChild("ParkedCar4"), nullptr);
}

}  // namespace
