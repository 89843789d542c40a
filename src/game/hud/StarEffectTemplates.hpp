#pragma once
// Templates for the star-rating effects, made of small glowing meshes, for scene
// builders to put in the effect players' template arrays. Each template root is
// tagged "Effects" so the next start clears its copies. Keep the templates under
// an inactive holder object: the copies are made active at the template's local
// position in the world, the templates themselves never show or run.
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/ui/UiElement.hpp"

namespace quendrel {

struct StarRowLook {
    Colour colour{1.f, 0.85f, 0.15f, 1.f};
    float starSize = 0.6f;  // across one star, scene units
    float spacing = 0.9f;   // between star centres
    float delay = 0.4f;     // seconds of game time between reveals
};

// A row of three stars, left to right, revealed by a starFxController.
SceneObject& buildStarRowTemplate(Runtime& rt, SceneObject& holder, const std::string& name, Vec3 at,
                                  const StarRowLook& look = {});

struct BurstLook {
    Colour colour{1.f, 0.95f, 0.6f, 0.85f};
    int specks = 16;
    float radius = 1.6f;
    float speckSize = 0.12f;
};

// A background burst: a ring of glowing specks in the XY plane around the row.
SceneObject& buildBurstTemplate(Runtime& rt, SceneObject& holder, const std::string& name, Vec3 at,
                                const BurstLook& look = {});

}  // namespace quendrel
