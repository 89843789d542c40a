// The gameplay hub: which end sequence starts, the sequences and their waits,
// the coins and progress of a won level, the continue, and the HUD buttons.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/platform/AppServices.hpp"
#include "engine/platform/services/LocalAnalytics.hpp"
#include "engine/ui/Text.hpp"
#include "engine/platform/services/LocalGamesServices.hpp"
#include "engine/platform/services/LocalPlacementAds.hpp"
#include "engine/platform/services/PlacementAdNetwork.hpp"
#include "game/menus/LevelsManager.hpp"
#include "game/services/AdsManager.hpp"
#include "game/vehicle/CameraController.hpp"
#include "support/GameWorld.hpp"

using namespace quendrel;

namespace {

class GeneralTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.loadLevel(1, GameWorld::byBayDetectors);  // the bay detectors end the level, as CompleteLevel asks
        world.frames(2);
    }
    General& hub() { return world.hub(); }
    bool shown(const Ref<SceneObject>& o) { return GameWorld::shown(o); }
    // The meter runs empty, as after three hits.
    void emptyTheMeter() {
        CarController::healthValue(*world.runtime) = 1.f;
        for (int i = 0; i < 3; ++i) CarController::healthValue(*world.runtime) -= CarController::kHit;
        hub().starsFG->setFillAmount(CarController::healthValue(*world.runtime));
    }
    // Three hits, then the crash banner and the waits up to the continue offer.
    void reachTheContinueOffer() {
        emptyTheMeter();
        world.frames(1);
        ASSERT_TRUE(shown(hub().crashedImage));
        world.play(3.0);
        ASSERT_TRUE(shown(hub().beforeGameOverPanel));
    }
    void expectRefilled() {
        EXPECT_NEAR(CarController::healthValue(*world.runtime), 1.f / 3.f, 1e-6f);
        EXPECT_LT(CarController::healthValue(*world.runtime), 1.f / 3.f) << "three hits left it just below 0";
        EXPECT_FLOAT_EQ(hub().starsFG->fillAmount(), CarController::kHit);
        EXPECT_TRUE(world.controller(0).enabled());
        EXPECT_FALSE(General::beforeGameOver(*world.runtime));
        EXPECT_FALSE(hub()._once);
        EXPECT_EQ(world.runtime->clock().timeScale(), 1.f);
        EXPECT_TRUE(shown(hub().mainControls));
        EXPECT_FALSE(shown(hub().beforeGameOverPanel));
    }
    GameWorld world;
};

TEST(GeneralDecisions, TheEndSequenceDecisionTable) {
    enum Start { None, Complete, GameOver };
    struct Row {
        bool beforeGameOver, levelComplete, once;
        Start starts;
        bool beforeGameOverAfter, onceAfter;
    } rows[] = {
        {true, true, false, Complete, false, true},  {true, true, true, None, false, true},
        {true, false, false, GameOver, true, true},  {true, false, true, None, true, true},
        {false, true, false, Complete, false, true}, {false, true, true, None, false, true},
        {false, false, false, None, false, false},   {false, false, true, None, false, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "beforeGameOver " << r.beforeGameOver << " levelComplete " << r.levelComplete
                                        << " once " << r.once);
        GameWorld fresh;
        fresh.loadLevel(1);
        fresh.frames(2);
        General& h = fresh.hub();
        General::beforeGameOver(*fresh.runtime) = r.beforeGameOver;
        General::levelComplete(*fresh.runtime) = r.levelComplete;
        h._once = r.once;
        fresh.frames(1);
        EXPECT_EQ(GameWorld::shown(h.successImage), r.starts == Complete);
        EXPECT_EQ(GameWorld::shown(h.crashedImage), r.starts == GameOver);
        EXPECT_FALSE(General::levelComplete(*fresh.runtime)) << "always consumed within the frame";
        EXPECT_EQ(General::beforeGameOver(*fresh.runtime), r.beforeGameOverAfter);
        EXPECT_EQ(h._once, r.onceAfter);
    }
}

