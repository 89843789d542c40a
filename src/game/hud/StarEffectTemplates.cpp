/*
 * Builds two kinds of star effect from plain meshes: a row of three stars for a starFxController
 * to reveal, and a ring of glowing specks. Each root carries the "Effects" tag, by which
 * playStarEffect finds and destroys the effects already on screen. The finished objects hang under
 * the caller's holder.
 */
#include "game/hud/StarEffectTemplates.hpp"

#include <cmath>

#include "engine/view/MeshVisual.hpp"
#include "game/hud/StarFxController.hpp"

namespace quendrel {
namespace {

constexpr float kPi = 3.14159265f;

MeshVisual& glow(SceneObject& o, MeshKind kind, Vec3 size, Colour colour) {
    MeshVisual& v = o.add<MeshVisual>();
    v.kind = kind;
    v.size = size;
    v.colour = colour;
    v.emissive = true;
    v.castsShadow = false;
    return v;
}

// A five-pointed star: a round core and five thin rays turned about the view axis.
void addStarShape(Runtime& rt, SceneObject& star, float size, Colour colour) {
    SceneObject& core = rt.createObject("Core", &star);
    glow(core, MeshKind::Sphere, Vec3{size * 0.4f}, colour);
    for (int k = 0; k < 5; ++k) {
        SceneObject& ray = rt.createObject("Ray" + std::to_string(k), &star);
        // The ray carries the turn and the blade only an offset along it, so the blades swing
        // about the star's middle, at 0, 72, 144, 216 and 288 degrees.
        ray.setLocalEulerDegrees({0.f, 0.f, 72.f * static_cast<float>(k)});
        SceneObject& blade = rt.createObject("Blade", &ray);
        blade.setLocalPosition({0.f, size * 0.3f, 0.f});
        glow(blade, MeshKind::Box, {size * 0.14f, size * 0.5f, size * 0.08f}, colour);
    }
}

}  // namespace

SceneObject& buildStarRowTemplate(Runtime& rt, SceneObject& holder, const std::string& name, Vec3 at,
                                  const StarRowLook& look) {
    SceneObject& root = rt.createObject(name, &holder);
    root.setTag("Effects");
    root.setLocalPosition(at);
    starFxController& reveal = root.add<starFxController>();
    reveal.delay = look.delay;
    for (int i = 0; i < 3; ++i) {
        SceneObject& star = rt.createObject("Star" + std::to_string(i + 1), &root);
        // With spacing 2 and starSize 1 the stars stand at x = -2, 0 and 2, the middle one raised
        // by 0.2.
        star.setLocalPosition({look.spacing * static_cast<float>(i - 1), i == 1 ? look.starSize * 0.2f : 0.f, 0.f});
        addStarShape(rt, star, look.starSize, look.colour);
        star.setActive(false);
        reveal.starFX.emplace_back(&star);
    }
    return root;
}

SceneObject& buildBurstTemplate(Runtime& rt, SceneObject& holder, const std::string& name, Vec3 at,
                                const BurstLook& look) {
    SceneObject& root = rt.createObject(name, &holder);
    root.setTag("Effects");
    root.setLocalPosition(at);
    for (int i = 0; i < look.specks; ++i) {
        // Eight specks stand 45 degrees apart. With zero specks the loop body never runs, so
        // nothing is divided by zero.
        const float a = 2.f * kPi * static_cast<float>(i) / static_cast<float>(look.specks);
        // Every other speck sits a little further out, so the ring reads as a burst.
        const float r = look.radius * (i % 2 ? 1.f : 0.8f);
        SceneObject& speck = rt.createObject("Speck" + std::to_string(i), &root);
        speck.setLocalPosition({r * std::cos(a), r * std::sin(a), 0.05f});
        // The inner, even-numbered specks are half as large again as the outer ones.
        glow(speck, MeshKind::Sphere, Vec3{look.speckSize * (i % 2 ? 1.f : 1.5f)}, look.colour);
    }
    return root;
}

}  // namespace quendrel
