// The loading screen: the interstitial on arrival, 5 s of game time, or 1 s
// from the moment the interstitial closes or fails to load.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "engine/platform/services/LocalAdUnitNetwork.hpp"
#include "game/services/AdsManager.hpp"
#include "support/MenuWorld.hpp"

using namespace quendrel;

namespace {

// 5 s and 1 s at the program's frame time; the float countdown may need one frame more.
const int kFiveSeconds = GameWorld::framesFor(5.0);
const int kOneSecond = GameWorld::framesFor(1.0);

class LoadingScreenTest : public ::testing::Test {
protected:
    explicit LoadingScreenTest(ServiceSettings services = GameWorld::quickServices()) : world(services) {}

    // From the menu through a level button: the loading screen's first frame comes next.
    void enterFromTheMenu() {
        world.openMenu();
        world.frames(3);  // the first interstitial is loaded by now
        world.services().waitForDeliveries();
        world.duringFrame([&] { world.levels().SelectLevel01(); });
        ASSERT_EQ(world.scene(), 2);
    }
    // Runs frames, letting the ad network's events land after each, until the
    // loading screen is replaced; returns the frames it lasted.
    int framesUntilItLeaves(int limit = GameWorld::framesFor(8.0)) {
        for (int i = 1; i <= limit; ++i) {
            world.frames(1);
            world.services().waitForDeliveries();
            if (world.scene() != 2) return i;
        }
        return limit + 1;
    }
    void runOnLoading(int n) {
        for (int i = 0; i < n; ++i) {
            world.frames(1);
            world.services().waitForDeliveries();
            ASSERT_EQ(world.scene(), 2);
        }
    }
    // The player's finger on a button of the topmost overlay of the kind, at
    // the button's rectangle on screen, as the program routes a tap over the
    // services' overlays. False when no enabled button is under the finger.
    bool tapOverlay(OverlayKind kind, const std::string& buttonId) {
        Overlays& overlays = world.services().overlays();
        const Overlay* overlay = overlays.topmost(kind);
        const OverlayButton* button = overlay ? overlay->button(buttonId) : nullptr;
        if (!button) return false;
        const glm::vec2 screen = world.runtime->screenSize();
        return overlays.tap(button->rect.pixels(screen).center(), screen);
    }
    // What the ad network's thread does when the player closes the card.
    void interstitialClosedOnTheAdThread() {
        AdsManager* ads = AdsManager::Instance(*world.runtime);
        std::thread adThread([ads] { ads->HandleInterstitialClosed(nullptr, AdEventArgs{}); });
        adThread.join();
    }

