// Pause over a lost level: whatever shows the driving controls over the crash
// banner, the continue offer or the game-over panel, none of the ways to pause
// (the button, the back key, a focus loss) opens the pause panel there, and
// Resume never sets the game time running under those screens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

void emptyTheMeter(GameWorld& w) {
    CarController::healthValue(*w.runtime) = 1.f;
    for (int i = 0; i < 3; ++i) CarController::healthValue(*w.runtime) -= CarController::kHit;
    w.hub().starsFG->setFillAmount(CarController::healthValue(*w.runtime));
}

// Skips the full-screen ads the level shows at an empty meter.
void skipAds(MenuWorld& w) {
    for (int i = 0; i < 5; ++i)
        for (const Overlay* o : w.services().overlays().all())
            if (o->modal && o->rect.size.x >= 10.f) {
                if (!w.services().overlays().press(o->id, "skip")) w.services().overlays().press(o->id, "close");
                break;
            }
    w.frames(1);
}

// The crash banner, then the continue offer after its waits.
void reachTheOffer(MenuWorld& w) {
    emptyTheMeter(w);
    w.framesUntil([&] { skipAds(w); return GameWorld::shown(w.hub().beforeGameOverPanel); }, 400);
}

struct Screen {
    const char* name;
    std::function<void(MenuWorld&)> reach;  // from driving to the screen under test
    bool lost;                               // a loss screen: nothing may pause
};

struct Way {
    const char* name;
    std::function<void(MenuWorld&)> pause;
};

const Screen kScreens[] = {
    {"driving", nullptr, false},
    {"crashBanner",
     [](MenuWorld& w) {
         emptyTheMeter(w);
         w.frames(1);
         ASSERT_TRUE(GameWorld::shown(w.hub().crashedImage));
     },
     true},
    {"continueOffer",
     [](MenuWorld& w) {
         reachTheOffer(w);
         ASSERT_TRUE(GameWorld::shown(w.hub().beforeGameOverPanel));
     },
     true},
    {"gaveUpBeforeTheGameOverPanel",
     [](MenuWorld& w) {
         reachTheOffer(w);
         w.duringFrame([&] { w.hub().ContinueNoButton(); });
         w.frames(10);
         ASSERT_FALSE(GameWorld::shown(w.hub().beforeGameOverPanel));
         ASSERT_FALSE(GameWorld::shown(w.hub().gameoverPanel));
     },
     true},
    {"gameOverPanel",
     [](MenuWorld& w) {
         reachTheOffer(w);
         w.duringFrame([&] { w.hub().ContinueNoButton(); });
         w.framesUntil([&] { skipAds(w); return GameWorld::shown(w.hub().gameoverPanel); }, 400);
         ASSERT_TRUE(GameWorld::shown(w.hub().gameoverPanel));
     },
     true},
};

const Way kWays[] = {
    {"button", [](MenuWorld& w) { w.duringFrame([&] { w.hub().PauseGameButton(); }); }},
    {"backKey", [](MenuWorld& w) { w.pressBack(); }},
    {"focusLoss",
     [](MenuWorld& w) {
         w.runtime->setFocus(false);
         w.frames(1);
         w.runtime->setFocus(true);
         w.frames(1);
     }},
};

void PrintTo(const Screen& s, std::ostream* out) { *out << s.name; }
void PrintTo(const Way& w, std::ostream* out) { *out << w.name; }

class PauseUnderLossTest : public ::testing::TestWithParam<std::tuple<Screen, Way>> {};

TEST_P(PauseUnderLossTest, PausesOnlyALevelBeingDriven) {
    const auto& [screen, way] = GetParam();
    MenuWorld world;
    world.loadLevel(1);
    world.frames(2);
    world.services().overlays().press(OverlayKind::SignInPrompt, "cancel");
    world.frames(1);
    if (screen.reach) screen.reach(world);
    if (::testing::Test::HasFatalFailure()) return;
    // Whatever may show the driving controls there (a late hand-over), the pause button with them.
    world.duringFrame([&] { world.hub().mainControls->setActive(true); });
    const float timeScale = world.runtime->clock().timeScale();

    way.pause(world);
    General* hub = General::Instance(*world.runtime);
    if (!screen.lost) {
        ASSERT_NE(hub, nullptr);
        EXPECT_TRUE(GameWorld::shown(hub->pausePanel));
        EXPECT_EQ(world.runtime->clock().timeScale(), 0.f);
        return;
    }
    if (!hub) return;  // the back key on the game-over panel leads to the menu, as its way out does
    EXPECT_FALSE(GameWorld::shown(hub->pausePanel));
    EXPECT_EQ(world.runtime->clock().timeScale(), timeScale) << "the loss screens' own time runs on";
    world.duringFrame([&] { hub->ResumeGameButton(); });
    EXPECT_FALSE(GameWorld::shown(hub->pausePanel));
    EXPECT_EQ(world.runtime->clock().timeScale(), timeScale) << "Resume starts no time under a loss screen";
}

INSTANTIATE_TEST_SUITE_P(EveryWayOnEveryScreen, PauseUnderLossTest,
                         ::testing::Combine(::testing::ValuesIn(kScreens), ::testing::ValuesIn(kWays)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

// The continue refill takes the level back to driving with no pause panel left over it.
TEST(PauseUnderLoss, TheContinueLeavesNoPausePanelUp) {
    GameWorld world;
    world.loadLevel(1);
    world.frames(2);
    emptyTheMeter(world);
    world.framesUntil([&] { return GameWorld::shown(world.hub().beforeGameOverPanel); }, 400);
    ASSERT_TRUE(GameWorld::shown(world.hub().beforeGameOverPanel));
    world.duringFrame([&] { world.hub().pausePanel->setActive(true); });  // however it got there
    world.duringFrame([&] { world.hub().ContinueYesButton(); });
    EXPECT_FALSE(GameWorld::shown(world.hub().pausePanel));
    EXPECT_TRUE(GameWorld::shown(world.hub().mainControls));
    EXPECT_EQ(world.runtime->clock().timeScale(), 1.f);
}

}  // namespace
