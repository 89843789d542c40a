/*
 * Creates the on-screen objects of the driving scene and ties them to one General hub. Round and
 * panel buttons get a hub method to call when pressed, while the pedals and steering arrows are
 * touch buttons that carry a name. Pieces the hub has to show, hide or fill are stored in its
 * reference fields as they are made. Panels, banners and parking bars start hidden. Once
 * everything exists, the practice flag or the saved tutorial setting decides which parts are
 * switched on or off, then the hub is checked and returned with the parking bar.
 */
#include "content/GameplayHud.hpp"

#include "content/CompleteStars.hpp"
#include "content/SceneChecks.hpp"
#include "content/UiKit.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/store/SettingsStore.hpp"
#include "engine/view/Sprites.hpp"
#include "game/core/FollowTarget.hpp"
#include "game/core/Practice.hpp"
#include "game/core/StoreKeys.hpp"
#include "game/hud/General.hpp"

namespace quendrel::content {
namespace {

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
    // Created inactive, so the background, the title and whatever the caller adds under the group
    // stay unseen until the group is switched on.
    SceneObject& g = ui.group(name, canvas, false);
    // Panels stack by draw order: background 20, title 21, and the callers' buttons and texts 22.
    // Content given a lower order than 20 would end up behind the background.
    ui.image(name + "Background", &g, {Anchor::Center, {0.f, 0.f}, size}, sprites::kPanel, kPanelColour, 20);
    // The title's centre sits 0.1 below the panel's top edge: a height of 0.75 gives 0.375 - 0.1 =
    // 0.275 above the centre. The name with "Title" added is what the practice branch later
    // searches for.
    ui.text(name + "Title", &g, {Anchor::Center, {0.f, size.y * 0.5f - 0.1f}, {size.x, 0.1f}}, title, 0.08f, kWhite,
            21);
    return g;
}

}  // namespace

