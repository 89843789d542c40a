/*
 * Assembles the menu scene: a showroom with a car on a turntable, and over it a canvas holding the
 * main screen, the level selection and settings panes, and the dialogs. buildMenuScene first adds
 * the three menu scripts and keeps them in a MenuParts, because the screen builders bind buttons
 * to their methods and store the built objects in their links. Panes and dialogs are built hidden,
 * and the scripts get the links to them. Touch orders rise from main screen to panel to dialog.
 * validate hands the links to SceneBuild last, once the builders have filled them.
 */
#include "content/MenuScene.hpp"

#include <string>

#include "content/AssistsBuilder.hpp"
#include "content/CarBuilder.hpp"
#include "content/LevelCards.hpp"
#include "content/SceneKit.hpp"
#include "content/ServiceObjects.hpp"
#include "content/UiKit.hpp"
#include "engine/core/Runtime.hpp"
#include "engine/input/TouchControls.hpp"
#include "engine/view/Camera.hpp"
#include "engine/view/Light.hpp"
#include "engine/view/MeshVisual.hpp"
#include "engine/view/Sky.hpp"
#include "engine/view/Sprites.hpp"
#include "game/core/Practice.hpp"
#include "game/menus/BackgroundChecker.hpp"
#include "game/menus/LevelPages.hpp"
#include "game/menus/LevelsManager.hpp"
#include "game/menus/LockedLevelHint.hpp"
#include "game/menus/MainMenuScript.hpp"
#include "game/menus/MainScript.hpp"
#include "game/core/Show.hpp"
#include "game/menus/GraphicsChoice.hpp"
#include "game/menus/InstallOffer.hpp"
#include "game/menus/MenuBackKey.hpp"
#include "game/menus/StorageNoteLabel.hpp"
#include "game/vehicle/CameraAim.hpp"
#include "game/vehicle/CameraController.hpp"