TEST(GeneralLevelComplete, CoinsUnlockAndAchievementOfAWonLevel) {
    struct Case {
        int hits;
        int level;
        int coins;
        bool achievement;
        const char* unlocked;
    } cases[] = {
        {0, 1, 1000, true, "LEVEL02"}, {1, 1, 667, false, "LEVEL02"},
        {2, 9, 333, false, "LEVEL10"}, {4, 3, 0, false, "LEVEL04"},  // hits on an empty meter never take coins away
        {0, 10, 1000, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hits << " hits in level " << c.level);
        GameWorld fresh;
        fresh.loadLevel(c.level);
        fresh.signIn();
        fresh.store().setInt("TotalCoins", 500);
        CarController::healthValue(*fresh.runtime) = 1.f;
        for (int i = 0; i < c.hits; ++i) CarController::healthValue(*fresh.runtime) -= CarController::kHit;
        ASSERT_TRUE(fresh.services().gamesServices().isAuthenticated());
        General& h = fresh.hub();
        h.startRoutine(h.LevelCompleteScreen());
        fresh.frames(5);  // the games services answer on the frame loop
        EXPECT_EQ(h.scoreText->text, "+ " + std::to_string(c.coins));
        EXPECT_EQ(fresh.store().getInt("TotalCoins"), 500 + c.coins);
        if (c.unlocked) {
            EXPECT_EQ(fresh.store().getInt(c.unlocked), 1);
        } else {
            EXPECT_FALSE(fresh.store().hasKey("LEVEL11"));
        }
        const std::string id = "quendrel.level" + std::to_string(c.level) + ".clean";
        EXPECT_EQ(fresh.services().localGamesServices().achievement(id).has_value(), c.achievement);
        // The leaderboard got the new total.
        auto scores = fresh.services().localGamesServices().scores("quendrel.coins");
        ASSERT_FALSE(scores.empty());
        EXPECT_EQ(scores.front().score, 500 + c.coins);
    }
}

// Stored values can be anything a store file holds: a sum that passes the 32-bit
// limit stops at it instead of wrapping round to a negative number.
TEST_F(GeneralTest, StoredCoinsAndLevelNumberStopAtTheIntegerLimit) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Row {
        int stored, after;
    };
    const Row coins[] = {
        // a level won at full health: + 1000
        {0, 1000}, {kMax - 1000, kMax}, {kMax - 999, kMax}, {kMax, kMax}, {kMin, kMin + 1000}, {-400, 600},
    };
    for (const Row& r : coins) {
        SCOPED_TRACE(testing::Message() << "TotalCoins " << r.stored);
        world.store().setInt("TotalCoins", r.stored);
        CarController::healthValue(*world.runtime) = 1.f;
        hub().startRoutine(hub().LevelCompleteScreen());
        EXPECT_EQ(world.store().getInt("TotalCoins"), r.after);
        EXPECT_EQ(hub().scoreText->text, "+ 1000");
    }

    const Row levels[] = {{4, 5}, {kMax - 1, kMax}, {kMax, kMax}, {kMin, kMin + 1}, {-1, 0}};
    world.duringFrame([&] {
        for (const Row& r : levels) {
            SCOPED_TRACE(testing::Message() << "LevelNumber " << r.stored);
            world.store().setInt("LevelNumber", r.stored);
            hub().NextLevelButton();
            EXPECT_EQ(world.store().getInt("LevelNumber"), r.after);
        }
    });
}

TEST_F(GeneralTest, ThreeHitsAndGivingUpReachTheGameOverPanelAfterItsWaits) {
    emptyTheMeter();
    world.frames(1);
    EXPECT_TRUE(General::beforeGameOver(*world.runtime));
    EXPECT_FALSE(world.controller(0).enabled()) << "the empty meter takes the car out of play";
    EXPECT_TRUE(shown(hub().crashedImage));
    EXPECT_FALSE(shown(hub().mainControls));
    // Each wait ends in the frame that reaches its time, which at 1/60 s is the
    // frame its seconds round up to.
    world.frames(GameWorld::framesFor(0.5 + 2.0) - 1);
    EXPECT_TRUE(shown(hub().crashedImage)) << "0.5 s game, then 2 s real";
    world.frames(1);
    EXPECT_FALSE(shown(hub().crashedImage));
    world.frames(GameWorld::framesFor(0.5) - 1);
    EXPECT_FALSE(shown(hub().beforeGameOverPanel));
    world.frames(1);
    EXPECT_TRUE(shown(hub().beforeGameOverPanel));
    EXPECT_EQ(world.runtime->clock().timeScale(), 1.f) << "the level runs on behind the offer";

    hub().ContinueNoButton();
    EXPECT_FALSE(shown(hub().beforeGameOverPanel));
    world.frames(GameWorld::framesFor(1.5 + 1.0) - 1);
    EXPECT_FALSE(shown(hub().gameoverPanel));
    world.frames(1);
    EXPECT_TRUE(shown(hub().gameoverPanel));
    EXPECT_EQ(world.runtime->clock().timeScale(), 0.f);
    world.frames(200);
    EXPECT_FALSE(shown(hub().crashedImage)) << "no second sequence: the latch holds";
}

