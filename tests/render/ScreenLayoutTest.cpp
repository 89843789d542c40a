// Every screen of the game laid out on phones of four shapes (4:3 to 21:9) and
// one with a notch: each touch target lies inside the screen, clear of the
// covered edges, apart from every other target in sight, and big enough for a
// finger; each text is inside the screen and drawn at a readable size, as the
// renderer fits it, and a button's words keep clear of its edges; the
// services' screens (the share notice among them) likewise.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/input/TouchControls.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/ui/Button.hpp"
#include "engine/ui/Text.hpp"
#include "game/hud/General.hpp"
#include "game/vehicle/CarController.hpp"
#include "render/FontAtlas.hpp"
#include "render/LoadedFont.hpp"
#include "render/OverlayLayout.hpp"
#include "render/TextFit.hpp"
#include "support/MenuWorld.hpp"

namespace quendrel {
namespace {

// Runs each game state in the table against each screen shape, and measures what a player would
// see and touch there. A table row brings a fresh MenuWorld to its state through taps, HUD calls
// or played time, then names the panel now in reach. The test sets size and safe area before it
// opens a scene, lets frames pass, and takes rectangles in pixels from the live UI elements. Texts
// go through the same fitting code as the renderer, and the services' overlays through their own
// layout function. Checks share the small geometry helpers, which work with y growing upwards from
// the bottom edge.
struct Shape {
    const char* name;
    int width, height;
    SafeArea safe;
};
// Each name ends up inside a test name, where GoogleTest accepts only letters, digits and
// underscores, hence "19_5x9" for 19.5:9. Names must also stay distinct.
const Shape kShapes[] = {
    {"4x3", 960, 720, {}},
    {"16x9", 1280, 720, {}},
    {"19_5x9", 2340, 1080, {}},
    {"20x9", 2400, 1080, {}},
    {"21x9", 2520, 1080, {}},
    {"20x9_notch", 2400, 1080, {90.f, 0.f, 0.f, 40.f}},  // a notch at the left, a gesture bar below
    {"phone_css", 800, 360, {}},  // a phone in CSS pixels, as a browser lays the page out
};

// A line is readable from this height up, in screen heights (23 px on a 720 px screen).
constexpr float kReadableLine = 0.032f;
// Absorbs rounding in the layout: a rectangle may stick out by this much, two may share a strip
// this wide, and a target may be this much under finger size.
constexpr float kSlack = 0.5f;  // pixels
// A finger needs 48 CSS pixels (7 mm); a phone held sideways is 360 CSS pixels high.
constexpr float kFingerTarget = 48.f / 360.f;  // in screen heights
// A button's words keep this much of its height clear at each of its edges.
constexpr float kLabelMargin = 0.06f;

const render::FontAtlas& font() { return testing_support::loadedFont(); }

std::string describe(const ScreenRect& r) {
    std::ostringstream out;
    out << "(" << r.x << ", " << r.y << ") " << r.width << " x " << r.height;
    return out.str();
}

// Edges may coincide, so a rectangle that exactly fills the area counts as inside.
bool inside(const ScreenRect& r, const ScreenRect& area) {
    return r.x >= area.x - kSlack && r.y >= area.y - kSlack && r.x + r.width <= area.x + area.width + kSlack &&
           r.y + r.height <= area.y + area.height + kSlack;
}

// The room between a text's drawn box and each edge of its button, in the button's heights (negative: past it).
float margin(const ScreenRect& text, const ScreenRect& button) {
    // The tightest of the four gaps decides. A 180 x 40 text at (10, 30) in a 200 x 100 button at
    // (0, 0) leaves 10, 10, 30 and 30 pixels, so the margin is 10 / 100 = 0.1. The side gaps are
    // divided by the height too, so a wide button needs no more room at its ends than a short one.
    const float m = std::min({text.x - button.x, button.x + button.width - (text.x + text.width), text.y - button.y,
                              button.y + button.height - (text.y + text.height)});
    // A button without height gets 0, below kLabelMargin, so it fails the check and causes no
    // division by zero.
    return button.height > 0.f ? m / button.height : 0.f;
}

bool overlap(const ScreenRect& a, const ScreenRect& b) {
    // Negative when the two lie apart on this axis, and 0 when they just touch. Both axes must
    // exceed the slack, so neighbours that share an edge do not overlap.
    const float w = std::min(a.x + a.width, b.x + b.width) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.height, b.y + b.height) - std::max(a.y, b.y);
    return w > kSlack && h > kSlack;
}

// Counts the root itself as under it. A null root matches nothing, because the walk stops before
// it compares a null parent.
bool under(const SceneObject& o, const SceneObject* root) {
    for (const SceneObject* p = &o; p; p = p->parent())
        if (p == root) return true;
    return false;
}

struct Screen {
    const char* name;
    bool level;  // the gameplay scene, else the menu
    // Steps from the freshly opened scene to this screen; may be null when the scene already opens
    // on it. Runs after the sign-in prompt has been dismissed.
    std::function<void(MenuWorld&)> reach;
    // The part of the screen the player's fingers reach now (the topmost panel).
    std::function<SceneObject*(MenuWorld&)> live;
};

// Takes three hits off a full meter through the reference that healthValue returns, then copies
// the result to the HUD's fill so that picture and value agree.
void emptyTheMeter(MenuWorld& w) {
    CarController::healthValue(*w.runtime) = 1.f;
    for (int i = 0; i < 3; ++i) CarController::healthValue(*w.runtime) -= CarController::kHit;
    w.hub().starsFG->setFillAmount(CarController::healthValue(*w.runtime));
}

void closeFullScreenAds(MenuWorld& w) {
    // Each pass presses one overlay and then leaves the inner loop, since a press may change the
    // list being walked; the next pass reads the list afresh. Five passes allow for several in a
    // row, and a pass that finds none does nothing.
    for (int i = 0; i < 5; ++i)
        for (const Overlay* o : w.services().overlays().all())
            if (o->modal && o->rect.size.x >= 10.f) {
                // "close" is tried only when the overlay does not accept "skip".
                if (!w.services().overlays().press(o->id, "skip")) w.services().overlays().press(o->id, "close");
                break;
            }
    w.frames(1);
}

// Taps in the order given, as one tap may open the panel that holds the next button. A failed
// assertion leaves only this helper: the failure is recorded, but the calling test goes on.
void tapAll(MenuWorld& w, std::initializer_list<const char*> names) {
    for (const char* n : names) ASSERT_TRUE(w.tap(n)) << n;
}

// The functions in each row run only inside the test, on that test's own world, so rows share no
// state. A live function that returns null means no game panel is in reach: the target checks are
// then skipped, and texts are not narrowed to one panel.
const Screen kScreens[] = {
    {"mainScreen", false, nullptr, [](MenuWorld& w) { return w.main().mainMenu.get(); }},
    {"shareNotice", false, [](MenuWorld& w) { tapAll(w, {"ShareButton"}); },
     [](MenuWorld& w) { return w.main().mainMenu.get(); }},
    {"privacyDialog", false, [](MenuWorld& w) { tapAll(w, {"PrivacyPolicyButton"}); },
     [](MenuWorld& w) { return w.main().privacyPolicy.get(); }},
    {"rateUsDialog", false, [](MenuWorld& w) { tapAll(w, {"RateUsButton"}); },
     [](MenuWorld& w) { return w.main().RateUsPanel.get(); }},
    {"moreGamesDialog", false, [](MenuWorld& w) { tapAll(w, {"MoreGamesButton"}); },
     [](MenuWorld& w) { return w.main().MoreGamesPanel.get(); }},
    {"quitDialog", false, [](MenuWorld& w) { w.pressBack(); },
     [](MenuWorld& w) { return w.main().quitGameMenu.get(); }},
    {"levelSelection", false, [](MenuWorld& w) { tapAll(w, {"PlayButton"}); },
     [](MenuWorld& w) { return w.levels().levelSelectionMenu.get(); }},
    {"levelSelectionPageTwo", false,
     [](MenuWorld& w) {
         tapAll(w, {"PlayButton", "Chapter1Next"});
     },
     [](MenuWorld& w) { return w.levels().levelSelectionMenu.get(); }},
    {"settings", false, [](MenuWorld& w) { tapAll(w, {"SettingsButton"}); },
     [](MenuWorld& w) { return w.menu().settingsPanel.get(); }},
    {"signInPrompt", false, [](MenuWorld& w) { w.services().gamesServices().authenticate([](bool) {}, false); },
     [](MenuWorld&) { return nullptr; }},

    {"drivingWithButtons", true, nullptr, [](MenuWorld& w) { return w.hub().mainControls.get(); }},
    {"drivingWithTilt", true, [](MenuWorld& w) { w.duringFrame([&] { w.hub().ControllerChangeTilt(); }); },
     [](MenuWorld& w) { return w.hub().mainControls.get(); }},
    {"drivingWithTheWheel", true, [](MenuWorld& w) { w.duringFrame([&] { w.hub().ControllerChangeSteering(); }); },
     [](MenuWorld& w) { return w.hub().mainControls.get(); }},
    {"tutorial", true,
     [](MenuWorld& w) {
         // Swaps the two panels by hand, so the driving controls do not count as drawn behind the
         // tutorial.
         w.duringFrame([&] {
             w.hub().tutorialPanel->setActive(true);
             w.hub().mainControls->setActive(false);
         });
     },
     [](MenuWorld& w) { return w.hub().tutorialPanel.get(); }},
    {"paused", true,
     [](MenuWorld& w) {
         w.duringFrame([&] { w.hub().PauseGameButton(); });
         closeFullScreenAds(w);
     },
     [](MenuWorld& w) { return w.hub().pausePanel.get(); }},
    {"continueOffer", true,
     [](MenuWorld& w) {
         // The offer appears after some play with the meter spent, not at once, so time must pass
         // before the panel is measured. Full-screen overlays go last, as a modal one would switch
         // off the target checks.
         emptyTheMeter(w);
         w.play(3.02);
         closeFullScreenAds(w);
     },
     [](MenuWorld& w) { return w.hub().beforeGameOverPanel.get(); }},
    {"gameOver", true,
     [](MenuWorld& w) {
         emptyTheMeter(w);
         w.play(3.02);
         closeFullScreenAds(w);
         // Takes the same path as the continue offer and then declines it. Overlays are cleared
         // both before the answer and after the second wait.
         w.duringFrame([&] { w.hub().ContinueNoButton(); });
         w.play(2.6);
         closeFullScreenAds(w);
     },
     [](MenuWorld& w) { return w.hub().gameoverPanel.get(); }},
    {"levelComplete", true,
     [](MenuWorld& w) {
         w.duringFrame([&] { w.hub().finishLevel(); });  // as every driver ends a level
         // The panel comes up some time after the level ends, so this waits for it to show and not
         // for a fixed time.
         w.framesUntil([&] { return GameWorld::shown(w.hub().completePanel); }, 600);
         closeFullScreenAds(w);
     },
     [](MenuWorld& w) { return w.hub().completePanel.get(); }},
};

// GoogleTest finds these by argument-dependent lookup, so they must stay in the namespace of the
// two structs. Without them a failure would print the parameters as raw bytes.
void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }
void PrintTo(const Shape& s, std::ostream* out) { *out << s.name; }

