// Tyre smoke and skid marks on a real car of level 1, driven by the keys.
#include <gtest/gtest.h>

#include <cstdio>

#include "engine/physics/RigidBody.hpp"
#include "engine/view/EffectField.hpp"
#include "engine/view/GraphicsQuality.hpp"
#include "game/effects/TyreEffects.hpp"
#include "support/GameWorld.hpp"

namespace quendrel {
namespace {

// Prints how the tyres' slip values and the effect totals develop as a car pulls away and then
// stops. The printed figures are for reading; the assertions cover only the presence of the effect
// field and the tyre component.
TEST(TyreEffectsTest, Probe) {
    GameWorld world;
    world.loadLevel(1);
    world.frames(2);
    EffectField* field = world.runtime->findComponent<EffectField>();
    ASSERT_NE(field, nullptr);
    TyreEffects* tyres = world.car(0)->get<TyreEffects>();
    ASSERT_NE(tyres, nullptr);
    RigidBody* body = world.car(0)->get<RigidBody>();
    world.input().keyDown(Key::W);
    // Ends at 5 m/s or after 300 frames, whichever comes first.
    for (int i = 0; i < 300 && glm::length(body->velocity()) < 5.f; ++i) {
        world.frames();
        // Prints on frames 0, 6, 12 and so on, while the stop below prints every frame. The p and
        // s figures are running totals, not counts per frame.
        if (i % 6 == 0)
            printf("go %d v %.2f spin %.2f lock %.2f slide %.2f p %d s %d\n", i, glm::length(body->velocity()),
                   tyres->slip().spin, tyres->slip().lock, tyres->slip().slide, int(field->particlesEmitted()),
                   int(field->skidsLaid()));
    }
    world.input().keyUp(Key::W);
    for (int i = 0; i < 80; ++i) {
        world.frames();
        printf("stop %d v %.2f spin %.2f lock %.2f slide %.2f p %d s %d\n", i, glm::length(body->velocity()),
               tyres->slip().spin, tyres->slip().lock, tyres->slip().slide, int(field->particlesEmitted()),
               int(field->skidsLaid()));
    }
}

}  // namespace
}  // namespace quendrel