TEST_F(GeneralTest, TheContinueRefillByEachOfItsPaths) {
    // Without a video.
    reachTheContinueOffer();
    hub().ContinueYesButton();
    expectRefilled();

    // The second network's reward, taken up in the next frame.
    reachTheContinueOffer();
    AdsManager::Instance(*world.runtime)->rewardedAdComplete = true;
    world.frames(1);
    expectRefilled();
    EXPECT_FALSE(AdsManager::Instance(*world.runtime)->rewardedAdComplete);

    // The first network's video, watched to its end: its result comes on the
    // frame loop. The offer's own video (still playing, or played to its end and
    // waiting to be closed) is put away first, so the placement is free.
    reachTheContinueOffer();
    Overlays& overlays = world.services().overlays();
    if (!overlays.press(OverlayKind::PlacementVideo, "skip")) overlays.press(OverlayKind::PlacementVideo, "close");
    world.frames(2);
    ASSERT_TRUE(world.services().placementAds().isReady("rewardedVideo"));
    hub().ViewVideoAd();
    EXPECT_EQ(world.services().localPlacementAds().shown().back(), "rewardedVideo");
    world.play(LocalPlacementAds::kVideoSeconds);
    EXPECT_TRUE(shown(hub().beforeGameOverPanel)) << "no reward before the video is closed";
    ASSERT_TRUE(overlays.press(OverlayKind::PlacementVideo, "close"));
    world.frames(1);
    expectRefilled();

    // The second network's video, watched to its end: its reward comes on the
    // network's own thread, which the test waits for, and the hub takes it up in
    // its next frame.
    reachTheContinueOffer();
    ASSERT_FALSE(world.services().placementAds().isReady("rewardedVideo")) << "the offer's own video plays";
    hub().ViewVideoAd();
    const Overlay* video = overlays.topmost(OverlayKind::RewardedVideo);
    ASSERT_NE(video, nullptr);
    const int videoId = video->id;
    world.framesUntil([&] {
        const Overlay* o = overlays.find(videoId);
        return !o || o->button("close");
    }, GameWorld::framesFor(2.0 * LocalAdUnitNetwork::kVideoSeconds));
    ASSERT_TRUE(overlays.find(videoId) && overlays.find(videoId)->button("close")) << "played to its end";
    world.services().localUnitAds().waitForEvents();
    world.frames(1);
    expectRefilled();

    // One more hit empties the meter again.
    CarController::healthValue(*world.runtime) -= CarController::kHit;
    hub().starsFG->setFillAmount(CarController::healthValue(*world.runtime));
    world.frames(1);
    EXPECT_TRUE(shown(hub().crashedImage));
}

TEST_F(GeneralTest, AVideoSkippedOrMissingLeavesTheOffer) {
    reachTheContinueOffer();
    const std::size_t videos = world.services().localPlacementAds().shown().size();
    world.services().setNoNetwork(true);
    hub().ViewVideoAd();  // offline: nothing at all
    world.frames(2);
    EXPECT_TRUE(shown(hub().beforeGameOverPanel));
    EXPECT_EQ(world.services().localPlacementAds().shown().size(), videos);
}

TEST_F(GeneralTest, NextLevelCountsUpUntilLevelTenIsUnlockedThenDrawsOneToNine) {
    world.store().setInt("LevelNumber", 4);
    world.duringFrame([&] { hub().NextLevelButton(); });
    EXPECT_EQ(world.store().getInt("LevelNumber"), 5);
    EXPECT_EQ(LevelsManager::levelToLoad(*world.runtime), 1);
    EXPECT_EQ(world.runtime->loadedSceneIndex(), 2) << "through the loading screen";

    world.loadLevel(9);
    world.frames(1);
    world.store().setInt("LEVEL10", 1);
    std::set<int> drawn;
    world.duringFrame([&] {
        for (int i = 0; i < 300; ++i) {
            world.store().setInt("LevelNumber", 9);
            hub().NextLevelButton();
            drawn.insert(world.store().getInt("LevelNumber"));
        }
    });
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
}