class ScreenLayoutTest : public ::testing::TestWithParam<std::tuple<Screen, Shape>> {};

TEST_P(ScreenLayoutTest, TargetsAndTextsFitTheScreen) {
    const auto& [screen, shape] = GetParam();
    ASSERT_TRUE(font().loaded()) << "the layout is measured with the game's font";
    MenuWorld world;
    const glm::vec2 size{static_cast<float>(shape.width), static_cast<float>(shape.height)};
    // Size and safe area are set before any scene loads, so the scene is laid out for this shape
    // from its first frame. The overlays keep a safe area of their own and must be given the same
    // one.
    world.runtime->setScreenSize(size);
    world.runtime->setSafeArea(shape.safe);
    world.services().overlays().setSafeArea(shape.safe);
    if (screen.level) {
        world.loadLevel(1);
        world.frames(2);
    } else {
        world.openMenu();
    }
    // A prompt left open would be modal and hide the panel's targets from the checks. The
    // signInPrompt row asks for it again in its reach step.
    world.services().overlays().press(OverlayKind::SignInPrompt, "cancel");
    world.frames(1);
    if (screen.reach) screen.reach(world);
    world.frames(2);

    const ScreenRect whole{0.f, 0.f, size.x, size.y};
    // For the notched shape this is (90, 40) 2310 x 1040 out of 2400 x 1080.
    const ScreenRect safe{shape.safe.left, shape.safe.bottom, size.x - shape.safe.left - shape.safe.right,
                          size.y - shape.safe.top - shape.safe.bottom};
    const float readable = kReadableLine * size.y;
    // Asked for only after the reach step and two more frames, when the panel has had time to
    // open.
    SceneObject* live = screen.live(world);
    const bool servicesOnTop = world.services().overlays().anyModal();

    // Touch targets in reach: those of the topmost panel, unless a services' screen covers them.
    struct Target {
        std::string name;
        ScreenRect rect;
    };
    std::vector<Target> targets;
    if (live && !servicesOnTop)
        for (UiElement* e : world.runtime->findComponents<UiElement>()) {
            if (!e->isActiveAndEnabled() || !under(e->object(), live)) continue;
            // The scan goes over the common base, so labels and pictures come along too; only
            // buttons and touch controls take a finger.
            if (!dynamic_cast<Button*>(e) && !dynamic_cast<TouchControl*>(e)) continue;
            const ScreenRect r = e->rect(size);
            // A backdrop that takes stray fingers (or turns the showroom car) is no target.
            if (r.width >= size.x && r.height >= size.y) continue;
            targets.push_back({e->object().name(), r});
        }
    // Also guards the reach steps: if the expected panel never became active, no element under it
    // is active, the list stays empty and this fails.
    if (live && !servicesOnTop) {
        EXPECT_FALSE(targets.empty()) << "nothing to press on " << live->name();
    }
    // On a 720 pixel high screen this is 96 - 0.5 = 95.5 pixels, on the 360 pixel one 47.5.
    const float finger = kFingerTarget * size.y - kSlack;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        EXPECT_TRUE(inside(targets[i].rect, safe)) << targets[i].name << " " << describe(targets[i].rect);
        EXPECT_TRUE(targets[i].rect.width >= finger && targets[i].rect.height >= finger)
            << targets[i].name << " " << describe(targets[i].rect) << " is smaller than a finger (" << finger << " px)";
        // Starts past i, so each pair is compared once and no target with itself.
        for (std::size_t j = i + 1; j < targets.size(); ++j)
            EXPECT_FALSE(overlap(targets[i].rect, targets[j].rect))
                << targets[i].name << " " << describe(targets[i].rect) << " overlaps " << targets[j].name << " "
                << describe(targets[j].rect);
    }

    // Texts in sight: the topmost panel's and whatever the HUD always shows.
    for (Text* t : world.runtime->findComponents<Text>()) {
        if (!t->isActiveAndEnabled() || t->text.empty()) continue;
        // In a menu, texts behind the topmost panel are passed over. In a level every active text
        // counts, whichever panel holds it.
        if (live && !under(t->object(), live) && !screen.level) continue;
        // Font sizes are stored in screen heights, so the screen's height turns them into pixels.
        // The fit may shrink a line to its box, which is why the line height is checked afterwards
        // and not the size asked for.
        const render::TextFit fit = render::fitText(t->text, t->fontSize * size.y, t->align, t->rect(size), font());
        // Texts need only stay on the screen, while targets must also keep clear of the covered
        // edges.
        EXPECT_TRUE(inside(fit.drawn, whole))
            << "\"" << t->text << "\" of " << t->object().name() << " at " << describe(fit.drawn);
        EXPECT_GE(fit.lineHeight, readable) << "\"" << t->text << "\" of " << t->object().name() << " shrinks";
        // Applies where text and button sit on the same object.
        if (const Button* b = t->object().get<Button>(); b && b->isActiveAndEnabled()) {
            const ScreenRect button = b->rect(size);
            EXPECT_GE(margin(fit.drawn, button), kLabelMargin)
                << "\"" << t->text << "\" of " << t->object().name() << " at " << describe(fit.drawn)
                << " touches its button " << describe(button);
        }
    }

    // The services' screens over the game.
    for (const Overlay* o : world.services().overlays().all()) {
        const render::OverlayLook look = render::layoutOverlay(*o, size, shape.safe, &font());
        // The same width limit as in closeFullScreenAds. Such an overlay is larger than the screen
        // by design, so its card is not tested against it.
        const bool fullScreen = o->rect.size.x >= 10.f;
        if (!fullScreen) {
            EXPECT_TRUE(inside(look.card, whole)) << overlayKindName(o->kind) << " " << describe(look.card);
        }
        // An overlay with a title or lines must yield at least one text box; otherwise the loop
        // below would pass with nothing checked.
        EXPECT_FALSE(look.texts.empty() && (!o->title.empty() || !o->lines.empty())) << overlayKindName(o->kind);
        for (const render::OverlayTextBox& text : look.texts) {
            EXPECT_GE(text.lineHeight, readable) << overlayKindName(o->kind) << " \"" << text.text << "\"";
            // Measured at the line height the layout chose, so words wider than their box are
            // caught.
            const float width = font().measure(text.text, text.lineHeight);
            EXPECT_LE(width, text.rect.width + kSlack)
                << overlayKindName(o->kind) << " \"" << text.text << "\" clipped";
            EXPECT_TRUE(inside(text.rect, whole))
                << overlayKindName(o->kind) << " \"" << text.text << "\" " << describe(text.rect);
        }
        // The layout's buttons are matched to the overlay's by index.
        for (std::size_t i = 0; i < look.buttons.size(); ++i) {
            if (o->buttons[i].label.empty()) continue;  // a banner's whole strip
            EXPECT_TRUE(inside(look.buttons[i], safe)) << overlayKindName(o->kind) << " " << o->buttons[i].id;
            EXPECT_TRUE(look.buttons[i].width >= finger && look.buttons[i].height >= finger)
                << overlayKindName(o->kind) << " " << o->buttons[i].id << " " << describe(look.buttons[i])
                << " is smaller than a finger";
            // The text boxes carry no button index here, so a button's label is found by its exact
            // words.
            for (const render::OverlayTextBox& text : look.texts) {
                if (text.text != o->buttons[i].label) continue;
                // Fitted again because the box may be wider than the words; the margin concerns
                // the drawn extent.
                const render::TextFit fit =
                    render::fitText(text.text, text.lineHeight, TextAlign::Center, text.rect, font());
                EXPECT_GE(margin(fit.drawn, look.buttons[i]), kLabelMargin)
                    << overlayKindName(o->kind) << " \"" << text.text << "\" touches its button";
            }
            for (std::size_t j = i + 1; j < look.buttons.size(); ++j)
                EXPECT_FALSE(overlap(look.buttons[i], look.buttons[j]))
                    << overlayKindName(o->kind) << " " << o->buttons[i].id << " and " << o->buttons[j].id;
        }
    }
}

// Makes one test for each pairing of the 18 screens with the 7 shapes, 126 in all. A new row in
// either table is picked up without further changes.
INSTANTIATE_TEST_SUITE_P(EveryScreen, ScreenLayoutTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kShapes)),
                         [](const auto& info) {
                             // Gives names such as mainScreen_4x3, so a filter can select one
                             // screen or one shape.
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
}  // namespace quendrel