    MenuWorld world;
};

TEST_F(LoadingScreenTest, ShowsTheLoadedInterstitialRequestsTheNextAndWaitsFiveSeconds) {
    enterFromTheMenu();
    const std::size_t loadsBefore = world.services().localUnitAds().loadCount();
    world.frames(1);
    EXPECT_EQ(world.services().overlays().count(OverlayKind::Interstitial), 1u);
    EXPECT_EQ(world.services().localUnitAds().loadCount(), loadsBefore + 1) << "the next interstitial is requested";
    const int lasted = 1 + framesUntilItLeaves();
    EXPECT_GE(lasted, kFiveSeconds);
    EXPECT_LE(lasted, kFiveSeconds + 1);
    EXPECT_EQ(world.scene(), 1) << "levelToLoad";
    EXPECT_EQ(world.runtime->clock().timeScale(), 1.f);
}

TEST_F(LoadingScreenTest, ThePlayerClosesTheInterstitialAndTheLevelOpensASecondLaterWithoutTheCard) {
    enterFromTheMenu();
    world.frames(1);
    ASSERT_EQ(world.services().overlays().count(OverlayKind::Interstitial), 1u);
    // The player keeps tapping Close until it works.
    int framesWithTheCard = 1;
    while (!tapOverlay(OverlayKind::Interstitial, "close")) {
        ASSERT_EQ(world.scene(), 2) << "the card could not be closed while the loading screen lasted";
        world.frames(1);
        world.services().waitForDeliveries();
        ++framesWithTheCard;
    }
    world.services().waitForDeliveries();  // the closed event, on the ad thread
    EXPECT_FLOAT_EQ(LoadingScript::Timer(*world.runtime).load(), 1.f);
    const int lasted = framesUntilItLeaves();
    EXPECT_GE(lasted, kOneSecond);
    EXPECT_LE(lasted, kOneSecond + 1);
    EXPECT_LT(framesWithTheCard + lasted, kFiveSeconds) << "the shortcut, not the full wait";
    EXPECT_EQ(world.scene(), 1);
    EXPECT_EQ(world.services().overlays().count(OverlayKind::Interstitial), 0u) << "the level opens uncovered";
}

struct Shortcut {
    const char* name;
    int framesBeforeTheEvent;  // on the loading screen
};

class LoadingShortcutTest : public LoadingScreenTest, public ::testing::WithParamInterface<Shortcut> {};

TEST_P(LoadingShortcutTest, AClosedInterstitialLeavesExactlyOneSecond) {
    enterFromTheMenu();
    runOnLoading(GetParam().framesBeforeTheEvent);
    interstitialClosedOnTheAdThread();
    EXPECT_FLOAT_EQ(LoadingScript::Timer(*world.runtime).load(), 1.f);
    const int lasted = framesUntilItLeaves();
    EXPECT_GE(lasted, kOneSecond);
    EXPECT_LE(lasted, kOneSecond + 1);
    EXPECT_EQ(world.scene(), 1);
}

INSTANTIATE_TEST_SUITE_P(When, LoadingShortcutTest,
                         ::testing::Values(Shortcut{"atOnce", 1}, Shortcut{"afterTwoSeconds", 120},
                                           // 0.4 s left: the wait grows back to 1 s
                                           Shortcut{"withLessThanASecondLeft", 276}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LoadingScreenTest, AShortcutOutsideTheLoadingScreenChangesNothing) {
    world.openMenu();
    world.frames(2);
    LoadingScript::Timer(*world.runtime) = 3.f;
    interstitialClosedOnTheAdThread();
    AdsManager::Instance(*world.runtime)->HandleInterstitialFailedToLoad(nullptr, AdFailedToLoadEventArgs{});
    EXPECT_FLOAT_EQ(LoadingScript::Timer(*world.runtime).load(), 3.f) << "in the menu";

    // Through the loading screen into the level, then a late failure.
    world.duringFrame([&] { world.levels().SelectLevel01(); });
    ASSERT_LE(framesUntilItLeaves(), kFiveSeconds + 1);
    world.frames(2);
    const float left = LoadingScript::Timer(*world.runtime).load();
    AdsManager::Instance(*world.runtime)->HandleInterstitialFailedToLoad(nullptr, AdFailedToLoadEventArgs{});
    EXPECT_FLOAT_EQ(LoadingScript::Timer(*world.runtime).load(), left);
    world.frames(10);
    EXPECT_EQ(world.scene(), 1);
}

class NoFillLoadingTest : public LoadingScreenTest {
protected:
    static ServiceSettings noFill() {
        ServiceSettings s = GameWorld::quickServices();
        s.adFill = AdFill::Never;
        return s;
    }
    NoFillLoadingTest() : LoadingScreenTest(noFill()) {}
};

TEST_F(NoFillLoadingTest, AFailedInterstitialLoadCutsTheWaitToOneSecond) {
    enterFromTheMenu();
    // The request made on arrival fails a frame or two later; one second from then. The
    // event lands on the ad thread, before or after this frame's countdown step.
    int untilTheFailure = 0;
    while (untilTheFailure < 20 && LoadingScript::Timer(*world.runtime).load() > 1.f) {
        world.frames(1);
        world.services().waitForDeliveries();
        ++untilTheFailure;
    }
    ASSERT_LE(untilTheFailure, 3) << "the failure shortened the wait";
    EXPECT_GE(LoadingScript::Timer(*world.runtime).load(), 1.f - static_cast<float>(GameWorld::kFrame));
    const int lasted = framesUntilItLeaves();
    EXPECT_GE(lasted, kOneSecond - 1);
    EXPECT_LE(lasted, kOneSecond + 1);
    EXPECT_EQ(world.services().overlays().count(OverlayKind::Interstitial), 0u);
    EXPECT_EQ(world.scene(), 1);
}

TEST(LoadingWithoutAdsTest, WithoutAnAdsComponentTheScreenStillWaitsFiveSecondsAndOpensLevelToLoad) {
    for (int target : {0, 1}) {
        MenuWorld world;
        LevelsManager::levelToLoad(*world.runtime) = target;
        LoadingScript::Timer(*world.runtime) = 0.3f;  // left over from an earlier pass
        world.runtime->loadScene(2);  // the first scene: no ads component was ever made
        ASSERT_EQ(AdsManager::Instance(*world.runtime), nullptr);
        int lasted = 0;
        while (world.scene() == 2 && lasted < 400) {
            world.frames(1);
            ++lasted;
        }
        EXPECT_GE(lasted, kFiveSeconds) << "the timer starts again at 5";
        EXPECT_LE(lasted, kFiveSeconds + 1);
        EXPECT_EQ(world.scene(), target) << "levelToLoad " << target;
    }
}

TEST(LoadingCountdownTest, CountsGameTimeSoAPausedClockHoldsTheScreen) {
    MenuWorld world;
    world.runtime->loadScene(2);
    world.frames(10);
    const float left = LoadingScript::Timer(*world.runtime).load();
    EXPECT_NEAR(left, 5.f - 10 * static_cast<float>(GameWorld::kFrame), 1e-4f);
    world.runtime->clock().setTimeScale(0.f);
    world.frames(500);
    EXPECT_FLOAT_EQ(LoadingScript::Timer(*world.runtime).load(), left);
    EXPECT_EQ(world.scene(), 2);
}

}  // namespace
