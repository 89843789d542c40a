#include "content/GameplayHud.hpp"

#include "content/CompleteStars.hpp"
#include "content/ParkingAidsHud.hpp"
#include "content/SceneChecks.hpp"
#include "content/UiKit.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/replay/InputTape.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/ui/AnchorShift.hpp"
#include "engine/view/Sprites.hpp"
#include "game/core/AttemptReplay.hpp"
#include "game/core/FollowTarget.hpp"
#include "game/core/Practice.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/hud/General.hpp"
#include "game/hud/ReplayControls.hpp"
#include "game/hud/HudBackKey.hpp"
#include "game/hud/HudPadKeys.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel::content {
namespace {

constexpr float kTarget = theme::kMinTarget;

// Makes one object holding both a picture and a touch area. The two take the same placement, so
// the finger target matches what is drawn; a change to one has to be made to the other. The name
// goes to the object and, separately, to the touch button.
TouchButton& pedal(Runtime& rt, const std::string& name, SceneObject* parent, const Placement& p, const char* sprite,
                   Colour colour) {
    SceneObject& o = rt.createObject(name, parent);
    Image& img = o.add<Image>();
    place(img, p, 5);
    img.sprite = sprite;
    img.colour = colour;
    TouchButton& b = o.add<TouchButton>();
    place(b, p, 5);
    b.name = name;
    return b;
}

// A centred panel with a title; returns the panel's group (hidden).
SceneObject& panel(UiKit& ui, const std::string& name, SceneObject* canvas, const std::string& title,
                   glm::vec2 size = {1.0f, 0.75f}) {
    SceneObject& g = ui.group(name, canvas, false);
    ui.image(name + "Background", &g, {Anchor::Center, {0.f, 0.f}, size}, sprites::kPanel, kPanelColour, 20);
    ui.text(name + "Title", &g, {Anchor::Center, {0.f, size.y * 0.5f - 0.09f}, {size.x, 0.1f}}, title,
            theme::kTitleType, kWhite, 21);
    return g;
}

// A recording keeps the presses of this button, so a replay presses it again.
Button& marked(Runtime& rt, Button& b, HudMark mark) {
    b.onClick = [tape = &InputTape::of(rt), m = static_cast<int>(mark), handled = std::move(b.onClick)] {
        tape->mark(m);
        handled();
    };
    return b;
}

// Where the HUD's parts sit. Every place is anchored to a screen edge or corner
// (inside the safe area) or to the centre, in screen heights, and was checked on
// screens from 4:3 to 21:9: a new part takes a free slot below or a place of its
// own here, and the layout test (tests/render/ScreenLayoutTest) checks it too.
namespace hud {
constexpr float kRound = 0.14f;  // round buttons: 9 mm and more on a phone held sideways
// Top-left: the star meter, the coins under it.
constexpr Placement kMeter{Anchor::TopLeft, {0.22f, -0.07f}, {0.36f, 0.11f}};
constexpr Placement kCoinIcon{Anchor::TopLeft, {0.08f, -0.17f}, {0.06f, 0.06f}};
constexpr Placement kCoinsText{Anchor::TopLeft, {0.25f, -0.17f}, {0.26f, 0.06f}};
// Top-right: pause in the corner, the camera's view switch beside it.
constexpr Placement kPause{Anchor::TopRight, {-0.09f, -0.09f}, {kRound, kRound}};
constexpr Placement kCamera{Anchor::TopRight, {-0.26f, -0.09f}, {kRound, kRound}};
constexpr Placement kCameraCaption{Anchor::TopRight, {-0.26f, -0.195f}, {0.2f, 0.045f}};
// Free for a short line of state: the top centre
// (Anchor::Top, 0.07 down, 0.4 x 0.06). The level and the car in play take the line
// under the coins (Anchor::TopLeft at 0.22, 0.24 down, 0.36 x 0.05; ParkingAidsHud).
// Left edge, above the steering: the control-mode switch, naming the mode in use.
constexpr Placement kModeSwitch{Anchor::Left, {0.17f, 0.12f}, {0.26f, theme::kMinTarget}};
// Bottom-left: the steering arrows, or the wheel in their place.
constexpr Placement kLeftArrow{Anchor::BottomLeft, {0.15f, 0.17f}, {0.2f, 0.2f}};
constexpr Placement kRightArrow{Anchor::BottomLeft, {0.4f, 0.17f}, {0.2f, 0.2f}};
constexpr Placement kWheel{Anchor::BottomLeft, {0.27f, 0.24f}, {0.4f, 0.4f}};
// Bottom-right: gas at the edge, the brake beside it, the view swing above the gas.
constexpr Placement kGas{Anchor::BottomRight, {-0.14f, 0.22f}, {0.17f, 0.3f}};
constexpr Placement kBrake{Anchor::BottomRight, {-0.38f, 0.18f}, {0.2f, 0.22f}};
constexpr Placement kReverse{Anchor::BottomRight, {-0.14f, 0.53f}, {kRound, kRound}};
constexpr Placement kReverseCaption{Anchor::BottomRight, {-0.14f, 0.425f}, {0.22f, 0.045f}};
constexpr float kCaptionFont = 0.038f;
}  // namespace hud

// The driving controls' parts that the practice dress and the hub move about.
struct DrivingControls {
    SceneObject& group;
    SceneObject& brakeNode;
    SceneObject& tiltBrakeNode;
    TouchButton& left;
    TouchButton& right;
    Button& lookBack;  // the buttons a pad presses too
    Button& camera;
    Button& pause;
};

struct CompletePanel {
    SceneObject& panel;
    Button& next;
    SceneObject& starsReveal;
};

// Health meter (the grey stars behind, the gold fill in front) and the coins.
Image& buildMeterAndCoins(UiKit& ui, Runtime& rt, General& hub, SceneObject* canvas, Image*& starsBack) {
    starsBack = &ui.image("starsBG", canvas, hud::kMeter, sprites::kStars3, Colour{0.25f, 0.25f, 0.3f, 0.9f}, 1);
    Image& stars = ui.image("starsFG", canvas, hud::kMeter, sprites::kStars3, kGold, 2);
    stars.fillMethod = FillMethod::Horizontal;
    hub.starsFG = &stars;

    ui.image("CoinIcon", canvas, hud::kCoinIcon, sprites::kCoin, kGold, 1);
    Text& coins = ui.text("CoinsText", canvas, hud::kCoinsText, "0", 0.05f, kWhite, 1);
    coins.align = TextAlign::Left;
    rt.createObject("CoinsLabel", canvas).add<FollowTarget>().CoinsText = &coins;
    return stars;
}

// Pedals, arrows or wheel, the view swing, the camera switch, pause and the
// control-mode switch.
DrivingControls buildDrivingControls(UiKit& ui, Runtime& rt, General& hub, SceneObject* canvas) {
    SceneObject& controls = ui.group("MainControls", canvas);
    hub.mainControls = &controls;
    pedal(rt, "Gas", &controls, hud::kGas, sprites::kPedal, kGreen);
    SceneObject& brakeNode = rt.createObject("BrakeButtonPosition", &controls);
    hub.brakeButtonPosition = &brakeNode;
    pedal(rt, "Brake", &brakeNode, hud::kBrake, sprites::kPedal, kRed);
    // In tilt mode the brake takes the left arrow's place, on every screen width.
    SceneObject& tiltBrakeNode = rt.createObject("LeftButtonPosition", &controls);
    AnchorShift& toLeft = tiltBrakeNode.add<AnchorShift>();
    toLeft.from = {hud::kBrake.anchor, hud::kBrake.offset};
    toLeft.to = {hud::kLeftArrow.anchor, hud::kLeftArrow.offset + glm::vec2{0.f, 0.01f}};
    toLeft.apply();
    hub.leftButtonPosition = &tiltBrakeNode;
    TouchButton& left = pedal(rt, "Left", &controls, hud::kLeftArrow, sprites::kArrowLeft, kButtonColour);
    TouchButton& right = pedal(rt, "Right", &controls, hud::kRightArrow, sprites::kArrowRight, kButtonColour);
    hub.leftButton = &left.object();
    hub.rightButton = &right.object();
    SceneObject& wheelObject = rt.createObject("SteeringWheel", &controls);
    SteeringWheel& wheel = wheelObject.add<SteeringWheel>();
    place(wheel, hud::kWheel, 5);
    // A full turn of the wheel asks for full lock, as a held arrow does.
    wheel.fullTurnAxis = CarController::kFullLock / CarController::kWheelAxisFactor;
    wheelObject.setActive(false);
    hub.steeringWheel = &wheelObject;

    // The view swing turns the camera round to look behind the car (and back).
    Button& lookBack = marked(rt,
           ui.button("ReverseButton", &controls, hud::kReverse, sprites::kReverse, kButtonColour, "", hub,
                     &General::ReverseButton),
           HudMark::Reverse);
    ui.text("ReverseCaption", &controls, hud::kReverseCaption, "Look back", hud::kCaptionFont, kWhite, 11);
    Button& camera = marked(rt,
           ui.button("CameraButton", &controls, hud::kCamera, sprites::kCamera, kButtonColour, "", hub,
                     &General::ChangeCamera),
           HudMark::Camera);
    ui.text("CameraCaption", &controls, hud::kCameraCaption, "Top / rear", hud::kCaptionFont, kWhite, 11);
    Button& pauseButton = marked(rt,
           ui.button("PauseButton", &controls, hud::kPause, sprites::kPause, kButtonColour, "", hub,
                     &General::PauseGameButton),
           HudMark::Pause);

    // The mode switch names the mode in use; a tap moves on to the next one.
    auto modeSwitch = [&](const std::string& name, const std::string& mode, void (General::*next)(), HudMark mark) {
        Button& b = ui.button(name, &controls, hud::kModeSwitch, sprites::kPanel, kButtonColour, "Controls\n" + mode,
                              hub, next);
        marked(rt, b, mark);
        b.object().get<Text>()->fontSize = 0.042f;
        return &b.object();
    };
    hub.tiltControlsButton = modeSwitch("TiltControlsButton", "Buttons", &General::ControllerChangeTilt, HudMark::TiltControls);
    hub.buttonControlsButton = modeSwitch("ButtonControlsButton", "Tilt", &General::ControllerChangeButtons,
                                           HudMark::ButtonControls);
    hub.wheelControlsButton = modeSwitch("WheelControlsButton", "Wheel", &General::ControllerChangeButtons,
                                          HudMark::ButtonControls);
    hub.buttonControlsButton->setActive(false);
    hub.wheelControlsButton->setActive(false);
    return {controls, brakeNode, tiltBrakeNode, left, right, lookBack, camera, pauseButton};
}

// One parking bar at the top centre: a dark track, the green fill over it and
// its label under it, all in a group that is hidden until a car fills it. Every
// bar of every way of parking looks and sits so, over the hint line.
Image& parkingBar(UiKit& ui, SceneObject& group, const std::string& name, const std::string& label) {
    const Placement where{Anchor::Top, {0.f, -0.2f}, {0.6f, 0.06f}};
    ui.image(name + "Back", &group, where, sprites::kBar, Colour{0.1f, 0.1f, 0.1f, 0.8f}, 3);
    Image& fill = ui.image(name, &group, where, sprites::kBar, kGreen, 4);
    fill.fillMethod = FillMethod::Horizontal;
    fill.setFillAmount(0.f);
    ui.text(name + "Label", &group, {Anchor::Top, {0.f, -0.26f}, {0.6f, 0.05f}}, label, 0.04f, kWhite, 5);
    return fill;
}

// The bar of the bay detectors, and the three-car sequencer's bar per bay
// (hidden unless a level uses it), each naming its bay.
Image& buildParkingBars(UiKit& ui, General& hub, SceneObject* canvas) {
    SceneObject& barFrame = ui.group("ParkingBarFrame", canvas, false);
    Image& bar = parkingBar(ui, barFrame, "ParkingBar", "Parking...");
    bar.setEnabled(false);

    const char* barNames[] = {"parkingOne", "parkingTwo", "parkingThree"};
    Ref<SceneObject>* groups[] = {&hub.parkingOneSprite, &hub.parkingTwoSprite, &hub.parkingThreeSprite};
    Ref<Image>* bars[] = {&hub.parkingOneBar, &hub.parkingTwoBar, &hub.parkingThreeBar};
    for (int i = 0; i < 3; ++i) {
        SceneObject& g = ui.group(std::string(barNames[i]) + "Sprite", canvas, false);
        *groups[i] = &g;
        *bars[i] = &parkingBar(ui, g, std::string(barNames[i]) + "Bar",
                               "Bay " + std::to_string(i + 1) + ": parking...");
    }
    return bar;
}

void buildBanners(UiKit& ui, General& hub, SceneObject* canvas) {
    auto banner = [&](const std::string& name, const std::string& words, Colour colour) -> SceneObject& {
        SceneObject& g = ui.group(name, canvas, false);
        ui.image(name + "Back", &g, {Anchor::Center, {0.f, 0.15f}, {0.9f, 0.18f}}, sprites::kPanel, colour, 30);
        ui.text(name + "Text", &g, {Anchor::Center, {0.f, 0.15f}, {0.9f, 0.14f}}, words, 0.12f, kWhite, 31);
        return g;
    };
    hub.crashedImage = &banner("CrashedImage", "CRASHED!", kRed);
    hub.successImage = &banner("SuccessImage", "SUCCESS!", kGreen);
    hub.carParkedImage = &banner("CarParkedImage", "CAR PARKED!", kButtonColour);
}

SceneObject& buildPausePanel(UiKit& ui, Runtime& rt, General& hub, SceneObject* canvas) {
    // Low enough to leave the star meter and the coins in sight on a 4:3
    // screen: Resume across the top, the other three (Show me among them) in a row.
    SceneObject& pause = panel(ui, "PausePanel", canvas, "Paused", {1.0f, 0.6f});
    marked(rt,
           ui.button("ResumeButton", &pause, {Anchor::Center, {0.f, 0.05f}, {0.62f, kTarget}}, sprites::kPanel, kGreen,
                     "Resume", hub, &General::ResumeGameButton, 22),
           HudMark::Resume);
    ui.button("PauseRestartButton", &pause, {Anchor::Center, {0.f, -0.135f}, {0.29f, kTarget}}, sprites::kPanel,
              kButtonColour, "Restart", hub, &General::RestartButton, 22);
    ui.button("PauseMenuButton", &pause, {Anchor::Center, {0.32f, -0.135f}, {0.29f, kTarget}}, sprites::kPanel,
              kButtonColour, "Main Menu", hub, &General::MainMenuButton, 22);
    hub.pausePanel = &pause;
    return pause;
}

// "Out of stars!": a video, a plain continue, or giving up.
void buildContinueOffer(UiKit& ui, Runtime& rt, General& hub, SceneObject* canvas) {
    SceneObject& offer = panel(ui, "BeforeGameOverPanel", canvas, "Out of stars!");
    ui.button("WatchVideoButton", &offer, {Anchor::Center, {0.f, 0.08f}, {0.7f, kTarget}}, sprites::kPanel, kGreen,
              "Watch a video to continue", hub, &General::ViewVideoAd, 22);
    marked(rt,
           ui.button("ContinueYesButton", &offer, {Anchor::Center, {0.f, -0.08f}, {0.7f, kTarget}}, sprites::kPanel,
                     kButtonColour, "Continue", hub, &General::ContinueYesButton, 22),
           HudMark::Continue);
    marked(rt,
           ui.button("ContinueNoButton", &offer, {Anchor::Center, {0.f, -0.24f}, {0.7f, kTarget}}, sprites::kPanel,
                     kRed, "Give up", hub, &General::ContinueNoButton, 22),
           HudMark::GiveUp);
    hub.beforeGameOverPanel = &offer;
}

void buildGameOverPanel(UiKit& ui, General& hub, ReplayControls& replay, SceneObject* canvas) {
    SceneObject& over = panel(ui, "GameOverPanel", canvas, "Game Over");
    ui.button("GameOverRestartButton", &over, {Anchor::Center, {0.f, 0.f}, {0.5f, kTarget}}, sprites::kPanel, kGreen,
              "Restart", hub, &General::RestartButton, 22);
    ui.button("GameOverMenuButton", &over, {Anchor::Center, {0.f, -0.16f}, {0.5f, kTarget}}, sprites::kPanel,
              kButtonColour, "Main Menu", hub, &General::MainMenuButton, 22);
    hub.gameoverPanel = &over;
    // Replay sits right of each end panel's first button, clear of its title.
    replay.gameoverReplayButton =
        &ui.button("GameOverReplayButton", &over, {Anchor::Center, {0.37f, 0.f}, {0.2f, kTarget}}, sprites::kPanel,
                   kButtonColour, "Replay", replay, &ReplayControls::ReplayButton, 22)
             .object();
}

CompletePanel buildCompletePanel(UiKit& ui, Runtime& rt, General& hub, ReplayControls& replay, SceneObject* canvas) {
    SceneObject& complete = panel(ui, "CompletePanel", canvas, "Level Complete");
    Text& score = ui.text("ScoreText", &complete, {Anchor::Center, {0.f, 0.01f}, {0.6f, 0.09f}}, "", 0.08f, kGold, 22);
    hub.scoreText = &score;
    Button& next = ui.button("NextLevelButton", &complete, {Anchor::Center, {0.f, -0.13f}, {0.5f, kTarget}},
                             sprites::kPanel, kGreen, "Next Level", hub, &General::NextLevelButton, 22);
    ui.button("CompleteRestartButton", &complete, {Anchor::Center, {-0.14f, -0.28f}, {0.26f, kTarget}}, sprites::kPanel,
              kButtonColour, "Restart", hub, &General::RestartButton, 22);
    ui.button("CompleteMenuButton", &complete, {Anchor::Center, {0.14f, -0.28f}, {0.26f, kTarget}}, sprites::kPanel,
              kButtonColour, "Menu", hub, &General::MainMenuButton, 22);
    hub.completePanel = &complete;
    SceneObject& starsReveal = buildCompleteStars(ui, rt, complete, 22);

    replay.completeReplayButton =
        &ui.button("CompleteReplayButton", &complete, {Anchor::Center, {0.37f, -0.13f}, {0.2f, kTarget}},
                   sprites::kPanel, kButtonColour, "Replay", replay, &ReplayControls::ReplayButton, 22)
             .object();
    return {complete, next, starsReveal};
}

// The bar of a replay, where the HUD's buttons would be: clear of the end panels.
void buildReplayBar(UiKit& ui, ReplayControls& replay, SceneObject* canvas) {
    SceneObject& replayBar = ui.group("ReplayBar", canvas, false);
    ui.image("ReplayBarBack", &replayBar, {Anchor::TopRight, {-0.27f, -0.1f}, {0.52f, 0.17f}}, sprites::kPanel,
             kPanelColour, 40);
    replay.statusText = &ui.text("ReplayStatus", &replayBar, {Anchor::TopRight, {-0.42f, -0.1f}, {0.2f, 0.05f}},
                                 "Replay", 0.045f, kWhite, 41);
    Button& speed = ui.button("ReplaySpeedButton", &replayBar, {Anchor::TopRight, {-0.235f, -0.1f}, {kTarget, kTarget}},
                              sprites::kRoundButton, kGreen, "1×", replay, &ReplayControls::ReplaySpeedButton, 42);
    replay.speedText = speed.object().get<Text>();
    ui.button("SaveReplayButton", &replayBar, {Anchor::TopRight, {-0.085f, -0.1f}, {kTarget, kTarget}},
              sprites::kRoundButton, kButtonColour, "Save", replay, &ReplayControls::SaveReplayButton, 42);
    replay.replayBar = &replayBar;
}

SceneObject& buildTutorial(UiKit& ui, Runtime& rt, General& hub, SceneObject* canvas) {
    SceneObject& tutorial = panel(ui, "TutorialPanel", canvas, "How to park", {1.2f, 0.75f});
    // On a desktop the keys say it; on a phone or in its browser, the pedals.
    const bool keys = rt.app().keyboardHost();
    ui.text("TutorialText1", &tutorial, {Anchor::Center, {0.f, 0.1f}, {1.1f, 0.06f}},
            keys ? "Up arrow or W drives, Down arrow or S brakes and reverses."
                 : "Hold the green pedal to drive, the red one to brake and reverse.",
            0.045f, kWhite, 22);
    ui.text("TutorialText2", &tutorial, {Anchor::Center, {0.f, 0.02f}, {1.1f, 0.06f}},
            keys ? "Left and right arrows (A, D) steer. Stop inside a glowing bay."
                 : "Stop each car inside a glowing bay until the bar fills.",
            0.045f, kWhite, 22);
    ui.text("TutorialText3", &tutorial, {Anchor::Center, {0.f, -0.06f}, {1.1f, 0.06f}},
            keys ? "Hold still until the bar fills. Every hit costs a star. Esc pauses."
                 : "Every hit costs a star.",
            0.045f, kWhite, 22);
    marked(rt,
           ui.button("CloseTutorialButton", &tutorial, {Anchor::Center, {0.f, -0.22f}, {0.4f, kTarget}}, sprites::kPanel,
                     kGreen, "Got it", hub, &General::CloseTutorial, 22),
           HudMark::CloseTutorial);
    hub.tutorialPanel = &tutorial;
    return tutorial;
}

// A practice lot: the meter has nothing to count, the car keeps the mode it was
// given, no level follows and no stars are won.
void dressForPractice(UiKit& ui, Runtime& rt, General& hub, SceneObject* canvas, Image& starsBack, Image& stars,
                      const DrivingControls& controls, const CompletePanel& complete) {
    ui.text("PracticeLabel", canvas, {Anchor::TopLeft, {0.24f, -0.07f}, {0.4f, 0.06f}}, "PRACTICE", 0.055f, kGold, 1);
    // The practice car's red pedal only brakes: its gear is the view swing's,
    // which puts it in reverse (and back), and the green pedal then backs up.
    ui.text("PracticeHint", canvas, {Anchor::TopLeft, {0.24f, -0.15f}, {0.44f, 0.08f}},
            "hits cost nothing\nto back up: Reverse gear, then green", 0.034f, kWhite, 1);
    if (SceneObject* caption = hub.mainControls->findChild("ReverseCaption"))
        if (Text* words = caption->get<Text>()) words->text = "Reverse gear";
    starsBack.object().setActive(false);
    stars.object().setActive(false);
    for (const char* earned : {"CoinIcon", "CoinsText"})  // nothing is earned here
        if (SceneObject* o = canvas->findChild(earned)) o->setActive(false);
    for (const Ref<SceneObject>* modeSwitch :
         {&hub.tiltControlsButton, &hub.buttonControlsButton, &hub.wheelControlsButton})
        (*modeSwitch)->setActive(false);
    complete.next.object().setActive(false);
    complete.starsReveal.setActive(false);
    if (rt.settings().getInt(keys::Controller) == keys::kTiltMode) {
        // The practice car steers by tilt (see buildPracticeLot): no arrows, the brake in their place.
        controls.left.object().setActive(false);
        controls.right.object().setActive(false);
        controls.brakeNode.setLocalPosition(controls.tiltBrakeNode.localPosition());
    }
    if (SceneObject* title = complete.panel.findChild("CompletePanelTitle"))
        if (Text* words = title->get<Text>()) words->text = "Practice Complete";
}

}  // namespace

