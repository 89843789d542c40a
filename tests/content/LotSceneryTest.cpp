// The town round each lot: whatever stands where a car can reach (inside the
// fence) collides and counts as an obstacle, it keeps clear of the level's
// cars and bays, and the levels do not all look alike.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "content/LevelLayout.hpp"
#include "engine/physics/Collider.hpp"
#include "engine/view/MeshVisual.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;
using namespace quendrel::content;

namespace {

// Loads levels 1 to 10 in a game world and walks the scene tree under each one's "Scenery" object,
// checking it against the level's layout. The furthest fence coordinate sets the bound: meshes
// past it are left unchecked, while those within need an "Obstacle" collider and, fence apart,
// clearance from car starts and bays. Building colours are joined into one string per level, and
// the ten strings must all differ. Meshes that this function calls flat are skipped throughout.
bool isFlatKind(MeshKind kind) { return kind == MeshKind::Verge; }

// Visits a parent before its children, depth first. A return inside the visitor ends that one
// visit, not the walk.
void eachObject(SceneObject& root, const std::function<void(SceneObject&)>& visit) {
    visit(root);
    for (SceneObject* c : root.children()) eachObject(*c, visit);
}

TEST(LotSceneryTest, WhatACarCanReachCollidesAndKeepsClearOfTheLevel) {
    Log::setEcho(false);
    GameWorld world;
    std::set<std::string> looks;
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        world.loadLevel(level);
        world.frames(1);
        SceneObject* group = GameplayScript::Instance(*world.runtime)->layoutGroup(level);
        ASSERT_NE(group, nullptr);
        SceneObject* scenery = group->findChild("Scenery");
        ASSERT_NE(scenery, nullptr) << "the lot has no town round it";
        std::string error;
        const auto layout = loadLevelLayout(levelFile(level), error);
        ASSERT_TRUE(layout) << error;

        // Stays 0 when no direct child is named "Fence", so the assertion below fails. Pieces at z
        // -30 and x 25 give 30.
        float fence = 0.f;
        for (SceneObject* c : scenery->children())
            if (c->name() == "Fence") fence = std::max({fence, std::abs(c->position().x), std::abs(c->position().z)});
        ASSERT_GT(fence, 20.f) << "no fence closes the ground";

        int solid = 0;
        std::string look;
        eachObject(*scenery, [&](SceneObject& o) {
            const MeshVisual* v = o.get<MeshVisual>();
            if (!v || isFlatKind(v->kind)) return;
            // Taken before the bound is tested, so buildings past the fence count too. Colour x
            // values of 0.5 and 0.25 give "50,25,".
            if (v->kind == MeshKind::Building) look += std::to_string(static_cast<int>(v->colour.x * 100.f)) + ",";
            const Vec3 p = o.position();
            if (std::abs(p.x) > fence + 0.01f || std::abs(p.z) > fence + 0.01f) return;  // beyond: drawn only
            const Collider* collider = o.getInParents<Collider>();
            ASSERT_NE(collider, nullptr) << o.name() << " at " << p.x << ", " << p.z << " can be reached but not hit";
            EXPECT_EQ(collider->object().tag(), "Obstacle") << o.name();
            ++solid;
            if (o.name() == "Fence") return;
            for (const CarLayout& car : layout->cars)
                EXPECT_GT(std::hypot(p.x - car.start.x, p.z - car.start.z), 3.f) << o.name() << " by a car's start";
            // Clearance grows with the bay: a length of 5 asks for more than 3.5 from its centre.
            for (const BayLayout& bay : layout->bays)
                EXPECT_GT(std::hypot(p.x - bay.pose.x, p.z - bay.pose.z), bay.length * 0.5f + 1.f)
                    << o.name() << " in a bay";
        });
        EXPECT_GT(solid, 8) << "lamps and the fence at least";
        looks.insert(look);
    }
    EXPECT_EQ(looks.size(), 10u) << "every level should have a town of its own";
}

}  // namespace
