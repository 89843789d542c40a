#include "content/CompleteStars.hpp"

#include <cmath>
#include <string>

#include "engine/view/Sprites.hpp"
#include "game/hud/StarFxController.hpp"
#include "game/hud/StarEffectStock.hpp"
#include "game/hud/StarRevealClock.hpp"
#include "game/hud/StarsController.hpp"

namespace quendrel::content {
namespace {

constexpr float kStarSize = 0.13f;
constexpr float kStarSpacing = 0.16f;
constexpr float kRevealDelay = 0.4f;  // seconds of game time between stars
constexpr Colour kSlot{0.22f, 0.24f, 0.32f, 1.f};
constexpr Colour kBurst{1.f, 0.9f, 0.45f, 0.75f};

// Three dim slots, always shown, and over them the three stars the effect's
// starFxController switches on in turn.
SceneObject& starRow(UiKit& ui, Runtime& rt, SceneObject& holder, int order) {
    SceneObject& root = rt.createObject("StarRow", &holder);
    root.setTag("Effects");
    starFxController& reveal = root.add<starFxController>();
    reveal.delay = kRevealDelay;
    for (int i = 0; i < 3; ++i) {
        const float x = kStarSpacing * static_cast<float>(i - 1);
        // The middle star stands a little higher, as on a podium.
        const Placement at{Anchor::Center, {x, kCompleteStarsY + (i == 1 ? 0.02f : 0.f)}, {kStarSize, kStarSize}};
        ui.image("Slot" + std::to_string(i + 1), &root, at, sprites::kStar, kSlot, order);
        Image& star = ui.image("Star" + std::to_string(i + 1), &root, at, sprites::kStar, kGold, order + 1);
        star.object().setActive(false);
        reveal.starFX.emplace_back(&star.object());
    }
    return root;
}

// Small stars in a flat ring round the row.
SceneObject& burst(UiKit& ui, Runtime& rt, SceneObject& holder, int order) {
    SceneObject& root = rt.createObject("StarBurst", &holder);
    root.setTag("Effects");
    constexpr int kSpecks = 14;
    for (int i = 0; i < kSpecks; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / kSpecks;
        const float r = i % 2 ? 1.f : 0.82f;  // every other speck further out: a burst, not a ring
        const float size = i % 2 ? 0.035f : 0.05f;
        ui.image("Speck" + std::to_string(i), &root,
                 {Anchor::Center, {0.34f * r * std::cos(a), kCompleteStarsY + 0.075f * r * std::sin(a)}, {size, size}},
                 sprites::kStar, kBurst, order);
    }
    return root;
}

}  // namespace

SceneObject& buildCompleteStars(UiKit& ui, Runtime& rt, SceneObject& completePanel, int order) {
    // The templates never show: copies of them do, made at the scene's root.
    SceneObject& templates = ui.group("StarEffectTemplates", nullptr, false);
    SceneObject& row = starRow(ui, rt, templates, order + 1);
    SceneObject& back = burst(ui, rt, templates, order);

    SceneObject& reveal = rt.createObject("StarsReveal", &completePanel);
    starsController& stars = reveal.add<starsController>();
    // The controller plays star effect 1 over background 1; entry 0 of the
    // backgrounds stands for none.
    stars.starFx05Templates = {nullptr, &row};
    stars.bgFxTemplates = {nullptr, &back};
    // The win's frame takes these copies instead of making them. They are made
    // in the order the controller copies them, background first, so they draw
    // in the same order as fresh copies would.
    StarEffectStock& stock = rt.createObject("StarEffectStock").add<StarEffectStock>();
    stock.templates = {&back, &row};
    stars.stock = &stock;
    reveal.add<StarRevealClock>();
    return reveal;
}

}  // namespace quendrel::content