// The hub and the canvas come first because nearly everything after them needs one or the other.
// The practice and tutorial switches come last, as they change objects that must already exist.
GameplayHud buildGameplayHud(SceneBuild& build) {
    Runtime& rt = build.runtime();
    UiKit ui(rt);
    SceneObject& hubObject = rt.createObject("General");
    General& hub = hubObject.add<General>();
    SceneObject* canvas = &ui.group("Canvas", nullptr);

    // Health meter: the grey stars behind, the gold fill in front.
    const Placement meter{Anchor::TopLeft, {0.22f, -0.07f}, {0.36f, 0.11f}};
    Image& starsBack = ui.image("starsBG", canvas, meter, sprites::kStars3, Colour{0.25f, 0.25f, 0.3f, 0.9f}, 1);
    // Same sprite and placement as the grey row, one order higher, so where the gold is cut short
    // the grey star shows through in exactly the same spot.
    Image& stars = ui.image("starsFG", canvas, meter, sprites::kStars3, kGold, 2);
    stars.fillMethod = FillMethod::Horizontal;
    hub.starsFG = &stars;

    // Coins.
    ui.image("CoinIcon", canvas, {Anchor::Top, {-0.12f, -0.07f}, {0.07f, 0.07f}}, sprites::kCoin, kGold, 1);
    Text& coins = ui.text("CoinsText", canvas, {Anchor::Top, {0.04f, -0.07f}, {0.25f, 0.07f}}, "0", 0.06f, kWhite, 1);
    // The text box runs from 0.04 - 0.125 = -0.085, which is the coin icon's right edge (-0.12 +
    // 0.035). Left alignment keeps the digits against the icon however long the number grows.
    coins.align = TextAlign::Left;
    rt.createObject("CoinsLabel", canvas).add<FollowTarget>().CoinsText = &coins;

    // The driving controls.
    SceneObject& controls = ui.group("MainControls", canvas);
    // The pedals, arrows and round buttons all hang under this group, so switching it off clears
    // them in one step.
    hub.mainControls = &controls;
    pedal(rt, "Gas", &controls, {Anchor::BottomRight, {-0.14f, 0.22f}, {0.17f, 0.3f}}, sprites::kPedal, kGreen);
    // The brake pedal hangs under a node of its own, left at the origin, so the pedal can be moved
    // by moving the node while its own placement stays as it is.
    SceneObject& brakeNode = rt.createObject("BrakeButtonPosition", &controls);
    hub.brakeButtonPosition = &brakeNode;
    pedal(rt, "Brake", &brakeNode, {Anchor::Bottom, {0.52f, 0.18f}, {0.2f, 0.22f}}, sprites::kPedal, kRed);
    SceneObject& tiltBrakeNode = rt.createObject("LeftButtonPosition", &controls);
    // The shift is twice the pedal's 0.52 offset from the bottom centre, so it mirrors the pedal
    // to the other side: 0.52 - 1.04 = -0.52. Changing the pedal's offset means changing this too.
    // The node only marks a position and has nothing to draw.
    tiltBrakeNode.setLocalPosition({-1.04f, 0.f, 0.f});  // the brake in the left arrow's place
    hub.leftButtonPosition = &tiltBrakeNode;
    TouchButton& left = pedal(rt, "Left", &controls, {Anchor::BottomLeft, {0.15f, 0.17f}, {0.2f, 0.2f}},
                              sprites::kArrowLeft, kButtonColour);
    TouchButton& right = pedal(rt, "Right", &controls, {Anchor::BottomLeft, {0.4f, 0.17f}, {0.2f, 0.2f}},
                               sprites::kArrowRight, kButtonColour);
    hub.leftButton = &left.object();
    hub.rightButton = &right.object();
    // Round buttons are 0.14 screen heights: 9 mm and more on a phone held sideways.
    ui.button("ReverseButton", &controls, {Anchor::BottomRight, {-0.14f, 0.52f}, {0.14f, 0.14f}}, sprites::kReverse,
              kButtonColour, "", hub, &General::ReverseButton);
    // The tilt and keys buttons share one spot, so at most one of them should be active; the keys
    // button is switched off below to start with tilt on show. The top row steps by 0.155 (-0.08,
    // -0.235, -0.39), which leaves 0.015 between buttons 0.14 wide.
    Button& tilt = ui.button("TiltControlsButton", &controls, {Anchor::TopRight, {-0.39f, -0.09f}, {0.14f, 0.14f}},
                             sprites::kRoundButton, kButtonColour, "Tilt", hub, &General::ControllerChangeTilt);
    Button& buttons = ui.button("ButtonControlsButton", &controls, {Anchor::TopRight, {-0.39f, -0.09f}, {0.14f, 0.14f}},
                                sprites::kRoundButton, kButtonColour, "Keys", hub, &General::ControllerChangeButtons);
    buttons.object().setActive(false);
    hub.tiltControlsButton = &tilt.object();
    hub.buttonControlsButton = &buttons.object();
    ui.button("CameraButton", &controls, {Anchor::TopRight, {-0.235f, -0.09f}, {0.14f, 0.14f}}, sprites::kCamera,
              kButtonColour, "", hub, &General::ChangeCamera);
    ui.button("PauseButton", &controls, {Anchor::TopRight, {-0.08f, -0.09f}, {0.14f, 0.14f}}, sprites::kPause,
              kButtonColour, "", hub, &General::PauseGameButton);

    // The parking bar of the bay detectors, and the banners.
    SceneObject& barFrame = ui.group("ParkingBarFrame", canvas, false);
    ui.image("ParkingBarBack", &barFrame, {Anchor::Top, {0.f, -0.2f}, {0.6f, 0.06f}}, sprites::kBar,
             Colour{0.1f, 0.1f, 0.1f, 0.8f}, 3);
    Image& bar =
        ui.image("ParkingBar", &barFrame, {Anchor::Top, {0.f, -0.2f}, {0.6f, 0.06f}}, sprites::kBar, kGreen, 4);
    bar.fillMethod = FillMethod::Horizontal;
    bar.setFillAmount(0.f);
    // The bar is hidden twice over: its frame is inactive and the image itself is disabled.
    // Showing the frame alone brings up the back and the label without the green fill, so both
    // have to be turned on.
    bar.setEnabled(false);
    ui.text("ParkingBarLabel", &barFrame, {Anchor::Top, {0.f, -0.26f}, {0.6f, 0.05f}}, "Parking...", 0.04f, kWhite, 5);

    auto banner = [&](const std::string& name, const std::string& words, Colour colour) -> SceneObject& {
        SceneObject& g = ui.group(name, canvas, false);
        // Orders 30 and 31 put a banner in front of any panel, whose parts use 20 to 22, if both
        // are up at once.
        ui.image(name + "Back", &g, {Anchor::Center, {0.f, 0.15f}, {0.9f, 0.18f}}, sprites::kPanel, colour, 30);
        ui.text(name + "Text", &g, {Anchor::Center, {0.f, 0.15f}, {0.9f, 0.14f}}, words, 0.12f, kWhite, 31);
        return g;
    };
    hub.crashedImage = &banner("CrashedImage", "CRASHED!", kRed);
    hub.successImage = &banner("SuccessImage", "SUCCESS!", kGreen);
    hub.carParkedImage = &banner("CarParkedImage", "CAR PARKED!", kButtonColour);

    // The bay bars of the three-car sequencer; hidden unless a level uses it.
    const char* barNames[] = {"parkingOne", "parkingTwo", "parkingThree"};
    // This array shares its name with the sprites namespace. Inside the loop sprites::kBar still
    // means the namespace, because a name before :: is never looked up as a variable. The three
    // arrays run in step: entry i of each belongs to the same bay.
    Ref<SceneObject>* sprites[] = {&hub.parkingOneSprite, &hub.parkingTwoSprite, &hub.parkingThreeSprite};
    Ref<Image>* bars[] = {&hub.parkingOneBar, &hub.parkingTwoBar, &hub.parkingThreeBar};
    for (int i = 0; i < 3; ++i) {
        SceneObject& g = ui.group(std::string(barNames[i]) + "Sprite", canvas, false);
        // The bars are centred at -0.4, 0 and 0.4 for i = 0, 1 and 2; at 0.35 wide they leave gaps
        // of 0.05. They lie at the same height as the single parking bar, so the two displays
        // would overlap if shown together.
        Image& fill = ui.image(std::string(barNames[i]) + "Bar", &g,
                               {Anchor::Top, {-0.4f + 0.4f * static_cast<float>(i), -0.2f}, {0.35f, 0.05f}},
                               sprites::kBar, kGreen, 4);
        fill.fillMethod = FillMethod::Horizontal;
        fill.setFillAmount(0.f);
        *sprites[i] = &g;
        *bars[i] = &fill;
    }

    // Panels.
    SceneObject& pause = panel(ui, "PausePanel", canvas, "Paused");
    // Buttons in a panel's column are 0.16 apart and 0.13 high, which leaves 0.03 between them:
    // 0.08, -0.08, -0.24.
    ui.button("ResumeButton", &pause, {Anchor::Center, {0.f, 0.08f}, {0.5f, 0.13f}}, sprites::kPanel, kGreen, "Resume",
              hub, &General::ResumeGameButton, 22);
    ui.button("PauseRestartButton", &pause, {Anchor::Center, {0.f, -0.08f}, {0.5f, 0.13f}}, sprites::kPanel,
              kButtonColour, "Restart", hub, &General::RestartButton, 22);
    ui.button("PauseMenuButton", &pause, {Anchor::Center, {0.f, -0.24f}, {0.5f, 0.13f}}, sprites::kPanel, kButtonColour,
              "Main Menu", hub, &General::MainMenuButton, 22);
    hub.pausePanel = &pause;

    SceneObject& offer = panel(ui, "BeforeGameOverPanel", canvas, "Out of stars!");
    ui.button("WatchVideoButton", &offer, {Anchor::Center, {0.f, 0.08f}, {0.6f, 0.13f}}, sprites::kPanel, kGreen,
              "Watch a video to continue", hub, &General::ViewVideoAd, 22);
    ui.button("ContinueYesButton", &offer, {Anchor::Center, {0.f, -0.08f}, {0.6f, 0.13f}}, sprites::kPanel,
              kButtonColour, "Continue", hub, &General::ContinueYesButton, 22);
    ui.button("ContinueNoButton", &offer, {Anchor::Center, {0.f, -0.24f}, {0.6f, 0.13f}}, sprites::kPanel, kRed,
              "Give up", hub, &General::ContinueNoButton, 22);
    hub.beforeGameOverPanel = &offer;

    SceneObject& over = panel(ui, "GameOverPanel", canvas, "Game Over");
    ui.button("GameOverRestartButton", &over, {Anchor::Center, {0.f, 0.f}, {0.5f, 0.13f}}, sprites::kPanel, kGreen,
              "Restart", hub, &General::RestartButton, 22);
    ui.button("GameOverMenuButton", &over, {Anchor::Center, {0.f, -0.16f}, {0.5f, 0.13f}}, sprites::kPanel,
              kButtonColour, "Main Menu", hub, &General::MainMenuButton, 22);
    hub.gameoverPanel = &over;

    SceneObject& complete = panel(ui, "CompletePanel", canvas, "Level Complete");
    Text& score = ui.text("ScoreText", &complete, {Anchor::Center, {0.f, 0.01f}, {0.6f, 0.09f}}, "", 0.08f, kGold, 22);
    hub.scoreText = &score;
    Button& next = ui.button("NextLevelButton", &complete, {Anchor::Center, {0.f, -0.13f}, {0.5f, 0.13f}},
                             sprites::kPanel, kGreen, "Next Level", hub, &General::NextLevelButton, 22);
    // Restart and menu share a row: they span -0.27 to -0.01 and 0.01 to 0.27, just wider together
    // than the 0.5 of the button above.
    ui.button("CompleteRestartButton", &complete, {Anchor::Center, {-0.14f, -0.28f}, {0.26f, 0.13f}}, sprites::kPanel,
              kButtonColour, "Restart", hub, &General::RestartButton, 22);
    ui.button("CompleteMenuButton", &complete, {Anchor::Center, {0.14f, -0.28f}, {0.26f, 0.13f}}, sprites::kPanel,
              kButtonColour, "Menu", hub, &General::MainMenuButton, 22);
    hub.completePanel = &complete;
    // Order 22 puts the stars over the panel's background like its other contents. At
    // kCompleteStarsY they fit between the title at 0.275 and the score at 0.01. The reference is
    // kept for the practice branch.
    SceneObject& starsReveal = buildCompleteStars(ui, rt, complete, 22);

    // Wider than the default panel, because the text lines are 1.1 wide and would stick out of a
    // width of 1.0.
    SceneObject& tutorial = panel(ui, "TutorialPanel", canvas, "How to park", {1.2f, 0.75f});
    ui.text("TutorialText1", &tutorial, {Anchor::Center, {0.f, 0.1f}, {1.1f, 0.06f}},
            "Hold the green pedal to drive, the red one to brake and reverse.", 0.045f, kWhite, 22);
    ui.text("TutorialText2", &tutorial, {Anchor::Center, {0.f, 0.02f}, {1.1f, 0.06f}},
            "Stop each car inside a glowing bay until the bar fills.", 0.045f, kWhite, 22);
    ui.text("TutorialText3", &tutorial, {Anchor::Center, {0.f, -0.06f}, {1.1f, 0.06f}}, "Every hit costs a star.",
            0.045f, kWhite, 22);
    ui.button("CloseTutorialButton", &tutorial, {Anchor::Center, {0.f, -0.22f}, {0.4f, 0.13f}}, sprites::kPanel, kGreen,
              "Got it", hub, &General::CloseTutorial, 22);
    hub.tutorialPanel = &tutorial;
    // Practice is tested first, so a practice lot opens without the tutorial even when the saved
    // setting would ask for it.
    if (Practice::active()) {
        // A practice lot: the meter has nothing to count, the car keeps the mode
        // it was given, no level follows and no stars are won.
        ui.text("PracticeLabel", canvas, {Anchor::TopLeft, {0.24f, -0.07f}, {0.4f, 0.06f}}, "PRACTICE", 0.055f, kGold, 1);
        ui.text("PracticeHint", canvas, {Anchor::TopLeft, {0.24f, -0.125f}, {0.4f, 0.04f}}, "hits cost nothing", 0.034f,
                kWhite, 1);
        // The practice label and hint stand where the meter was, so both star rows must go or they
        // would overlap.
        starsBack.object().setActive(false);
        stars.object().setActive(false);
        tilt.object().setActive(false);
        buttons.object().setActive(false);
        next.object().setActive(false);
        starsReveal.setActive(false);
        if (rt.settings().getInt(keys::Controller) == 2) {
            // The practice car steers by tilt (see buildPracticeLot): no arrows, the brake in their place.
            left.object().setActive(false);
            right.object().setActive(false);
            // Both nodes have the controls group as parent, so the local position can be copied
            // straight across.
            brakeNode.setLocalPosition(tiltBrakeNode.localPosition());
        }
        // The lookup depends on the panel's name plus the suffix added by panel(). If either
        // changes, the title quietly stays "Level Complete", since a failed search is simply
        // skipped.
        if (SceneObject* title = complete.findChild("CompletePanelTitle"))
            if (Text* words = title->get<Text>()) words->text = "Practice Complete";
    } else if (rt.settings().getInt(keys::Tutorial) != 1) {
        // New players see the tutorial first; the driving controls wait for its close button.
        tutorial.setActive(true);
        // This also takes away the pause and camera buttons, while the star meter and the coins
        // stay on the canvas.
        controls.setActive(false);
    }

    // Kept after all the wiring above, so the hub's fields are already set when it is checked.
    checkHub(build, hub);
    return GameplayHud{hub, bar};
}

}  // namespace quendrel::content
