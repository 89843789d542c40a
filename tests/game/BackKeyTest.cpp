// The back key (Escape on a desktop) on every screen and dialog: one press goes
// back one step, and never leaves two dialogs on the screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/services/LocalPlatformServices.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "game/hud/General.hpp"
#include "game/menus/LevelsManager.hpp"
#include "game/vehicle/CarController.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

bool shown(const Ref<SceneObject>& o) { return GameWorld::shown(o); }

// A full-screen ad: opaque, it hides whatever is under it.
bool coversTheScreen(const Overlay& o) { return o.modal && o.rect.size.x >= 10.f; }

// The dialogs one sees in the scene in play, services' screens included.
int dialogsShown(MenuWorld& w) {
    // Overlays are walked from the end of the list, and the first covering ad ends the count: it
    // adds one to the dialogs already met, and neither the overlays before it in the list nor the
    // scene's own panels are looked at. With a pause panel open under such an ad the result is 1,
    // not 2.
    int n = 0;
    const std::vector<const Overlay*> overlays = w.services().overlays().all();
    for (auto it = overlays.rbegin(); it != overlays.rend(); ++it) {
        if (coversTheScreen(**it)) return n + 1;
        // An overlay that is not modal adds nothing, so it may stay up beside a dialog without
        // breaking the limit of one.
        n += (*it)->modal ? 1 : 0;
    }
    // The menu's panels are read only in scene 0. In other scenes the hub may be absent, and then
    // the overlays alone make the count.
    if (w.scene() == 0) {
        for (const Ref<SceneObject>* d :
             {&w.main().privacyPolicy, &w.main().RateUsPanel, &w.main().MoreGamesPanel, &w.main().quitGameMenu})
            n += shown(*d) ? 1 : 0;
    } else if (General* hub = General::Instance(*w.runtime)) {
        for (const Ref<SceneObject>* d : {&hub->pausePanel, &hub->tutorialPanel, &hub->beforeGameOverPanel,
                                          &hub->gameoverPanel, &hub->completePanel})
            n += shown(*d) ? 1 : 0;
    }
    return n;
}

// Skips the full-screen ads the level shows at a pause or an empty meter.
void skipAds(MenuWorld& w) {
    // Each pass presses at most one ad and then fetches the list again, so ads that follow one
    // another are cleared too. The bound of five ends the loop even if an ad refuses both buttons.
    for (int i = 0; i < 5; ++i)
        for (const Overlay* o : w.services().overlays().all())
            if (coversTheScreen(*o)) {
                // "close" is tried only when the press on "skip" reports failure.
                for (const char* way : {"skip", "close"})
                    if (w.services().overlays().press(o->id, way)) break;
                break;
            }
    w.frames(1);
}

void emptyTheMeter(MenuWorld& w) {
    // Starting from full makes the result the same whatever hits the level has already counted.
    CarController::healthValue(*w.runtime) = 1.f;
    for (int i = 0; i < 3; ++i) CarController::healthValue(*w.runtime) -= CarController::kHit;
    // No collision happens here, so the bar is set by hand to agree with the value.
    w.hub().starsFG->setFillAmount(CarController::healthValue(*w.runtime));
}

// One row of the table. `reach` may be null when the opening screen is itself under test; `expect`
// is called unchecked and must be set.
struct BackCase {
    const char* name;
    enum Start { Menu, Level, FirstLevel } start;
    std::function<void(MenuWorld&)> reach;   // from the scene's opening to the screen under test
    std::function<void(MenuWorld&)> expect;  // after one press of the back key
};

class BackKeyTableTest : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackKeyTableTest, OnePressGoesBackOneStep) {
    const BackCase& c = GetParam();
    MenuWorld world;
    if (c.start == BackCase::Menu) {
        world.openMenu();
    } else {
        // Level and FirstLevel both load level 1 and differ only in this last argument.
        world.loadLevel(1, {}, c.start == BackCase::FirstLevel);
        world.frames(2);
    }
    // The sign-in prompt of the first start is a case of its own.
    world.services().overlays().press(OverlayKind::SignInPrompt, "cancel");
    world.frames(1);
    if (c.reach) c.reach(world);
    // Checked before the press as well, so that a `reach` step that stacks two dialogs is not
    // blamed on the back key.
    ASSERT_LE(dialogsShown(world), 1) << "before the press";
    world.pressBack();
    EXPECT_LE(dialogsShown(world), 1) << "after the press";
    c.expect(world);
    // Holds for every row, the main screen included: there one press only brings up the question.
    EXPECT_FALSE(world.runtime->quitRequested());
}