TEST_F(GeneralTest, PauseResumeReverseCameraAndControlModeButtons) {
    hub().PauseGameButton();
    EXPECT_EQ(world.runtime->clock().timeScale(), 0.f);
    EXPECT_TRUE(shown(hub().pausePanel));
    EXPECT_FALSE(shown(hub().mainControls));
    hub().ResumeGameButton();
    EXPECT_EQ(world.runtime->clock().timeScale(), 1.f);
    EXPECT_FALSE(shown(hub().pausePanel));

    auto* camera = hub().activeCameraController->get<CameraController>();
    CarController::reverse(*world.runtime) = false;
    hub().ReverseButton();
    EXPECT_NEAR(std::fabs(camera->target->localEulerDegrees().y), 180.f, 1e-3f);
    hub().ReverseButton();
    EXPECT_NEAR(camera->target->localEulerDegrees().y, 0.f, 1e-3f);

    const bool top = CameraController::TopCamera(*world.runtime);
    hub().ChangeCamera();
    EXPECT_EQ(CameraController::TopCamera(*world.runtime), !top);

    hub().ControllerChangeTilt();
    world.frames(1);
    EXPECT_EQ(world.store().getInt("Controller"), 2);
    EXPECT_EQ(world.controller(0).thisController, CarController::ControllerType::tilt);
    EXPECT_FALSE(shown(hub().leftButton));
    EXPECT_TRUE(shown(hub().buttonControlsButton));
    EXPECT_EQ(hub().brakeButtonPosition->localPosition(), hub().leftButtonPosition->localPosition());
    world.store().setInt("Controller", 7);  // not a mode: nothing changes
    world.frames(1);
    EXPECT_EQ(world.controller(0).thisController, CarController::ControllerType::tilt);
    hub().ControllerChangeButtons();
    EXPECT_TRUE(shown(hub().leftButton));
    EXPECT_EQ(hub().brakeButtonPosition->localPosition(), Vec3(0.f));
}

TEST_F(GeneralTest, AWonLevelCannotTurnIntoAGameOver) {
    world.parking(0).CompleteLevel();
    EXPECT_TRUE(shown(hub().successImage));
    // Emptied after the win and before a frame has run, so both endings compete. The 200 frames, 4
    // s, outlast the 3 s of either sequence, so a late banner or offer would be seen.
    emptyTheMeter();
    world.frames(200);
    EXPECT_FALSE(shown(hub().crashedImage));
    EXPECT_FALSE(shown(hub().beforeGameOverPanel));
    EXPECT_TRUE(shown(hub().completePanel));
}

TEST_F(GeneralTest, FirstStartStoresButtonControlsAndTheTutorialIsClosedForGood) {
    GameWorld fresh;
    fresh.store().setInt("LevelNumber", 1);
    // The scene is loaded directly, with only LevelNumber put in the store by the test, so that
    // Controller and Tutorial are left for the game to fill in.
    fresh.runtime->loadScene(1);
    fresh.frames(1);
    EXPECT_EQ(fresh.store().getInt("Controller"), 1);
    EXPECT_TRUE(GameWorld::shown(fresh.hub().tutorialPanel));
    EXPECT_FALSE(GameWorld::shown(fresh.hub().mainControls));
    fresh.hub().CloseTutorial();
    EXPECT_EQ(fresh.store().getInt("Tutorial"), 1);
    EXPECT_TRUE(GameWorld::shown(fresh.hub().mainControls));
}

// The tutorial names the keys on a desktop and the pedals on a phone or in its browser.
TEST(GeneralTutorial, TheTutorialNamesTheControlsOfItsHost) {
    for (const bool keyboard : {true, false}) {
        GameWorld fresh;
        fresh.runtime->app().setKeyboardHost(keyboard);
        fresh.store().setInt("LevelNumber", 1);
        fresh.runtime->loadScene(1);
        fresh.frames(1);
        std::string words;
        for (const char* line : {"TutorialText1", "TutorialText2", "TutorialText3"})
            words += fresh.runtime->findByName(line)->get<Text>()->text + " ";
        EXPECT_EQ(words.find("arrow") != std::string::npos, keyboard) << words;
        EXPECT_EQ(words.find("pedal") != std::string::npos, !keyboard) << words;
    }
}

TEST(GeneralWithoutALevel, AStoredLevelOutsideOneToTenLeavesAWorkingHud) {
    for (int stored : {0, 11, -3}) {
        GameWorld world;
        world.store().setInt("LevelNumber", stored);
        world.store().setInt("Tutorial", 1);
        world.runtime->loadScene(1);
        world.frames(100);
        EXPECT_EQ(GameplayScript::Counter(*world.runtime), stored > 2 ? 4 : 3);
        EXPECT_EQ(world.hub().activeCarController.get(), nullptr);
        world.duringFrame([&] { world.hub().PauseGameButton(); });
        EXPECT_TRUE(GameWorld::shown(world.hub().pausePanel));
        world.duringFrame([&] { world.hub().MainMenuButton(); });
        EXPECT_EQ(LevelsManager::levelToLoad(*world.runtime), 0);
        EXPECT_EQ(world.runtime->loadedSceneIndex(), 2);
    }
}

}  // namespace

