#include "content/ParkingAidsHud.hpp"

#include "engine/view/Sprites.hpp"
#include "game/core/Practice.hpp"
#include "game/hud/HitFlash.hpp"
#include "game/hud/LevelProgressLabel.hpp"
#include "game/hud/ParkFanfare.hpp"
#include "game/hud/ShowMe.hpp"
#include "game/parking/ParkingHintLabel.hpp"

namespace quendrel::content {
namespace {

constexpr Colour kHintColour{1.f, 0.78f, 0.2f, 1.f};
constexpr Colour kBacking{0.05f, 0.06f, 0.1f, 0.8f};

// Under the parking bar and its "Parking..." label, centred at the top.
void buildHint(UiKit& ui, Runtime& rt, SceneObject& canvas) {
    SceneObject& group = ui.group("ParkingHint", &canvas, false);
    const Placement where{Anchor::Top, {0.f, -0.345f}, {0.62f, 0.08f}};
    ui.image("ParkingHintBack", &group, where, sprites::kPanel, kBacking, 3);
    Text& words = ui.text("ParkingHintText", &group, where, "", 0.055f, kHintColour, 4);
    ParkingHintLabel& hint = rt.createObject("ParkingHintLogic", &canvas).add<ParkingHintLabel>();
    hint.label = &group;
    hint.text = &words;
}

// The line under the coins, at the top left (free in the HUD's layout table).
// Its order is below the panels' groups, so a wide panel on a narrow screen
// covers it instead of showing it through.
void buildLevelProgress(UiKit& ui, Runtime& rt, SceneObject& canvas) {
    Text& words = ui.text("LevelProgressText", &canvas, {Anchor::TopLeft, {0.22f, -0.24f}, {0.36f, 0.05f}}, "",
                          0.042f, kWhite, -1);
    rt.createObject("LevelProgressLogic", &canvas).add<LevelProgressLabel>().text = &words;
}

// Four red edges; the flash sizes the long ones to the screen's width.
void buildHitFlash(UiKit& ui, Runtime& rt, SceneObject& canvas) {
    SceneObject& frame = ui.group("HitFlashFrame", &canvas, false);
    const float t = HitFlash::kThickness;
    const Colour red{1.f, 0.1f, 0.05f, 0.f};
    HitFlash& flash = rt.createObject("HitFlashLogic", &canvas).add<HitFlash>();
    flash.frame = &frame;
    flash.top = &ui.image("HitFlashTop", &frame, {Anchor::Top, {0.f, -t * 0.5f}, {2.f, t}}, sprites::kRect, red, 40);
    flash.bottom =
        &ui.image("HitFlashBottom", &frame, {Anchor::Bottom, {0.f, t * 0.5f}, {2.f, t}}, sprites::kRect, red, 40);
    flash.left = &ui.image("HitFlashLeft", &frame, {Anchor::Left, {t * 0.5f, 0.f}, {t, 1.f}}, sprites::kRect, red, 40);
    flash.right =
        &ui.image("HitFlashRight", &frame, {Anchor::Right, {-t * 0.5f, 0.f}, {t, 1.f}}, sprites::kRect, red, 40);
}

void buildParkSounds(Runtime& rt) {
    SceneObject& o = rt.createObject("ParkSounds");
    ParkFanfare& fanfare = o.add<ParkFanfare>();
    AudioSource& chime = o.add<AudioSource>();
    chime.clip = ClipLibrary::parkChime();
    AudioSource& jingle = o.add<AudioSource>();
    jingle.clip = ClipLibrary::successJingle();
    fanfare.parkSound = &chime;
    fanfare.levelSound = &jingle;
}

// The button sits in the pause panel's lower row, left of Restart.
void buildShowMe(UiKit& ui, Runtime& rt, SceneObject& canvas, SceneObject& pausePanel) {
    ShowMe& helper = rt.createObject("ShowMe").add<ShowMe>();
    Button& button = ui.button("ShowMeButton", &pausePanel, {Anchor::Center, {-0.32f, -0.135f}, {0.29f, theme::kMinTarget}},
                               sprites::kPanel, kGold, "Show me", helper, &ShowMe::ShowMeButton, 22);
    // Dark letters read better than white on gold.
    if (Text* label = button.object().get<Text>()) label->colour = theme::kInk;
    SceneObject& notice = ui.group("ShowMeNotice", &canvas, false);
    const Placement where{Anchor::Bottom, {0.f, 0.47f}, {0.7f, 0.07f}};
    ui.image("ShowMeNoticeBack", &notice, where, sprites::kPanel, kBacking, 3);
    ui.text("ShowMeNoticeText", &notice, where, "Watch: the car parks itself", 0.045f, kGold, 4);
    helper.notice = &notice;
}

}  // namespace

void buildParkingAids(UiKit& ui, Runtime& rt, SceneObject& canvas, SceneObject& pausePanel) {
    buildHint(ui, rt, canvas);
    buildLevelProgress(ui, rt, canvas);
    buildHitFlash(ui, rt, canvas);
    buildParkSounds(rt);
    // A practice car is driven by the other controller, which the autopilot does
    // not steer, and a practice has nothing to cap: no Show me there.
    if (!Practice::active(rt)) buildShowMe(ui, rt, canvas, pausePanel);
}

}  // namespace quendrel::content
