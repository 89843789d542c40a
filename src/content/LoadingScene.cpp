/*
 * Builds the loading screen's texts and its two turning rings, then one logic object that carries
 * the scripts. The rings come first because a script is linked to them, and the links are checked
 * once they are set.
 */
#include "content/LoadingScene.hpp"

#include "content/UiKit.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/view/ImageRotation.hpp"
#include "engine/view/Sky.hpp"
#include "engine/view/Sprites.hpp"
#include "game/menus/LoadingScript.hpp"
#include "game/menus/Utilities.hpp"

namespace quendrel::content {

void buildLoadingScene(SceneBuild& build) {
    Runtime& rt = build.runtime();
    UiKit ui(rt);
    // The same colour as the canvas background, so no edge shows between the two.
    rt.createObject("Backdrop").add<Sky>().background = Colour{0.07f, 0.09f, 0.14f, 1.f};

    SceneObject* canvas = &ui.group("Canvas", nullptr);
    ui.image("Background", canvas, {Anchor::Center, {0.f, 0.f}, {2.5f, 1.f}}, sprites::kRect,
             Colour{0.07f, 0.09f, 0.14f, 1.f}, 0);
    ui.text("Title", canvas, {Anchor::Top, {0.f, -0.16f}, {1.2f, 0.14f}}, "Quendrel", 0.12f, kGold, 1);

    // Both rings share this centre. The orange one is 0.26 * 0.72 = 0.187 across, so it turns
    // inside the grey one, one layer above it.
    const Placement circle{Anchor::Center, {0.f, 0.02f}, {0.26f, 0.26f}};
    Image& grey = ui.image("GrayCirlce", canvas, circle, sprites::kRing, Colour{0.55f, 0.57f, 0.6f, 1.f}, 1);
    grey.object().add<ImageRotation>();
    Image& orange = ui.image("OrangeCirlce", canvas, {circle.anchor, circle.offset, circle.size * 0.72f},
                             sprites::kRing, Colour{1.f, 0.55f, 0.1f, 1.f}, 2);
    orange.fillMethod = FillMethod::Radial360;
    orange.setFillAmount(0.3f);  // an open arc, so the turn shows
    orange.object().add<ImageRotation>();

    ui.text("LoadingText", canvas, {Anchor::Center, {0.f, -0.2f}, {1.f, 0.07f}}, "Loading...", 0.06f, kWhite, 1);
    ui.text("Tip", canvas, {Anchor::Bottom, {0.f, 0.12f}, {1.6f, 0.05f}},
            "Tip: stop lined up in the bay and hold still until the bar fills.", 0.042f, Colour{0.75f, 0.8f, 0.9f, 1.f},
            1);

    // Both scripts sit on this object; its name goes into the checks below with the field's name.
    SceneObject& logic = rt.createObject("LoadingScript");
    logic.add<LoadingScript>();
    Utilities& spinner = logic.add<Utilities>();
    spinner.GrayCirlce = &grey.object();
    spinner.OrangeCirlce = &orange.object();
    build.require("LoadingScript", "GrayCirlce", spinner.GrayCirlce);
    build.require("LoadingScript", "OrangeCirlce", spinner.OrangeCirlce);
}

}  // namespace quendrel::content
