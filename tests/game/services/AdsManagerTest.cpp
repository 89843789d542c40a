// The ads component against the local house-ad networks.
#include <atomic>
#include <deque>
#include <thread>

#include "ServicesFixture.hpp"
#include "game/menus/LoadingScript.hpp"

using namespace quendrel;
using quendrel::testing::ServicesTest;

namespace {

// Plays the ads component through the fixture's simulated time: a test sets testAds or settings
// first, then calls launch(), then runs on until the ads it needs have loaded. The checks read the
// networks' load records, the overlays on screen and the log.
class AdsManagerTest : public ServicesTest {
protected:
    // Settings must be changed before this call, as the tests do. The 0.1 s is enough for the
    // interstitial and rewarded requests to go out but not for them to load, so tests that need a
    // ready ad run another 1 to 1.5 s.
    void launch() {
        start(false, true, false);
        run(0.1);
    }
    // Counts only the records the network still keeps. It drops old ones beyond kKeptLoads, so a
    // long run has to use loadCount() for its total.
    std::size_t loadsOf(const std::string& kind) const {
        std::size_t n = 0;
        for (const auto& l : services->localUnitAds().loads()) n += l.kind == kind;
        return n;
    }
    // Searches from the newest record back. The result refers into the network's own list, so use
    // it before further loads or the end of the game can drop that record.
    const LocalAdUnitNetwork::LoadRecord& lastLoad(const std::string& kind) const {
        const auto& loads = services->localUnitAds().loads();
        for (auto it = loads.rbegin(); it != loads.rend(); ++it)
            if (it->kind == kind) return *it;
        // With no record there is nothing to refer to; the exception fails the test in place of
        // returning a dangling reference.
        throw std::runtime_error("no load of " + kind);
    }
    // Shows the loaded rewarded video and plays it to its end.
    void watchRewardedVideo(bool toTheEnd) {
        // A video must already be loaded, so callers run 1.5 s first. With true, 5.2 s takes it
        // past its end and it is closed; with false it is skipped after one second, before the
        // reward is earned. The last 0.1 s lets the events arrive.
        ads().ShowRewardedVideo();
        run(toTheEnd ? 5.2 : 1.0);
        overlays().press(OverlayKind::RewardedVideo, toTheEnd ? "close" : "skip");
        run(0.1);
    }
};

TEST_F(AdsManagerTest, TestAdsChoosesTheUnitsAndTheFirstNetworkMode) {
    for (bool test : {false, true}) {
        SCOPED_TRACE(test ? "test ads" : "production ads");
        testAds = test;
        launch();
        // Launching requests an interstitial and a rewarded video but no banner, so without this
        // call lastLoad("banner") would throw.
        ads().ShowBannerTop();
        EXPECT_EQ(lastLoad("interstitial").unitId, test ? AdUnitNetwork::kTestInterstitialUnit : "prod/interstitial");
        EXPECT_EQ(lastLoad("rewarded").unitId, test ? AdUnitNetwork::kTestRewardedUnit : "prod/rewarded");
        EXPECT_EQ(lastLoad("banner").unitId, test ? AdUnitNetwork::kTestBannerUnit : "prod/banner");
        EXPECT_EQ(services->localPlacementAds().testMode(), test);
        EXPECT_EQ(services->localPlacementAds().gameId(), "game-1");
        EXPECT_EQ(unitAds().appId(), "app-2");
        EXPECT_TRUE(unitAds().pausesOnBackground());
        // Ends this game so that the next pass launches a new one with the other testAds value.
        rt.reset();
    }
}

// A copy of the ads component (a copied template object) takes every setting
// the scene gave the one it copies, and none of its ad objects or its reward.
TEST_F(AdsManagerTest, ACopyTakesTheScenesSettingsAndNoAdObjects) {
    launch();
    AdsManager& first = ads();
    ads().ShowBannerTop();
    ASSERT_TRUE(first.interstitialAd && first.rewardBasedVideo && first.bannerViewTop);
    // Set on the source on purpose: the copy's flag being false then shows that the reward was
    // left behind, not merely that it was never set.
    first.rewardedAdComplete = true;
    const AdsManager copy(first);
    // The casts compare just the settings part of the two components, which must match, while the
    // ad objects and the flag checked below must differ.
    EXPECT_TRUE(static_cast<const AdsSceneSettings&>(copy) == static_cast<const AdsSceneSettings&>(first));
    EXPECT_EQ(copy.secondNetworkAppId, "app-2");
    EXPECT_FALSE(copy.bannerViewTop || copy.bannerViewBottom || copy.bannerViewAdaptive || copy.interstitialAd ||
                 copy.rewardBasedVideo);
    EXPECT_FALSE(copy.rewardedAdComplete);
}

TEST_F(AdsManagerTest, EveryLoadCarriesTheGameAdRequest) {
    launch();
    const AdRequest& r = lastLoad("interstitial").request;
    EXPECT_EQ(r.testDevices, (std::vector<std::string>{"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"}));
    EXPECT_EQ(r.keywords, (std::vector<std::string>{"game"}));
    EXPECT_EQ(r.gender, Gender::Male);
    EXPECT_EQ(r.birthday, std::chrono::year{1985} / std::chrono::January / 1);
    EXPECT_EQ(r.tagForChildDirectedTreatment, false);
    EXPECT_EQ(r.extras, (std::map<std::string, std::string>{{"color_bg", "9B30FF"}}));
    EXPECT_FALSE(ads().rewardedAdComplete);
}

TEST_F(AdsManagerTest, ShowInterstitialWithNothingLoadedRequestsANewOne) {
    settings.adFill = AdFill::Never;
    launch();
    auto before = ads().interstitialAd;
    ads().ShowInterstitial();
    run(0.1);
    EXPECT_EQ(overlays().count(OverlayKind::Interstitial), 0u);
    EXPECT_NE(ads().interstitialAd, before);
    // One load comes from the launch and the other from the show call that found nothing ready.
    EXPECT_EQ(loadsOf("interstitial"), 2u);
}

TEST_F(AdsManagerTest, ShowInterstitialShowsTheLoadedCardAndStartsTheNextLoad) {
    launch();
    run(1.0);
    ASSERT_TRUE(ads().interstitialAd->isLoaded());
    ads().ShowInterstitial();
    run(0.1);
    EXPECT_EQ(overlays().count(OverlayKind::Interstitial), 1u);
    // The member already holds the next ad, requested by the show call, and 0.1 s is too short for
    // it to load. The two loads are the launch's and this one.
    EXPECT_FALSE(ads().interstitialAd->isLoaded());
    EXPECT_EQ(loadsOf("interstitial"), 2u);
    // The close button waits for the countdown, which runs on real time even with the game paused.
    rt->clock().setTimeScale(0.f);
    EXPECT_FALSE(overlays().press(OverlayKind::Interstitial, "close"));
    run(5.1);
    EXPECT_TRUE(overlays().press(OverlayKind::Interstitial, "close"));
    EXPECT_EQ(overlays().count(OverlayKind::Interstitial), 0u);
}

TEST_F(AdsManagerTest, InterstitialClosedOrFailedCutsOnlyTheLoadingScreen) {
    struct Case {
        const char* name;
        AdFill fill;  // Never: the load fails; Always: the card is shown and closed
        int scene;
        float timer;
    };
    // The timer is put at 4 before each show. A failed or closed interstitial cuts it to 1 in
    // scene 2, and leaves it at 4 in scenes 0 and 1.
    const Case cases[] = {
        {"failed on the loading screen", AdFill::Never, 2, 1.f},
        {"closed on the loading screen", AdFill::Always, 2, 1.f},
        {"failed in the menu", AdFill::Never, 0, 4.f},
        {"closed in the gameplay scene", AdFill::Always, 1, 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.adFill = c.fill;
        launch();
        run(1.0);  // the first interstitial has loaded or failed
        if (c.scene != 0) rt->loadScene(c.scene);
        run(0.1);
        // Set after the scene change and after the first load has settled, so only the events that
        // follow can alter it. The exact comparison below also relies on nothing counting the
        // timer down during these runs.
        LoadingScript::Timer(*rt) = 4.f;
        // With Never there is no card to show, so this call requests a new interstitial, and the
        // failure of that request is the event being tested.
        ads().ShowInterstitial();
        if (c.fill == AdFill::Always) {
            run(5.1);
            ASSERT_TRUE(overlays().press(OverlayKind::Interstitial, "close"));
        }
        run(1.0);  // the new request fails with Never
        EXPECT_FLOAT_EQ(LoadingScript::Timer(*rt).load(), c.timer);
        rt.reset();
    }
}

TEST_F(AdsManagerTest, OnlyTheRewardEventSetsTheFlag) {
    launch();
    run(1.5);
    watchRewardedVideo(false);
    EXPECT_FALSE(ads().rewardedAdComplete);
    EXPECT_TRUE(Log::contains("HandleRewardBasedVideoClosed event received"));

    run(1.5);  // the next video has loaded
    watchRewardedVideo(true);
    EXPECT_TRUE(ads().rewardedAdComplete);
    EXPECT_EQ(Log::count("HandleRewardBasedVideoRewarded event received for 1 continue"), 1u);

    // A second reward before the HUD consumes the flag still leaves one flag.
    run(1.5);
    watchRewardedVideo(true);
    EXPECT_TRUE(ads().rewardedAdComplete);
    // Two rewards were merged into one flag, so a single clear must be enough; the half second
    // after it would reveal a late second store.
    ads().rewardedAdComplete = false;  // the HUD's refill
    run(0.5);
    EXPECT_FALSE(ads().rewardedAdComplete);
}

TEST_F(AdsManagerTest, BannerSlotsReplaceOnlyTheirOwnBanner) {
    launch();
    ads().ShowBannerTop();
    ads().ShowAdaptiveBannerBottom();
    ads().ShowBannerBottom();
    run(1.0);
    auto top = ads().bannerViewTop;
    auto adaptive = ads().bannerViewAdaptive;
    auto bottom = ads().bannerViewBottom;
    EXPECT_EQ(overlays().count(OverlayKind::Banner), 3u);

    // The bottom-left banner shares the bottom slot, so it replaces that banner and leaves the top
    // and adaptive ones alone. The count falls from 3 to 2 at once and returns to 3 when the new
    // banner has loaded.
    ads().ShowBannerBottomLeft();
    EXPECT_NE(ads().bannerViewBottom, bottom);
    EXPECT_EQ(ads().bannerViewBottom->position(), AdPosition::BottomLeft);
    EXPECT_EQ(ads().bannerViewTop, top);
    EXPECT_EQ(ads().bannerViewAdaptive, adaptive);
    EXPECT_EQ(overlays().count(OverlayKind::Banner), 2u);  // the old bottom strip is gone
    run(1.0);
    EXPECT_EQ(overlays().count(OverlayKind::Banner), 3u);

    ads().HideBannerTop();
    EXPECT_EQ(overlays().count(OverlayKind::Banner), 2u);
    EXPECT_EQ(ads().bannerViewTop, top);  // hidden, kept
    EXPECT_TRUE(ads().bannerViewAdaptive->size().fullWidth);
    EXPECT_EQ(ads().bannerViewTop->size(), AdSize::standardBanner());
}

TEST_F(AdsManagerTest, EndOfLevelAdsPreferTheFirstNetwork) {
    launch();
    // By now the second network has had time to load its ads too, so the placement shown reflects
    // a preference and not a lack of choice.
    run(2.0);  // the first network's placements are ready
    ads().GameOver();
    run(0.1);
    EXPECT_EQ(services->localPlacementAds().shown(), (std::deque<std::string>{"rewardedVideo"}));
    // Nothing is given for it, so the video must not promise anything.
    const Overlay* video = overlays().topmost(OverlayKind::PlacementVideo);
    ASSERT_NE(video, nullptr);
    // Leaving out the first letter makes the search match both "Reward" and "reward".
    for (const std::string& line : video->lines) EXPECT_EQ(line.find("eward"), std::string::npos) << line;
    run(5.1);
    overlays().press(OverlayKind::PlacementVideo, "close");
    run(0.1);
    EXPECT_FALSE(ads().rewardedAdComplete);  // that path gives no refill

    run(2.0);
    ads().GameComplete();
    run(0.1);
    EXPECT_EQ(services->localPlacementAds().shown().back(), "video");
}

TEST_F(AdsManagerTest, ManyPassesThroughTheLoadingScreenKeepTheAdRecordsBounded) {
    launch();
    // Scene 2 gets a real LoadingScript here, since it is that component's first frame that shows
    // the interstitial and so causes a load.
    rt->scenes().add(2, "loading", [](SceneBuild& b) { b.runtime().createObject("Loading").add<LoadingScript>(); });
    // Three times the kept number makes sure that old records are dropped. Each pass adds one
    // load, so loadCount() grows by the number of passes while the list stays at kKeptLoads.
    const std::size_t passes = LocalAdUnitNetwork::kKeptLoads * 3;
    const std::size_t before = unitAds().loadCount();
    for (std::size_t pass = 0; pass < passes; ++pass) {
        rt->loadScene(2);
        run(kFrame);  // the screen's first frame asks for the interstitial and the next one
        rt->loadScene(1);
        run(kFrame);
    }
    EXPECT_EQ(unitAds().loadCount(), before + passes);
    EXPECT_EQ(unitAds().loads().size(), LocalAdUnitNetwork::kKeptLoads);
}

TEST_F(AdsManagerTest, PauseWithNothingReadyShowsNothingAndRequestsAnInterstitial) {
    settings.adFill = AdFill::Never;
    launch();
    run(2.0);
    // Counted after the launch's own requests have failed, so the one extra load below can only
    // come from the pause.
    const std::size_t loads = loadsOf("interstitial");
    ads().GamePause();
    run(0.1);
    EXPECT_TRUE(services->localPlacementAds().shown().empty());
    EXPECT_EQ(overlays().count(OverlayKind::Interstitial), 0u);
    EXPECT_EQ(loadsOf("interstitial"), loads + 1);
}

TEST_F(AdsManagerTest, EventsFromTheNetworkLogTheirExactTexts) {
    launch();
    run(1.5);  // interstitial and rewarded video loaded
    ads().ShowBannerBottom();
    run(1.0);
    ASSERT_TRUE(overlays().press(OverlayKind::Banner, "visit"));
    ads().ShowInterstitial();
    run(0.1);
    ASSERT_TRUE(overlays().press(OverlayKind::Interstitial, "visit"));
    ads().ShowRewardedVideo();
    run(0.1);
    ASSERT_TRUE(overlays().press(OverlayKind::RewardedVideo, "visit"));
    run(5.1);
    ASSERT_TRUE(overlays().press(OverlayKind::RewardedVideo, "close"));
    run(0.1);
    for (const char* text : {
             "HandleAdLoaded event received",
             "HandleAdOpened event received",
             "HandleAdClosed event received",
             "HandleAdLeftApplication event received",
             "HandleInterstitialLoaded event received",
             "HandleInterstitialOpened event received",
             "HandleInterstitialLeftApplication event received",
             "HandleRewardBasedVideoLoaded event received",
             "HandleRewardBasedVideoOpened event received",
             "HandleRewardBasedVideoStarted event received",
             "HandleRewardBasedVideoClosed event received",
             "HandleRewardBasedVideoRewarded event received for 1 continue",
             "HandleRewardBasedVideoLeftApplication event received",
         })
        EXPECT_TRUE(Log::contains(text)) << text;
    rt.reset();

    // The first game logged interstitial events, which would make the final check fail. Its
    // runtime is gone before the history is cleared, so the search covers the second game alone.
    Log::clearHistory();
    settings.adFill = AdFill::Never;
    launch();
    ads().ShowBannerTop();
    run(1.5);
    EXPECT_TRUE(Log::contains("HandleFailedToReceiveAd event received with message: No fill"));
    EXPECT_TRUE(Log::contains("HandleRewardBasedVideoFailedToLoad event received with message: No fill"));
    EXPECT_FALSE(Log::anyContaining("HandleInterstitial"));  // failure and close are not logged
}

TEST_F(AdsManagerTest, RewardTextShowsTheAmountInItsShortestForm) {
    launch();
    const std::pair<double, const char*> cases[] = {
        {1.0, "HandleRewardBasedVideoRewarded event received for 1 coins"},
        {2.5, "HandleRewardBasedVideoRewarded event received for 2.5 coins"},
        {0.1, "HandleRewardBasedVideoRewarded event received for 0.1 coins"},
    };
    for (const auto& [amount, text] : cases) {
        // Calls the handler directly, so no video is needed and the amount can be chosen freely. A
        // fixed number of decimals would print 2.5 as 2.500000 and miss the expected text.
        ads().HandleRewardBasedVideoRewarded(nullptr, Reward{"coins", amount});
        EXPECT_TRUE(Log::contains(text)) << text;
    }
}

TEST_F(AdsManagerTest, WithoutNetworkEveryLoadFailsAndTheGameGoesOn) {
    settings.noNetwork = true;
    launch();
    run(1.0);
    EXPECT_TRUE(Log::contains("HandleRewardBasedVideoFailedToLoad event received with message: Network Error"));
    ads().ShowRewardedVideo();
    ads().GameComplete();
    run(0.1);
    // Counts overlays of every kind, so neither the rewarded video nor the end-of-level call may
    // leave even an empty card on screen.
    EXPECT_EQ(overlays().all().size(), 0u);
}

TEST_F(AdsManagerTest, SecondCopyDestroysItselfAndStartsNothing) {
    launch();
    run(1.5);
    AdsManager* first = &ads();
    const std::size_t loads = unitAds().loads().size();
    // Loading the menu scene again brings in a second ads component while the first lives on. The
    // second must go without requesting ads or subscribing to events.
    rt->loadScene(0);
    run(0.5);
    EXPECT_EQ(&ads(), first);
    EXPECT_EQ(rt->findComponents<AdsManager>().size(), 1u);
    EXPECT_EQ(unitAds().loads().size(), loads);
    // A second handler would make one watched video deliver its reward twice.
    EXPECT_EQ(ads().rewardBasedVideo->onAdRewarded.handlerCount(), 1u);
}

// The network's thread stores the flag and the timer while the frame loop reads
// and clears them; run under ThreadSanitizer this shows there is no data race.
TEST_F(AdsManagerTest, WorkerThreadStoresRaceFreeWithTheFrameLoop) {
    launch();
    // A closed interstitial changes the timer only in scene 2, so in another scene the worker
    // would never write to it.
    rt->loadScene(2);
    run(0.1);
    AdsManager& manager = ads();
    std::atomic<bool> stop{false};
    std::atomic<int> rewards{0};
    std::thread network([&] {
        while (!stop) {
            manager.HandleRewardBasedVideoRewarded(nullptr, Reward{"coins", 1.0});
            manager.HandleInterstitialClosed(nullptr, {});
            ++rewards;
        }
    });
    int consumed = 0;
    // Runs at least 400 frames and goes on until the worker has made 50 rounds, so a thread that
    // starts late still overlaps with the frame loop.
    for (int frame = 0; frame < 400 || rewards < 50; ++frame) {
        rt->runFrame(0.01);
        // One atomic subtraction, so a value stored by the worker in the middle of it cannot be
        // overwritten by an older one.
        LoadingScript::Timer(*rt).fetch_sub(0.01f);
        // Reads and clears in one step. A separate read and store could wipe out a reward that
        // arrived between them.
        if (manager.rewardedAdComplete.exchange(false)) ++consumed;
    }
    // The worker uses these locals by reference, so it must be joined before the test returns. An
    // ASSERT between its start and the join could return early and destroy a running std::thread,
    // which ends the program.
    stop = true;
    network.join();
    EXPECT_GT(consumed, 0);
    // And real deliveries: a rewarded video watched while the frame loop runs.
    run(1.5);
    watchRewardedVideo(true);
    EXPECT_TRUE(manager.rewardedAdComplete);
}

}  // namespace