void onMainScreen(MenuWorld& w) {
    EXPECT_TRUE(shown(w.main().mainMenu));
    EXPECT_FALSE(shown(w.levels().levelSelectionMenu));
    EXPECT_FALSE(shown(w.menu().settingsPanel));
    EXPECT_EQ(dialogsShown(w), 0);
}

void tapAll(MenuWorld& w, std::initializer_list<const char*> names) {
    // A fatal assertion leaves only this helper, not the test that called it: the remaining taps
    // are skipped, but the back key is still pressed afterwards.
    for (const char* n : names) ASSERT_TRUE(w.tap(n)) << n;
}

void signInPromptOpen(MenuWorld& w) {
    // The test has already cancelled any prompt from the start, so the count of one below means
    // the prompt requested here.
    w.services().gamesServices().authenticate([](bool) {}, false);
    w.frames(1);
    ASSERT_EQ(w.services().overlays().count(OverlayKind::SignInPrompt), 1u);
}

// Each name becomes part of a test name, so it must be unique and hold only letters, digits or
// underscores.
const BackCase kCases[] = {
    {"mainScreenAsksToQuit", BackCase::Menu, nullptr,
     [](MenuWorld& w) {
         EXPECT_TRUE(shown(w.main().quitGameMenu));
         EXPECT_FALSE(shown(w.main().mainMenu)) << "the question takes the menu's place";
     }},
    {"quitQuestionIsAnsweredStay", BackCase::Menu, [](MenuWorld& w) { w.pressBack(); }, onMainScreen},
    {"levelSelectionReturnsToTheMainScreen", BackCase::Menu, [](MenuWorld& w) { tapAll(w, {"PlayButton"}); },
     onMainScreen},
    {"secondChapterPageReturnsToTheMainScreen", BackCase::Menu,
     [](MenuWorld& w) {
         tapAll(w, {"PlayButton", "Chapter1Next"});
     },
     onMainScreen},
    {"settingsReturnToTheMainScreen", BackCase::Menu, [](MenuWorld& w) { tapAll(w, {"SettingsButton"}); },
     onMainScreen},
    {"privacyDialogClosesAlone", BackCase::Menu, [](MenuWorld& w) { tapAll(w, {"PrivacyPolicyButton"}); },
     onMainScreen},
    {"rateUsDialogClosesAlone", BackCase::Menu, [](MenuWorld& w) { tapAll(w, {"RateUsButton"}); }, onMainScreen},
    {"moreGamesDialogClosesAlone", BackCase::Menu, [](MenuWorld& w) { tapAll(w, {"MoreGamesButton"}); }, onMainScreen},
    {"signInPromptOverTheMenuClosesAlone", BackCase::Menu, signInPromptOpen,
     [](MenuWorld& w) {
         EXPECT_EQ(w.services().overlays().count(OverlayKind::SignInPrompt), 0u);
         onMainScreen(w);
     }},
    {"signInPromptOverTheSettingsLeavesThemOpen", BackCase::Menu,
     [](MenuWorld& w) {
         tapAll(w, {"SettingsButton"});
         signInPromptOpen(w);
     },
     [](MenuWorld& w) {
         EXPECT_EQ(w.services().overlays().count(OverlayKind::SignInPrompt), 0u);
         EXPECT_TRUE(shown(w.menu().settingsPanel));
     }},

    {"drivingPauses", BackCase::Level, nullptr,
     [](MenuWorld& w) {
         EXPECT_TRUE(shown(w.hub().pausePanel));
         EXPECT_FALSE(shown(w.hub().mainControls));
         EXPECT_EQ(w.runtime->clock().timeScale(), 0.f);
     }},
    {"adOverThePauseMenuClosesAlone", BackCase::Level, [](MenuWorld& w) { w.pressBack(); },
     [](MenuWorld& w) {
         // The press in `reach` pauses the level; the press under test takes away only the ad, so
         // the clock stays stopped.
         EXPECT_FALSE(w.services().overlays().anyModal());
         EXPECT_TRUE(shown(w.hub().pausePanel));
         EXPECT_EQ(w.runtime->clock().timeScale(), 0.f);
     }},
    {"pausedResumes", BackCase::Level,
     [](MenuWorld& w) {
         w.pressBack();
         // An ad left open would take the tested press, and the level would stay paused.
         skipAds(w);
     },
     [](MenuWorld& w) {
         EXPECT_FALSE(shown(w.hub().pausePanel));
         EXPECT_TRUE(shown(w.hub().mainControls));
         EXPECT_EQ(w.runtime->clock().timeScale(), 1.f);
     }},
    {"tutorialCloses", BackCase::FirstLevel, [](MenuWorld& w) { ASSERT_TRUE(shown(w.hub().tutorialPanel)); },
     [](MenuWorld& w) {
         EXPECT_FALSE(shown(w.hub().tutorialPanel));
         // The press that closes the tutorial must not also open the pause panel.
         EXPECT_TRUE(shown(w.hub().mainControls)) << "driving, not paused";
         EXPECT_EQ(w.runtime->clock().timeScale(), 1.f);
     }},
    {"crashBannerKeepsTheKey", BackCase::Level,
     [](MenuWorld& w) {
         emptyTheMeter(w);
         // The meter was changed between frames; a frame has to run before the banner shows.
         w.frames(1);
         ASSERT_TRUE(shown(w.hub().crashedImage));
     },
     [](MenuWorld& w) {
         EXPECT_FALSE(shown(w.hub().pausePanel));
         EXPECT_TRUE(shown(w.hub().crashedImage));
     }},
    {"continueOfferIsDeclined", BackCase::Level,
     [](MenuWorld& w) {
         emptyTheMeter(w);
         w.play(3.02);
         skipAds(w);
         ASSERT_TRUE(shown(w.hub().beforeGameOverPanel));
     },
     [](MenuWorld& w) {
         EXPECT_FALSE(shown(w.hub().beforeGameOverPanel));
         // The offer goes at once, but the game over panel is expected only after more play.
         w.play(2.6);
         EXPECT_TRUE(shown(w.hub().gameoverPanel)) << "as the offer's No leads";
     }},
    {"gameOverPanelLeadsToTheMenu", BackCase::Level,
     [](MenuWorld& w) {
         emptyTheMeter(w);
         w.play(3.02);
         skipAds(w);
         // The offer is declined by a direct call, which leaves the back key's single press for
         // the game over panel.
         w.hub().ContinueNoButton();
         w.play(2.6);
         skipAds(w);
         ASSERT_TRUE(shown(w.hub().gameoverPanel));
     },
     [](MenuWorld& w) {
         // Scene 0 is the destination still to be loaded, while the scene in play is already 2.
         EXPECT_EQ(LevelsManager::levelToLoad(*w.runtime), 0);
         EXPECT_EQ(w.scene(), 2) << "through the loading screen";
     }},
    {"completePanelLeadsToTheMenu", BackCase::Level,
     [](MenuWorld& w) {
         w.duringFrame([&] { w.hub().finishLevel(); });  // as every driver ends a level
         // The panel comes some frames after the level ends; a result of zero or less stops the
         // setup.
         ASSERT_GT(w.framesUntil([&] { return shown(w.hub().completePanel); }, 600), 0);
         skipAds(w);
     },
     [](MenuWorld& w) {
         EXPECT_EQ(LevelsManager::levelToLoad(*w.runtime), 0);
         EXPECT_EQ(w.scene(), 2);
     }},
};

INSTANTIATE_TEST_SUITE_P(EveryScreen, BackKeyTableTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// An ad that cannot be closed yet keeps the key: the level under it is not paused.
TEST(BackKeyOverlayTest, AnAdWithoutItsCloseYetTakesTheKeyAndClosesOnceItMay) {
    Overlays overlays;
    std::vector<std::string> pressed;
    Overlay ad;
    ad.kind = OverlayKind::RewardedVideo;
    ad.modal = true;
    // The last field is the button's enabled flag, off at first.
    ad.buttons = {{"close", "Close", {}, false}};
    const int id = overlays.open(ad, [&](const std::string& b) { pressed.push_back(b); });
    // The key counts as taken although no button was pressed.
    EXPECT_TRUE(overlays.backOut());
    EXPECT_TRUE(pressed.empty());
    overlays.find(id)->buttons[0].enabled = true;
    EXPECT_TRUE(overlays.backOut());
    // One entry after two presses of the key: the first never reached the callback.
    EXPECT_EQ(pressed, std::vector<std::string>{"close"});
}

}  // namespace