namespace {

TEST(GeneralVideo, TheWatchVideoButtonAsksForThePlacementItShows) {
    ServiceSettings slow = GameWorld::quickServices();
    slow.delayScale = 1.f;  // placements take their real 1.5 s to load again
    GameWorld world(slow);
    world.loadLevel(1);
    world.frames(120);
    PlacementAdNetwork& first = world.services().placementAds();
    ASSERT_TRUE(first.isReady() && first.isReady("rewardedVideo"));
    // The default placement was just shown and is loading again; "rewardedVideo" is ready.
    first.show("video", {});
    world.services().overlays().press(OverlayKind::PlacementVideo, "skip");
    // Two frames, 0.04 s, are far less than the 1.5 s reload, so the default placement is still
    // loading when the button is pressed.
    world.frames(2);
    ASSERT_FALSE(first.isReady());
    ASSERT_TRUE(first.isReady("rewardedVideo"));
    // isReady() without a name asks about the default placement. A hub that asked that before
    // showing the rewarded video would do nothing here, and the last video shown would still be
    // "video".
    world.duringFrame([&] { world.hub().ViewVideoAd(); });
    EXPECT_EQ(world.services().localPlacementAds().shown().back(), "rewardedVideo");
}

}  // namespace

namespace {

// The end sequences are the hub's routines: a hub destroyed or switched off in
// the middle of one ends it there. Nothing of the sequence runs afterwards — no
// panel, no stopped clock — and no later step reads the hub (a freed hub would
// be a use after free, which the sanitizer build reports).
TEST(GeneralSequences, AHubGoneDuringAWaitEndsItsSequence) {
    enum Sequence { LevelComplete, BeforeGameOver, GivingUp };
    enum Gone { Destroyed, SwitchedOff };
    struct Row {
        Sequence sequence;
        int framesIn;  // frames after the start: which wait the sequence is in
        Gone gone;
    } rows[] = {
        // level complete: 0.5 s game, 1.5 s real, 1 s game, then the panel and a stopped clock
        {LevelComplete, 1, Destroyed},
        {LevelComplete, 40, Destroyed},
        {LevelComplete, 110, Destroyed},
        {LevelComplete, 110, SwitchedOff},
        // the crash banner: 0.5 s game, 2 s real, 0.5 s game, then the continue offer
        {BeforeGameOver, 1, Destroyed},
        {BeforeGameOver, 80, Destroyed},
        {BeforeGameOver, 140, Destroyed},
        {BeforeGameOver, 140, SwitchedOff},
        // giving up at the offer: 1.5 s real, 1 s game, then the game-over panel and a stopped clock
        {GivingUp, 10, Destroyed},
        {GivingUp, 100, Destroyed},
        {GivingUp, 100, SwitchedOff},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << "sequence " << r.sequence << ", " << r.framesIn << " frames in, "
                                        << (r.gone == Destroyed ? "destroyed" : "switched off"));
        GameWorld world;
        world.loadLevel(1);
        world.frames(2);
        General& hub = world.hub();
        // The panels are on the HUD's canvas, not under the hub, so they stay to be looked at.
        const Ref<SceneObject> complete = hub.completePanel, offer = hub.beforeGameOverPanel,
                               gameOver = hub.gameoverPanel;
        const std::size_t before = world.runtime->routines().activeCount();

        if (r.sequence == GivingUp) {
            General::beforeGameOver(*world.runtime) = true;
            world.framesUntil([&] { return GameWorld::shown(offer); }, 300);
            ASSERT_TRUE(GameWorld::shown(offer));
            hub.ContinueNoButton();
        } else if (r.sequence == BeforeGameOver) {
            General::beforeGameOver(*world.runtime) = true;
            world.frames(1);
        } else {
            hub.finishLevel();
        }
        ASSERT_GT(world.runtime->routines().activeCount(), before) << "the sequence waits";
        world.frames(r.framesIn);

        if (r.gone == Destroyed) {
            world.runtime->destroy(hub.object());
        } else {
            hub.object().setActive(false);
        }
        world.frames(1);
        EXPECT_EQ(world.runtime->routines().activeCount(), before) << "the sequence ended with the hub";
        world.frames(400);
        EXPECT_EQ(world.runtime->clock().timeScale(), 1.f);
        EXPECT_FALSE(GameWorld::shown(complete));
        EXPECT_FALSE(GameWorld::shown(gameOver));
        if (r.sequence == BeforeGameOver) {
            EXPECT_FALSE(GameWorld::shown(offer));
        }
    }
}

}  // namespace