namespace quendrel::content {
namespace {

// Which order the menu's layers take the fingers in (higher first): the main
// screen, then the full-screen panels, then the dialogs over them.
constexpr int kMainLayer = 10;
// The gaps between layers leave room for what each one holds. Panel buttons use 20 + 10 = 30 and
// the lock pictures 35, both under the 40 of a dialog's finger stop, while dialog buttons sit at
// 50. An offset of 20 or more inside a panel would reach into the dialogs.
constexpr int kPanelLayer = 20;
constexpr int kDialogLayer = 40;

// Eight chapters of two give sixteen places for ten levels. With rounding up, kChaptersWithLevels
// is (10 + 2 - 1) / 2 = 5, so chapters 6 to 8 are built as pages without cards.
constexpr int kChapters = 8;
constexpr int kLevelsPerChapter = 2;
// The handler and lock tables in buildLevelSelection are written out for ten levels, and validate
// counts to a literal 10. Changing this number means changing those as well, or the loops index
// past a table or a required lock is never made.
constexpr int kLevels = 10;
// Pages past the last level's are kept for the menu's links but never reached:
// the last page with levels has no next button.
constexpr int kChaptersWithLevels = (kLevels + kLevelsPerChapter - 1) / kLevelsPerChapter;

constexpr Colour kDark = theme::kInk;
constexpr Colour kPaneColour = theme::kPane;

using Handler = void (MainScript::*)();

// ---------------------------------------------------------------- 3D backdrop

MeshVisual& mesh(Runtime& rt, const std::string& name, SceneObject* parent, Vec3 at, MeshKind kind, Vec3 size,
                 Colour colour) {
    // A null parent is used for things that stand in the world by themselves, such as the floor
    // and the cones; with a parent, the position is relative to it. The visual is returned so that
    // a caller can set flags such as castsShadow or emissive on the spot.
    SceneObject& o = rt.createObject(name, parent);
    o.setLocalPosition(at);
    return visual(o, kind, size, colour);
}

// A car for show: body, cabin, glass, wheels and lamps, without physics.
void buildDisplayCar(Runtime& rt, SceneObject& turntable) {
    constexpr float kLength = kCarLength;
    SceneObject& car = rt.createObject("DisplayCar", &turntable);
    // The parts below are placed relative to this height. A wheel centre is at 0.65 - 0.2 = 0.45
    // over the turntable's origin and its radius is 0.35, so it reaches down to 0.1, half the
    // thickness of the 0.2 plate. Changing one of these numbers alone makes the car float or sink.
    car.setLocalPosition({0.f, 0.65f, 0.f});
    addCarShell(rt, car, {0.85f, 0.12f, 0.1f});
    for (float x : {-0.8f, 0.8f})
        for (float z : {-1.35f, 1.35f})
            mesh(rt, "WheelMesh", &car, {x, -0.2f, z}, MeshKind::Wheel, {0.26f, 0.7f, 0.7f},
                 Colour{0.07f, 0.07f, 0.07f, 1.f});
    // The lamps follow kCarLength, so they stay at the ends if the car's length changes. Each is
    // 0.04 deep and centred 0.01 past the end, so it reaches from 0.01 inside to 0.03 outside and
    // its face does not coincide with the bodywork. The front is +Z, which the turntable's angle
    // relies on.
    for (float x : {-0.6f, 0.6f}) {
        mesh(rt, "HeadLamp", &car, {x, 0.25f, kLength * 0.5f + 0.01f}, MeshKind::LightLens, {0.35f, 0.14f, 0.04f},
             Colour{1.f, 1.f, 0.85f, 1.f})
            .emissive = true;
        mesh(rt, "TailLamp", &car, {x, 0.25f, -kLength * 0.5f - 0.01f}, MeshKind::LightLens, {0.3f, 0.12f, 0.04f},
             Colour{0.6f, 0.06f, 0.05f, 1.f})
            .castsShadow = false;
    }
}

// The showroom: sun and sky, a floor, the turntable with the car, and the camera
// that stands off it.
void buildShowroom(Runtime& rt) {
    SceneObject& sun = rt.createObject("Sun");
    // A directional light shines the same way everywhere, so only the object's rotation matters
    // and its position is left alone.
    sun.setLocalEulerDegrees({50.f, 35.f, 0.f});
    Light& light = sun.add<Light>();
    light.kind = LightKind::Directional;
    light.colour = Colour{1.f, 0.96f, 0.88f, 1.f};
    Sky& sky = sun.add<Sky>();
    sky.zenith = Colour{0.2f, 0.36f, 0.66f, 1.f};
    sky.horizon = Colour{0.9f, 0.72f, 0.55f, 1.f};

    MeshVisual& floor = mesh(rt, "Floor", nullptr, {0.f, 0.f, 0.f}, MeshKind::AsphaltPlane, {60.f, 0.f, 60.f},
                             {0.2f, 0.21f, 0.24f, 1.f});
    floor.castsShadow = false;
    // The bay, cones and barrier have no parent, so they stay where they are in the world whatever
    // angle the turntable has.
    mesh(rt, "Bay", nullptr, {5.5f, 0.f, 4.f}, MeshKind::BayLines, {2.6f, 0.f, 5.2f}, kWhite).castsShadow = false;
    for (float x : {-3.6f, 3.6f})
        mesh(rt, "Cone", nullptr, {x, 0.35f, 3.2f}, MeshKind::Cone, {0.5f, 0.7f, 0.5f}, kWhite);
    mesh(rt, "Barrier", nullptr, {0.f, 0.5f, 7.f}, MeshKind::Barrier, {8.f, 1.f, 0.3f}, kWhite);

    SceneObject& turntable = rt.createObject("Turntable");
    turntable.setLocalPosition({0.f, 0.1f, 0.f});
    // The camera stands on the -Z side and the car's front is +Z, so 180 degrees would show it
    // head-on; the other 35 turn it to the three-quarter view.
    turntable.setLocalEulerDegrees({0.f, 215.f, 0.f});  // the car's front three-quarter faces the camera
    MeshVisual& plate = turntable.add<MeshVisual>();
    plate.kind = MeshKind::Cylinder;
    plate.size = {5.6f, 0.2f, 5.6f};
    plate.colour = Colour{0.55f, 0.57f, 0.6f, 1.f};
    plate.castsShadow = false;
    buildDisplayCar(rt, turntable);

    // The camera looks at a point left of the turntable, so the car stands right of the buttons.
    SceneObject& view = rt.createObject("ShowroomView");
    // An empty object that serves only as the camera's target. The camera gets the same x of -4
    // and so looks straight along Z, which leaves the turntable at x = 0 to the right of the
    // middle.
    view.setLocalPosition({-4.f, 0.8f, 0.f});
    SceneObject& rig = rt.createObject("Main Camera");
    rig.setTag("MainCamera");
    rig.add<Camera>().fieldOfView = 28.f;
    CameraController& follow = rig.add<CameraController>();
    follow.target = &view;
    follow.cameraPoint = &turntable;
    // At rest the camera stands 20 stand-off steps behind the view point.
    follow.topCameraHeight = follow.backCameraHeight = 3;
    follow.topCameraDistance = follow.backCameraDistance = 1;
    // Starts the camera at its resting place, (-4, 3.8, -20): the height of 3 and the 20 steps of
    // distance 1 set above, added to the view point. If those settings change, this offset has to
    // change with them, or the scene opens with the camera away from its rest.
    rig.setPosition(view.position() + Vec3{0.f, 3.f, -20.f});
    // With no lift the aim is the view point itself, so its height of 0.8 decides how the car sits
    // vertically in the picture.
    rig.add<CameraAim>().lookAboveTarget = 0.f;
}

// ---------------------------------------------------------------- UI helpers

// A full-screen layer that takes the fingers the buttons on it leave, so nothing
// below it can be pressed while it shows.
void fingerStop(Runtime& rt, SceneObject& layer, int order) {
    SceneObject& o = rt.createObject("FingerStop", &layer);
    Image& clear = o.add<Image>();
    // Widths and offsets here are in screen heights: 1 is the full height, and 3 is wider than any
    // usual screen in landscape. The picture and the button get the same area and order.
    place(clear, {Anchor::Center, {0.f, 0.f}, {3.f, 1.f}}, order);
    clear.sprite = sprites::kRect;
    clear.colour = Colour{0.f};
    Button& stop = o.add<Button>();
    place(stop, {Anchor::Center, {0.f, 0.f}, {3.f, 1.f}}, order);
    // The button has no click handler; it only keeps a finger from going on to lower orders.
    // Buttons that must work on the layer therefore need a higher order than the stop, which is
    // why they add 10 to the layer's number.
    stop.stopsBelow = true;
}

// A centred dialog with a title and lines of text; hidden.
SceneObject& dialog(UiKit& ui, Runtime& rt, const std::string& name, SceneObject* canvas, const std::string& title,
                    std::initializer_list<const char*> lines) {
    SceneObject& g = ui.group(name, canvas, false);
    fingerStop(rt, g, kDialogLayer);
    ui.image(name + "Background", &g, {Anchor::Center, {0.f, 0.f}, {1.1f, 0.66f}}, sprites::kPanel, kPanelColour,
             kDialogLayer);
    ui.text(name + "Title", &g, {Anchor::Center, {0.f, 0.22f}, {1.f, 0.09f}}, title, theme::kTitleType, kWhite, kDialogLayer + 1);
    // Lines go down from 0.1 in steps of 0.06, so three lines sit at 0.1, 0.04 and -0.02. The
    // answer buttons reach up to -0.19 + 0.07 = -0.12, so a fourth line at -0.08 still fits but a
    // fifth at -0.14 would run into them.
    float y = 0.1f;
    for (const char* line : lines) {
        ui.text(name + "Line", &g, {Anchor::Center, {0.f, y}, {1.f, 0.05f}}, line, theme::kBodyType,
                theme::kTextSoft, kDialogLayer + 1);
        y -= 0.06f;
    }
    return g;
}

// A yes / no pair at the bottom of a dialog.
template <class T>
void answers(UiKit& ui, SceneObject& dialogGroup, const std::string& yes, T& target, void (T::*onYes)(),
             const std::string& no, void (T::*onNo)()) {
    // Both names start with the dialog's own, so the rate dialog gets RateUsPanelYes and
    // RateUsPanelNo. The yes and no arguments are just the captions; the green button on the left
    // gets onYes and the red one on the right onNo.
    ui.button(dialogGroup.name() + "Yes", &dialogGroup, {Anchor::Center, {-0.24f, -0.19f}, {0.4f, 0.14f}},
              sprites::kPanel, kGreen, yes, target, onYes, kDialogLayer + 10);
    ui.button(dialogGroup.name() + "No", &dialogGroup, {Anchor::Center, {0.24f, -0.19f}, {0.4f, 0.14f}},
              sprites::kPanel, kRed, no, target, onNo, kDialogLayer + 10);
}

// A full-screen panel over the showroom with a title; hidden.
SceneObject& pane(UiKit& ui, Runtime& rt, const std::string& name, SceneObject* canvas, const std::string& title) {
    SceneObject& g = ui.group(name, canvas, false);
    fingerStop(rt, g, kPanelLayer);
    // Drawn first among the pane's parts: the chapter pages below it come after.
    ui.image(name + "Background", &g, {Anchor::Center, {0.f, 0.f}, {3.f, 1.f}}, sprites::kRect, kPaneColour, 0);
    ui.text(name + "Title", &g, {Anchor::Top, {0.f, -0.1f}, {1.2f, 0.1f}}, title, theme::kTitleType, kWhite, kPanelLayer + 1);
    return g;
}

// ---------------------------------------------------------------- screens

struct MenuParts {
    // The scripts belong to the scene object they were added to; these are plain pointers for use
    // while building. The builders dereference them without a check, so all three must be set
    // before the first screen is built.
    MainScript* main = nullptr;
    MainMenuScript* menu = nullptr;
    LevelsManager* levels = nullptr;
};

void buildMainScreen(UiKit& ui, Runtime& rt, SceneObject* canvas, SceneObject& mainMenu, const MenuParts& m) {
    MainScript& main = *m.main;
    // Covers the whole screen at order 0, under the buttons at kMainLayer, so a finger on a button
    // presses it and a finger elsewhere drags.
    DragArea& turn = rt.createObject("CameraController", &mainMenu).add<DragArea>();
    place(turn, {Anchor::Center, {0.f, 0.f}, {3.f, 1.f}}, 0);
    turn.fullScaleDrag = 0.004f;

    ui.text("Title", &mainMenu, {Anchor::TopLeft, {0.42f, -0.12f}, {0.8f, 0.13f}}, "Quendrel", theme::kDisplayType, kGold, 1);
    ui.text("Subtitle", &mainMenu, {Anchor::TopLeft, {0.42f, -0.22f}, {0.8f, 0.05f}}, "Park every car, scratch-free",
            theme::kBodyType, kWhite, 1);
    const float column = 0.42f;
    ui.button("PlayButton", &mainMenu, {Anchor::Left, {column, 0.14f}, {0.56f, 0.17f}}, sprites::kPanel, kGreen, "Play",
              main, &MainScript::PlayGameButton, kMainLayer);
    ui.button("LeaderboardButton", &mainMenu, {Anchor::Left, {column, -0.04f}, {0.56f, theme::kMinTarget}}, sprites::kPanel,
              kButtonColour, "Leaderboard", main, &MainScript::ShowLeaderboard, kMainLayer);
    ui.button("SettingsButton", &mainMenu, {Anchor::Left, {column, -0.2f}, {0.56f, theme::kMinTarget}}, sprites::kPanel,
              kButtonColour, "Settings", *m.menu, &MainMenuScript::SettingsButton, kMainLayer);

    struct Small {
        const char* name;
        const char* label;
        Handler handler;
    } row[] = {{"RateUsButton", "Rate us", &MainScript::RateUsButton},
               {"ShareButton", "Share", &MainScript::ShareButton},
               {"MoreGamesButton", "More games", &MainScript::MoreGamesButton},
               {"PrivacyPolicyButton", "Privacy", &MainScript::PrivacyPolicyButton}};
    // Along the bottom edge; the four fit the width of a 4:3 screen.
    float x = 0.17f;
    // Centres fall at 0.17, 0.48, 0.79 and 1.10, leaving gaps of 0.02 between buttons 0.29 wide.
    // The last one ends at 1.10 + 0.145 = 1.245, inside the 1.333 screen heights of a 4:3 screen;
    // a fifth button would not fit.
    for (const Small& s : row) {
        ui.button(s.name, &mainMenu, {Anchor::BottomLeft, {x, 0.095f}, {0.29f, theme::kMinTarget}}, sprites::kPanel,
                  theme::kQuiet, s.label, main, s.handler, kMainLayer);
        x += 0.31f;
    }

    // Left of the sound button, shown only where the browser offers installing.
    InstallOffer& install = mainMenu.add<InstallOffer>();
    install.button = &ui.button("InstallButton", &mainMenu, {Anchor::TopRight, {-0.38f, -0.11f}, {0.32f, theme::kMinTarget}},
                                sprites::kPanel, kGreen, "Install", install, &InstallOffer::InstallButton, kMainLayer)
                          .object();
    show(install.button, false);
    // Both sound buttons use this one place, so they cover each other unless just one is shown.
    // The soundOn and soundOf links give MainScript the two objects to switch between.
    const Placement soundPlace{Anchor::TopRight, {-0.11f, -0.11f}, {0.14f, 0.14f}};
    main.soundOn = &ui.button("SoundOn", &mainMenu, soundPlace, sprites::kSound, kGreen, "", main,
                              &MainScript::SoundOnButton, kMainLayer)
                        .object();
    Button& unmute = ui.button("SoundOff", &mainMenu, soundPlace, sprites::kSound, Colour{0.5f, 0.5f, 0.55f, 1.f}, "",
                               main, &MainScript::SoundOfButton, kMainLayer);
    // The cross is a child of the SoundOff button, so it is shown and hidden together with it, and
    // it is one order higher so that it is drawn over the speaker.
    ui.image("SoundOffCross", &unmute.object(), soundPlace, sprites::kCross, kRed, kMainLayer + 1);
    main.soundOf = &unmute.object();
    ui.text("DragHint", &mainMenu, {Anchor::Right, {-0.36f, -0.2f}, {0.6f, 0.045f}}, "Drag to turn the car", theme::kCaptionType,
            Colour{0.9f, 0.9f, 0.95f, 0.8f}, 1);

    // The dialogs over the main screen.
    SceneObject& privacy = dialog(ui, rt, "PrivacyPolicy", canvas, "Privacy policy",
                                  {"We keep your progress on this device.", "Ads and scores use online services;",
                                   "the full policy explains what they receive."});
    ui.button("ReadPolicy", &privacy, {Anchor::Center, {-0.24f, -0.19f}, {0.4f, 0.14f}}, sprites::kPanel, kGreen,
              "Read policy", main, &MainScript::PrivacyButton, kDialogLayer + 10);
    ui.button("ClosePolicy", &privacy, {Anchor::Center, {0.24f, -0.19f}, {0.4f, 0.14f}}, sprites::kPanel, kButtonColour,
              "Close", main, &MainScript::ClosePrivacyPolicyButton, kDialogLayer + 10);
    // The dialogs hang under the canvas and not under the main menu, so hiding the main menu does
    // not hide them too. MainScript reaches them through these links.
    main.privacyPolicy = &privacy;

    SceneObject& rate = dialog(ui, rt, "RateUsPanel", canvas, "Enjoying Quendrel?", {"A rating helps us a lot."});
    answers(ui, rate, "Rate now", main, &MainScript::RateUsYes, "Later", &MainScript::RateUsNo);
    main.RateUsPanel = &rate;

    SceneObject& more = dialog(ui, rt, "MoreGamesPanel", canvas, "More games", {"See our other games in the store?"});
    answers(ui, more, "Show me", main, &MainScript::MoreGamesYes, "No, thanks", &MainScript::MoreGamesNo);
    main.MoreGamesPanel = &more;
}

void buildLevelSelection(UiKit& ui, Runtime& rt, SceneObject& selection, const MenuParts& m) {
    MainMenuScript& menu = *m.menu;
    LevelsManager& levels = *m.levels;
    ui.button("BackButton", &selection, {Anchor::TopLeft, {0.14f, -0.1f}, {0.16f, theme::kMinTarget}}, sprites::kArrowLeft,
              kButtonColour, "", levels, &LevelsManager::BackToMainMenu, kPanelLayer + 10);
    ui.image("GemIcon", &selection, {Anchor::TopRight, {-0.3f, -0.1f}, {0.07f, 0.07f}}, sprites::kStar,
             Colour{0.4f, 0.85f, 1.f, 1.f}, kPanelLayer + 1);
    Text& gems = ui.text("DiamondsText", &selection, {Anchor::TopRight, {-0.15f, -0.1f}, {0.2f, 0.07f}}, "0", theme::kHeadingType,
                         kWhite, kPanelLayer + 1);
    gems.align = TextAlign::Left;
    menu.diamondsText = &gems;

    using LevelHandler = void (LevelsManager::*)();
    // Indexed by level - 1, so the order of the entries decides which level a card opens; nothing
    // checks a handler against its caption.
    const LevelHandler select[] = {&LevelsManager::SelectLevel01, &LevelsManager::SelectLevel02,
                                   &LevelsManager::SelectLevel03, &LevelsManager::SelectLevel04,
                                   &LevelsManager::SelectLevel05, &LevelsManager::SelectLevel06,
                                   &LevelsManager::SelectLevel07, &LevelsManager::SelectLevel08,
                                   &LevelsManager::SelectLevel09, &LevelsManager::SelectLevel10};
    // Level 1 has no lock, so these tables start at level 2 and are indexed by level - 2: level 10
    // uses entry 8, the last of nine. They hold the addresses of the scripts' links so that the
    // loop can fill them.
    Ref<Image>* menuLocks[] = {&menu.l2, &menu.l3, &menu.l4, &menu.l5, &menu.l6,
                               &menu.l7, &menu.l8, &menu.l9, &menu.l10};
    Ref<Image>* levelLocks[] = {&levels.l2, &levels.l3, &levels.l4, &levels.l5, &levels.l6,
                                &levels.l7, &levels.l8, &levels.l9, &levels.l10};
    Ref<SceneObject>* pages[] = {&menu.chapter1, &menu.chapter2, &menu.chapter3, &menu.chapter4,
                                 &menu.chapter5, &menu.chapter6, &menu.chapter7, &menu.chapter8};
    using PageHandler = void (MainMenuScript::*)();
    // Entry c leads on from chapter c + 1, and in the back table it leads to the chapter before.
    // The null entries mark the two ends, where no arrow is made.
    const PageHandler next[] = {
        &MainMenuScript::NextFromChapterOneToTwo,     &MainMenuScript::NextFromChapterTwoToThree,
        &MainMenuScript::NextFromChapterThreeToFour,  &MainMenuScript::NextFromChapterFourToFive,
        &MainMenuScript::NextFromChapterFiveToSix,    &MainMenuScript::NextFromChapterSixToSeven,
        &MainMenuScript::NextFromChapterSevenToEight, nullptr};
    const PageHandler back[] = {nullptr,
                                &MainMenuScript::BackFromTwoToOne,
                                &MainMenuScript::BackFromThreeToTwo,
                                &MainMenuScript::BackFromFourToThree,
                                &MainMenuScript::BackFromFiveToFour,
                                &MainMenuScript::BackFromSixToFive,
                                &MainMenuScript::BackFromSevenToSix,
                                &MainMenuScript::BackFromEightToSeven};

    LevelPages& opener = selection.add<LevelPages>();
    opener.levelsPerPage = kLevelsPerChapter;
    opener.levels = kLevels;
    const int buttons = kPanelLayer + 10;
    for (int c = 0; c < kChapters; ++c) {
        const std::string chapter = "Chapter" + std::to_string(c + 1);
        // The first chapter alone starts shown. Pages go into LevelPages in chapter order, so its
        // index c is chapter c + 1, which has to agree with levelsPerPage for a level to be found
        // on its page.
        SceneObject& page = ui.group(chapter, &selection, c == 0);
        *pages[c] = &page;
        opener.pages.emplace_back(&page);
        ui.text(chapter + "Title", &page, {Anchor::Top, {0.f, -0.22f}, {1.f, 0.07f}},
                "Chapter " + std::to_string(c + 1), theme::kHeadingType, kGold, kPanelLayer + 1);
        const int first = c * kLevelsPerChapter + 1;
        // The second condition ends the cards at the last level. Chapter 5 has first = 9 and gets
        // levels 9 and 10; chapter 6 has first = 11 and gets none, though its page must still
        // exist for the menu's links.
        for (int i = 0; i < kLevelsPerChapter && first + i <= kLevels; ++i) {
            const int level = first + i;
            // The two cards are centred at -0.27 and 0.27 and are 0.44 wide, which leaves 0.1
            // between them. The formula only suits two per page; a third would land at 0.81, off a
            // 4:3 screen.
            const Placement card{Anchor::Center, {-0.27f + 0.54f * static_cast<float>(i), -0.04f}, {0.44f, 0.44f}};
            const std::string name = "SelectLevel" + std::string(level < 10 ? "0" : "") + std::to_string(level);
            Button& b = ui.button(name, &page, card, sprites::kPanel, kButtonColour, "Level " + std::to_string(level),
                                  levels, select[level - 1], buttons);
            Text& label = *b.object().get<Text>();
            label.fontSize = theme::kHeadingType;
            label.offset.y -= 0.14f;  // under the lock
            if (level >= 2) {
                // A tap on the locked card says which level opens it.
                LockedLevelHint& hint = b.object().add<LockedLevelHint>();
                hint.level = level;
                hint.label = &label;
                // Takes the caption as it is now, for example "Level 2", so the hint keeps the
                // plain name apart from the label it writes to.
                hint.name = label.text;
                // Wraps the handler the button already has: the level's own select method runs
                // first, then the explanation. The new function is complete, with the old handler
                // moved into it, before it is assigned, so nothing is lost. The hint is held by a
                // Ref and looked up again after the first call, because that call may have ended
                // the scene.
                b.onClick = [explain = Ref<LockedLevelHint>(&hint), handled = std::move(b.onClick)] {
                    handled();
                    if (LockedLevelHint* h = explain.get()) h->Explain();
                };
            }
            if (level >= 2) {
                // One picture serves both scripts, so either of them changes the same lock. At
                // buttons + 5 it is drawn over its card and still under the dialogs.
                Image& lock = ui.image("Lock" + std::to_string(level), &page, {card.anchor, card.offset, {0.2f, 0.2f}},
                                       sprites::kLock, Colour{0.95f, 0.95f, 1.f, 1.f}, buttons + 5);
                *menuLocks[level - 2] = &lock;
                *levelLocks[level - 2] = &lock;
            }
            addLevelCardExtras(ui, rt, page, level, card, buttons);
        }
        // The page arrows hug the edges, clear of the cards on a 4:3 screen.
        if (back[c])
            ui.button(chapter + "Back", &page, {Anchor::Left, {0.09f, -0.04f}, {theme::kMinTarget, 0.2f}}, sprites::kArrowLeft,
                      kButtonColour, "", menu, back[c], buttons);
        // Page 5 has an entry in the table but gets no arrow, because c + 1 = 5 is not below
        // kChaptersWithLevels. This is what keeps the player off the empty pages.
        if (next[c] && c + 1 < kChaptersWithLevels)
            ui.button(chapter + "Next", &page, {Anchor::Right, {-0.09f, -0.04f}, {theme::kMinTarget, 0.2f}}, sprites::kArrowRight,
                      kButtonColour, "", menu, next[c], buttons);
    }
}

// Rows of choices from the top: sound, controls, the driving assists
// (AssistsBuilder), then the links and Done; every row fits a 4:3 screen and
// stays centred on wider ones, and every button takes a finger.
constexpr float kSoundRow = 0.19f;
// The assists row is not built in buildSettings: buildMenuScene passes its height to
// buildAssistSettings, so moving any row means checking the space round that one too.
constexpr float kControlsRow = 0.035f;
constexpr float kAssistsRow = -0.12f;
constexpr float kLinksRow = -0.29f;

void buildSettings(UiKit& ui, SceneObject& settings, MainMenuScript& menu) {
    const int buttons = kPanelLayer + 10;
    const float target = theme::kMinTarget;
    const Colour label = theme::kTextSoft;
    ui.text("SoundLabel", &settings, {Anchor::Center, {-0.45f, kSoundRow}, {0.3f, 0.06f}}, "Sound", theme::kBodyType,
            label, kPanelLayer + 1);
    // Room on its right for the graphics choice.
    const Placement soundPlace{Anchor::Center, {-0.02f, kSoundRow}, {0.5f, target}};
    menu.soundOn = &ui.button("SettingsSoundOn", &settings, soundPlace, sprites::kPanel, kGreen, "Turn sound on", menu,
                              &MainMenuScript::_SoundOnButton, buttons)
                        .object();
    menu.soundOf = &ui.button("SettingsSoundOff", &settings, soundPlace, sprites::kPanel, kRed, "Turn sound off", menu,
                              &MainMenuScript::_SoundOfButton, buttons)
                        .object();

    // The look: High or Low, right of the sound choice.
    GraphicsChoice& graphics = settings.runtime().createObject("GraphicsChoice", &settings).add<GraphicsChoice>();
    Button& look = ui.button("GraphicsButton", &settings, {Anchor::Center, {0.45f, kSoundRow}, {0.38f, target}},
                             sprites::kPanel, theme::kQuiet, "Graphics: High", graphics,
                             &GraphicsChoice::GraphicsButton, buttons);
    // The component has to exist before its button, which takes it as the click target, so the
    // label can only be linked afterwards. It is the button's own caption.
    graphics.label = look.object().get<Text>();
    graphics.label->fontSize = theme::kBodyType;

    ui.text("ControlsLabel", &settings, {Anchor::Center, {-0.45f, kControlsRow}, {0.3f, 0.06f}}, "Controls",
            theme::kBodyType, label, kPanelLayer + 1);
    // Makes one control choice and returns its object, not the button, since the menu's links
    // refer to scene objects. With a width of 0.24 and centres 0.26 apart, the three choices have
    // gaps of 0.02.
    auto option = [&](const std::string& name, float x, const std::string& words, void (MainMenuScript::*handler)()) {
        Button& b = ui.button(name, &settings, {Anchor::Center, {x, kControlsRow}, {0.24f, target}}, sprites::kPanel,
                              theme::kOffered, words, menu, handler, buttons);
        Text& t = *b.object().get<Text>();
        t.colour = kDark;  // on the light and green of the choice
        t.fontSize = theme::kBodyType;
        return &b.object();
    };
    menu.ButtonController = option("ButtonController", -0.08f, "Buttons", &MainMenuScript::_TouchControlButton);
    menu.tiltController = option("TiltController", 0.18f, "Tilt", &MainMenuScript::_TiltControlButton);
    menu.wheelController = option("WheelController", 0.44f, "Wheel", &MainMenuScript::_WheelControlButton);

    // The links and Done share the last row, clear of a covered bottom edge.
    ui.button("SettingsPrivacy", &settings, {Anchor::Center, {-0.33f, kLinksRow}, {0.4f, target}}, sprites::kPanel,
              theme::kQuiet, "Privacy policy", menu, &MainMenuScript::PrivacyButton, buttons);
    ui.button("SettingsRateUs", &settings, {Anchor::Center, {0.04f, kLinksRow}, {0.3f, target}}, sprites::kPanel,
              theme::kQuiet, "Rate us", menu, &MainMenuScript::RateUsButton, buttons);
    ui.button("CloseSettings", &settings, {Anchor::Center, {0.36f, kLinksRow}, {0.3f, target}}, sprites::kPanel,
              kButtonColour, "Done", menu, &MainMenuScript::CloseSettingsButton, buttons);
    // Where progress is kept; empty (and so not drawn) where there is nothing to say.
    Text& note = ui.text("StorageNote", &settings, {Anchor::Center, {0.f, 0.31f}, {1.1f, 0.05f}}, "",
                         theme::kCaptionType, label, kPanelLayer + 1);
    note.object().add<StorageNoteLabel>().text = &note;
}

// Every scene link of the three components must be set.
void validate(SceneBuild& build, const MenuParts& m) {
    const MainScript& main = *m.main;
    const MainMenuScript& menu = *m.menu;
    const LevelsManager& levels = *m.levels;
    // Pairs each field's name with the address of its link, so one loop can check them all and
    // name the field. A new SceneObject link in MainScript needs a line here to be checked.
    const std::pair<const char*, const Ref<SceneObject>*> mainLinks[] = {
        {"mainMenu", &main.mainMenu},
        {"levelSelectionMenu", &main.levelSelectionMenu},
        {"privacyPolicy", &main.privacyPolicy},
        {"quitGameMenu", &main.quitGameMenu},
        {"soundOn", &main.soundOn},
        {"soundOf", &main.soundOf},
        {"RateUsPanel", &main.RateUsPanel},
        {"MoreGamesPanel", &main.MoreGamesPanel}};
    for (auto [field, ref] : mainLinks) build.require("MainScript", field, *ref);
    const std::pair<const char*, const Ref<SceneObject>*> menuLinks[] = {
        {"mainMenu", &menu.mainMenu},
        {"levelSelectionMenu", &menu.levelSelectionMenu},
        {"quitGamePanel", &menu.quitGamePanel},
        {"settingsPanel", &menu.settingsPanel},
        {"soundOn", &menu.soundOn},
        {"soundOf", &menu.soundOf},
        {"ButtonController", &menu.ButtonController},
        {"tiltController", &menu.tiltController},
        {"wheelController", &menu.wheelController},
        {"chapter1", &menu.chapter1},
        {"chapter2", &menu.chapter2},
        {"chapter3", &menu.chapter3},
        {"chapter4", &menu.chapter4},
        {"chapter5", &menu.chapter5},
        {"chapter6", &menu.chapter6},
        {"chapter7", &menu.chapter7},
        {"chapter8", &menu.chapter8}};
    for (auto [field, ref] : menuLinks) build.require("MainMenuScript", field, *ref);
    build.require("MainMenuScript", "diamondsText", menu.diamondsText);
    build.require("LevelsManager", "mainMenu", levels.mainMenu);
    build.require("LevelsManager", "levelSelectionMenu", levels.levelSelectionMenu);
    const Ref<Image>* menuLocks[] = {&menu.l2, &menu.l3, &menu.l4, &menu.l5, &menu.l6,
                                     &menu.l7, &menu.l8, &menu.l9, &menu.l10};
    const Ref<Image>* levelLocks[] = {&levels.l2, &levels.l3, &levels.l4, &levels.l5, &levels.l6,
                                      &levels.l7, &levels.l8, &levels.l9, &levels.l10};
    // Checks the two scripts' locks separately, although they share pictures, because each script
    // has its own set of links.
    for (int level = 2; level <= 10; ++level) {
        const std::string field = "l" + std::to_string(level);
        build.require("MainMenuScript", field, *menuLocks[level - 2]);
        build.require("LevelsManager", field, *levelLocks[level - 2]);
    }
}

}  // namespace

void buildMenuScene(SceneBuild& build) {
    Runtime& rt = build.runtime();
    Practice::end(rt);  // back at the menu, a practice drive is over
    addServiceObjects(build);
    rt.createObject("BackgroundChecker").add<BackgroundChecker>();
    buildShowroom(rt);

    UiKit ui(rt);
    SceneObject& scripts = rt.createObject("MenuScripts");
    // The scripts come before any user interface, since the buttons need them as targets. The
    // pointers stay in use to the end of this function.
    MenuParts m{&scripts.add<MainScript>(), &scripts.add<MainMenuScript>(), &scripts.add<LevelsManager>()};
    MainScript& main = *m.main;
    MainMenuScript& menu = *m.menu;
    LevelsManager& levels = *m.levels;
    main.rateUsLink = menu.rateusLink = kRateUsLink;
    main.privacyLink = menu.privacyLink = kPrivacyLink;
    main.moregamesLink = kMoreGamesLink;

    SceneObject* canvas = &ui.group("Canvas", nullptr);
    SceneObject& mainMenu = ui.group("MainMenu", canvas);
    SceneObject& selection = pane(ui, rt, "LevelSelection", canvas, "Select a level");
    SceneObject& settings = pane(ui, rt, "Settings", canvas, "Settings");
    // All three scripts get the same two objects, so whichever of them switches between the main
    // menu and the level selection acts on the same screens.
    main.mainMenu = menu.mainMenu = levels.mainMenu = &mainMenu;
    main.levelSelectionMenu = menu.levelSelectionMenu = levels.levelSelectionMenu = &selection;
    menu.settingsPanel = &settings;

    buildMainScreen(ui, rt, canvas, mainMenu, m);
    buildLevelSelection(ui, rt, selection, m);
    buildSettings(ui, settings, menu);
    // Goes on the same settings pane, at the panel's button order of 30, so its controls lie above
    // the pane's finger stop.
    buildAssistSettings(build, ui, settings, kAssistsRow, kPanelLayer + 10);

    // The quit question, which the back key asks on the main screen (MenuBackKey);
    // its No brings the main menu back.
    SceneObject& quit = dialog(ui, rt, "QuitGameMenu", canvas, "Quit the game?", {"Your progress is kept."});
    // Staying is what the player most likely wants (a stray back press): it is
    // the green button, first in reading order, so the pad's focus starts on it.
    ui.button("QuitGameMenuNo", &quit, {Anchor::Center, {-0.24f, -0.19f}, {0.4f, 0.14f}}, sprites::kPanel, kGreen,
              "Stay", main, &MainScript::QuitGameNo, kDialogLayer + 10);
    ui.button("QuitGameMenuYes", &quit, {Anchor::Center, {0.24f, -0.19f}, {0.4f, 0.14f}}, sprites::kPanel,
              theme::kQuiet, "Quit", main, &MainScript::QuitGameYes, kDialogLayer + 10);
    main.quitGameMenu = menu.quitGamePanel = &quit;

    // Gets all three scripts, as what the back key should do depends on the screen that is open.
    MenuBackKey& back = scripts.add<MenuBackKey>();
    back.main = &main;
    back.menu = &menu;
    back.levels = &levels;

    // Has to stay last: the links are filled by the builders and by the quit dialog above, and an
    // earlier check would find them empty.
    validate(build, m);
}

}  // namespace quendrel::content