GameplayHud buildGameplayHud(SceneBuild& build) {
    Runtime& rt = build.runtime();
    UiKit ui(rt);
    SceneObject& hubObject = rt.createObject("General");
    General& hub = hubObject.add<General>();
    SceneObject* canvas = &ui.group("Canvas", nullptr);

    Image* starsBack = nullptr;
    Image& stars = buildMeterAndCoins(ui, rt, hub, canvas, starsBack);
    const DrivingControls controls = buildDrivingControls(ui, rt, hub, canvas);
    Image& bar = buildParkingBars(ui, hub, canvas);
    buildBanners(ui, hub, canvas);
    SceneObject& pause = buildPausePanel(ui, rt, hub, canvas);
    buildContinueOffer(ui, rt, hub, canvas);
    ReplayControls& replay = hubObject.add<ReplayControls>();
    buildGameOverPanel(ui, hub, replay, canvas);
    const CompletePanel complete = buildCompletePanel(ui, rt, hub, replay, canvas);
    buildReplayBar(ui, replay, canvas);
    SceneObject& tutorial = buildTutorial(ui, rt, hub, canvas);
    if (Practice::active(rt)) {
        dressForPractice(ui, rt, hub, canvas, *starsBack, stars, controls, complete);
    } else if (rt.settings().getInt(keys::Tutorial) != 1) {
        // New players see the tutorial first; the driving controls wait for its close button.
        tutorial.setActive(true);
        controls.group.setActive(false);
    }

    buildParkingAids(ui, rt, *canvas, pause);
    hubObject.add<HudBackKey>().hub = &hub;
    HudPadKeys& pad = hubObject.add<HudPadKeys>();
    pad.hub = &hub;
    pad.lookBackButton = &controls.lookBack;
    pad.cameraButton = &controls.camera;
    pad.pauseButton = &controls.pause;

    checkHub(build, hub);
    return GameplayHud{hub, bar};
}

}  // namespace quendrel::content
