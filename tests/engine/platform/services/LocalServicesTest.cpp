// The local online services on their own: settings, overlays, games services,
// ad networks, analytics sessions and the Android bridge.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <fstream>
#include <string>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "support/TempDir.hpp"

using namespace quendrel;

namespace {

// The local services run here inside a real Runtime without a window of their own to click: a test
// calls a service, lets frames pass with run, presses overlay buttons by name and then checks the
// callbacks. Calling start again builds a new runtime on the same data folder, which is how the
// tests play a second launch and see what was saved. Service references have to be fetched again
// after each start. Overlays, settings and session tracking are also tested alone, without a
// runtime.
class LocalServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Log::clearHistory();
    }
    // Installs the services on a fresh runtime. Reachability is overridden so that the results do
    // not depend on the network of the machine running the tests; a missing network is simulated
    // through the settings instead.
    LocalPlatformServices& start(ServiceSettings settings = {}) {
        rt.reset();  // one runtime at a time
        rt = std::make_unique<Runtime>(RuntimeOptions{dir.path(), false});
        rt->app().setReachabilityOverride(Reachability::ViaLocalArea);
        return *(services = &LocalPlatformServices::install(*rt, settings));
    }
    // Advances in frames of 0.1 s. Ten additions of 0.1 give slightly less than 1.0, so without
    // the small margin run(1.0) would play an eleventh frame. Waiting for the deliveries at the
    // end lets callbacks on the event thread finish before the test reads what they wrote.
    void run(double seconds) {
        for (double t = 0; t < seconds - 1e-9; t += 0.1) rt->runFrame(0.1);
        services->waitForDeliveries();
    }
    // Declared before the runtime so that it is destroyed after it; the folder outlives the
    // services that use it.
    TempDir dir;
    std::unique_ptr<Runtime> rt;
    // Null until start is called, and set anew by each start.
    LocalPlatformServices* services = nullptr;
};

TEST(ServiceSettingsTest, EnvironmentValuesAreReadAndBadOnesKeepTheDefault) {
    Log::setEcho(false);
    // One environment with the settings expected from it; warns says whether a rejected value must
    // be mentioned in the log.
    struct Case {
        std::map<std::string, std::string> env;
        AdFill fill;
        bool noNetwork, signInFails, dependenciesFail;
        bool warns;
    };
    // The switches are turned on by "1", "yes" and "true" alike. In the last case "sometimes" and
    // "maybe" are not understood, so both settings keep their defaults and the log names the
    // variable.
    const Case cases[] = {
        {{}, AdFill::Always, false, false, false, false},
        {{{"QUENDREL_AD_FILL", "never"}, {"QUENDREL_NO_NETWORK", "1"}}, AdFill::Never, true, false, false, false},
        {{{"QUENDREL_AD_FILL", "random"}, {"QUENDREL_SIGN_IN_FAILS", "yes"}},
         AdFill::Random,
         false,
         true,
         false,
         false},
        {{{"QUENDREL_ANALYTICS_DEPENDENCIES_FAIL", "true"}}, AdFill::Always, false, false, true, false},
        {{{"QUENDREL_AD_FILL", "sometimes"}, {"QUENDREL_NO_NETWORK", "maybe"}},
         AdFill::Always,
         false,
         false,
         false,
         true},
    };
    for (const Case& c : cases) {
        // Clearing the log for each case ties the warning checked below to this case's values.
        Log::clearHistory();
        const ServiceSettings s = ServiceSettings::fromEnvironment([&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        });
        EXPECT_EQ(s.adFill, c.fill);
        EXPECT_EQ(s.noNetwork, c.noNetwork);
        EXPECT_EQ(s.signInFails, c.signInFails);
        EXPECT_EQ(s.dependencyCheckFails, c.dependenciesFail);
        EXPECT_EQ(Log::anyContaining("QUENDREL_"), c.warns);
    }
}

TEST(OverlaysTest, TapsReachTheTopmostButtonAndModalCardsSwallowTheRest) {
    Overlays overlays;
    std::vector<std::string> pressed;
    Overlay banner;
    banner.kind = OverlayKind::Banner;
    banner.buttons = {{"visit", "", {Anchor::Bottom, {0.f, 0.1f}, {0.9f, 0.2f}}}};
    overlays.open(banner, [&](const std::string& b) { pressed.push_back("banner " + b); });
    const glm::vec2 screen{1280.f, 720.f};
    // Taps are in pixels with y growing upwards, so 50 of 720 is near the bottom edge, where the
    // banner's button sits; 600 is far above it and hits nothing.
    EXPECT_TRUE(overlays.tap({640.f, 50.f}, screen));
    EXPECT_FALSE(overlays.tap({640.f, 600.f}, screen));

    Overlay card;
    card.kind = OverlayKind::Interstitial;
    card.modal = true;
    card.buttons = {{"close", "Close", {Anchor::TopRight, {-0.1f, -0.1f}, {0.2f, 0.2f}}, false}};
    const int id = overlays.open(card, [&](const std::string& b) { pressed.push_back("card " + b); });
    EXPECT_FALSE(overlays.tap({640.f, 50.f}, screen));    // the banner lies under the card
    EXPECT_FALSE(overlays.tap({1210.f, 650.f}, screen));  // close is still disabled
    // The same tap that was refused a moment ago now reaches the button, so the enabled flag alone
    // made the difference. The refused taps must not have added anything to the list of presses.
    overlays.find(id)->button("close")->enabled = true;
    EXPECT_TRUE(overlays.tap({1210.f, 650.f}, screen));
    EXPECT_EQ(pressed, (std::vector<std::string>{"banner visit", "card close"}));

    overlays.notice("Hello", 1.f);
    // After 0.95 s the one-second notice is still up; another 0.1 s makes 1.05 s and removes it.
    overlays.advance(0.95f);
    EXPECT_EQ(overlays.count(OverlayKind::Notice), 1u);
    overlays.advance(0.1f);
    EXPECT_EQ(overlays.count(OverlayKind::Notice), 0u);
}

TEST_F(LocalServicesTest, SilentSignInWorksOnlyForAPlayerWhoSignedInBefore) {
    start();
    LocalGamesServices& games = services->localGamesServices();
    games.configure({});
    games.activate();
    std::vector<bool> answers;
    // The true argument asks for a silent attempt. Nobody has signed in on this data folder yet,
    // so the answer is false.
    games.authenticate([&](bool ok) { answers.push_back(ok); }, true);
    run(1.0);
    EXPECT_EQ(answers, (std::vector<bool>{false}));
    games.authenticate([&](bool ok) { answers.push_back(ok); }, false);
    games.authenticate([&](bool ok) { answers.push_back(ok); }, false);  // joins the running attempt
    run(0.1);
    // Two calls are waiting but only one prompt may be open; one press then answers both
    // callbacks, which gives the two true values below.
    EXPECT_EQ(services->overlays().count(OverlayKind::SignInPrompt), 1u);
    services->overlays().press(OverlayKind::SignInPrompt, "sign_in");
    run(1.0);
    EXPECT_EQ(answers, (std::vector<bool>{false, true, true}));

    start();  // a new run on the same data folder
    LocalGamesServices& again = services->localGamesServices();
    again.configure({});
    again.activate();
    // The sign-in made before the restart was remembered in the data folder, so the silent attempt
    // succeeds and no prompt appears.
    again.authenticate([&](bool ok) { answers.push_back(ok); }, true);
    run(1.0);
    EXPECT_EQ(answers.back(), true);
    EXPECT_EQ(services->overlays().count(OverlayKind::SignInPrompt), 0u);
}

// Results are reported in one launch and read back in the next, to show that they were written to
// the data folder and not just held in memory.
TEST_F(LocalServicesTest, ScoresAndAchievementsPersistAndTheFirstCompletionShowsANotice) {
    auto signIn = [&] {
        // The services pointer is read at the moment of the call, so after the second start this
        // signs in on the new client.
        LocalGamesServices& g = services->localGamesServices();
        g.configure({});
        g.activate();
        g.authenticate({}, false);
        // The prompt needs a frame to appear before its button can be pressed.
        run(0.1);
        services->overlays().press(OverlayKind::SignInPrompt, "sign_in");
        run(1.0);
        return &g;
    };
    start();
    LocalGamesServices* games = signIn();
    std::vector<bool> answers;
    games->reportScore(1000, "coins", [&](bool ok) { answers.push_back(ok); });
    games->reportScore(2000, "coins", [&](bool ok) { answers.push_back(ok); });
    games->reportProgress("level_1", 100.0, [&](bool ok) { answers.push_back(ok); });
    run(1.0);
    EXPECT_EQ(answers, (std::vector<bool>{true, true, true}));
    EXPECT_EQ(services->overlays().topmost(OverlayKind::Notice)->lines[0], "Achievement unlocked: level_1");

    start();
    games = signIn();
    ASSERT_EQ(games->scores("coins").size(), 2u);
    // The scores are sorted with the best first: 2000 leads although 1000 was reported before it,
    // and both are kept.
    EXPECT_EQ(games->scores("coins")[0].score, 2000);
    EXPECT_FALSE(games->achievement("level_1")->completedOn.empty());
    games->reportProgress("level_1", 100.0, {});
    run(1.0);
    EXPECT_EQ(services->overlays().count(OverlayKind::Notice), 0u);  // completed before: no notice
    games->showLeaderboardScreen();
    const Overlay* screen = services->overlays().topmost(OverlayKind::LeaderboardScreen);
    ASSERT_TRUE(screen);
    // Eight characters cover the rank, two spaces and the score; the rest of the line is left
    // open.
    EXPECT_EQ(screen->lines[0].substr(0, 8), "1.  2000");
}

TEST_F(LocalServicesTest, DamagedGamesServicesFileIsSetAsideAndTheClientStartsEmpty) {
    // The temporary stream closes at the end of this statement, so the broken text is on disk
    // before the services start.
    std::ofstream(dir.path() / LocalGamesServices::kFileName) << "{ not json";
    start();
    EXPECT_TRUE(services->localGamesServices().scores("coins").empty());
    EXPECT_TRUE(Log::anyContaining("could not be read"));
    // The damaged file no longer has its usual name, so it will not be read again at the next
    // launch.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / LocalGamesServices::kFileName));
}

TEST_F(LocalServicesTest, UnitAdLoadsEndByFillAndNetworkOnTheEventThread) {
    struct Case {
        AdFill fill;
        bool noNetwork;
        const char* failure;  // nullptr: loaded
    };
    // No network gives its own error even though the fill is set to Always, so the two causes of
    // failure can be told apart by the message.
    for (const Case c : {Case{AdFill::Always, false, nullptr}, Case{AdFill::Never, false, "No fill"},
                         Case{AdFill::Always, true, "Network Error"}}) {
        ServiceSettings s;
        s.adFill = c.fill;
        s.noNetwork = c.noNetwork;
        start(s);
        LocalAdUnitNetwork& net = services->localUnitAds();
        net.initialize("app");
        auto ad = net.createInterstitial("unit");
        // These are written on the event thread and read by the test, hence atomic. The plain
        // message string is read only after run has waited for the deliveries.
        std::atomic<bool> loaded{false}, onWorker{false};
        std::string message;
        ad->onAdLoaded.connect(nullptr, [&](const void*, const AdEventArgs&) {
            loaded = true;
            onWorker = net.onEventThread();
        });
        ad->onAdFailedToLoad.connect(nullptr, [&](const void*, const AdFailedToLoadEventArgs& a) {
            message = a.message;
            onWorker = net.onEventThread();
        });
        // The load starts only after both handlers are connected, so neither result can be missed.
        ad->loadAd({});
        run(0.2);
        // After 0.2 s the load must still be under way; the result arrives within the next second.
        EXPECT_FALSE(ad->isLoaded());
        run(1.0);
        EXPECT_EQ(ad->isLoaded(), c.failure == nullptr);
        EXPECT_EQ(loaded.load(), c.failure == nullptr);
        EXPECT_EQ(message, c.failure ? c.failure : "");
        // Either handler sets this flag, so it also proves that one of them was called.
        EXPECT_TRUE(onWorker);
    }
}

TEST_F(LocalServicesTest, PlacementVideosReportFinishedSkippedOrFailedOnce) {
    ServiceSettings s;
    start(s);
    LocalPlacementAds& ads = services->localPlacementAds();
    std::vector<ShowResult> results;
    ShowOptions options{[&](ShowResult r) { results.push_back(r); }};
    // A show that cannot start still answers its callback, with Failed, so the caller is not left
    // waiting.
    ads.show("rewardedVideo", options);  // not initialised: nothing is ready
    run(0.1);
    ads.initialize("game", false);
    // Loading takes time after initialising, and again after each show, so the test lets two
    // seconds pass before it asks for a video.
    run(2.0);
    ASSERT_TRUE(ads.isReady());
    ads.show("rewardedVideo", options);
    run(1.0);
    services->overlays().press(OverlayKind::PlacementVideo, "skip");
    run(2.0);  // reloaded
    ads.show("rewardedVideo", options);
    rt->clock().setTimeScale(0.f);  // the video plays on real time
    // Long enough for the video to reach its end, where the button to press is close and the
    // result changes from Skipped to Finished.
    run(5.1);
    services->overlays().press(OverlayKind::PlacementVideo, "close");
    run(0.1);
    // Three shows give three results in order, so no show answered twice.
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished}));
}

// The video's card is kept between shows: a show after one that played to its
// end (its skip button turned into close) and one after a skip each open the
// card a fresh show would, with this show's own line.
TEST_F(LocalServicesTest, EachVideoOpensTheCardAFreshShowWould) {
    start();
    LocalPlacementAds& ads = services->localPlacementAds();
    ads.initialize("game", true);
    rt->clock().setTimeScale(0.f);  // the video plays on real time
    // One show: whether it passes a result callback, the caption expected on its card and the
    // button that ends it.
    struct Show {
        const char* placement;
        bool listens;
        const char* line;
        const char* endWith;
    } shows[] = {{"rewardedVideo", true, LocalPlacementAds::kRewardCaption, "close"},
                 {"video", false, LocalPlacementAds::kPlainCaption, "skip"},
                 {"rewardedVideo", true, LocalPlacementAds::kRewardCaption, "skip"},
                 {"video", true, LocalPlacementAds::kPlainCaption, "close"}};
    for (const Show& show : shows) {
        SCOPED_TRACE(std::string(show.placement) + " ended with " + show.endWith);
        // Loading has to finish on real time as well, because the game clock stands still here.
        run(2.0);
        ASSERT_TRUE(ads.isReady(show.placement));
        ads.show(show.placement, show.listens ? ShowOptions{[](ShowResult) {}} : ShowOptions{});
        // The card is read before any frame runs, so progress must be zero and the countdown at
        // its full length, with nothing carried over from the last show.
        const Overlay* card = services->overlays().topmost(OverlayKind::PlacementVideo);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->title, "Test ad");
        // The whole list is compared, so a caption left behind by the previous show would fail
        // here as a second line.
        EXPECT_EQ(card->lines, std::vector<std::string>{show.line});
        EXPECT_TRUE(card->modal);
        EXPECT_FLOAT_EQ(card->progress, 0.f);
        EXPECT_FLOAT_EQ(card->countdown, LocalPlacementAds::kVideoSeconds);
        ASSERT_EQ(card->buttons.size(), 1u);
        EXPECT_EQ(card->buttons[0].id, "skip");
        EXPECT_EQ(card->buttons[0].label, "Skip");
        EXPECT_TRUE(card->buttons[0].enabled);
        // Only shows that end with close play to the end; the others are skipped on the first
        // frame, while the button still has its skip id.
        if (std::string(show.endWith) == "close") run(5.1);
        // The press reports whether it reached such a button. A failure stops the test here, since
        // the card would stay open and spoil the next round.
        ASSERT_TRUE(services->overlays().press(OverlayKind::PlacementVideo, show.endWith));
        run(0.1);
        EXPECT_EQ(services->overlays().count(OverlayKind::PlacementVideo), 0u);
    }
}

// Whether a line mentions a reward, in any case.
bool promisesAReward(const Overlay& video) {
    // Each line is copied, so turning it to lower case leaves the overlay's text as it is.
    for (std::string line : video.lines) {
        // The lambda takes an unsigned char because tolower is undefined for negative values,
        // which a plain char can hold in non-ASCII text.
        std::transform(line.begin(), line.end(), line.begin(), [](unsigned char c) { return std::tolower(c); });
        if (line.find("reward") != std::string::npos) return true;
    }
    return false;
}

// The promise depends on two things at once, the placement and a callback. A show without a
// callback has nobody to hand out the reward, so its card must not offer one even on the rewarded
// placement.
TEST_F(LocalServicesTest, OnlyARewardedShowThatHearsItsResultPromisesAReward) {
    struct Case {
        const char* placement;
        bool listens;  // the show asks for its result
        bool promises;
    } cases[] = {{"rewardedVideo", true, true},   // the continue offer's video
                 {"rewardedVideo", false, false},  // the same placement at game over
                 {"video", true, false},
                 {"video", false, false}};
    start();
    LocalPlacementAds& ads = services->localPlacementAds();
    ads.initialize("game", false);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.placement) + (c.listens ? " listened to" : " unheard"));
        run(2.0);
        ASSERT_TRUE(ads.isReady(c.placement));
        ShowOptions options;
        // Only whether a callback is present matters here; its body is empty because the result is
        // not checked.
        if (c.listens) options.resultCallback = [](ShowResult) {};
        ads.show(c.placement, options);
        const Overlay* video = services->overlays().topmost(OverlayKind::PlacementVideo);
        ASSERT_NE(video, nullptr);
        EXPECT_EQ(promisesAReward(*video), c.promises);
        // Ending the video lets the next one load for the following case.
        services->overlays().press(OverlayKind::PlacementVideo, "skip");
        run(0.1);
    }
}

// The services run for the whole game: what they note per load, show or event
// keeps only the last few records, while the totals still count everything.
TEST_F(LocalServicesTest, RecordsOfLoadsShowsAndEventsStayBoundedAndTheTotalsCountAll) {
    start();
    LocalAdUnitNetwork& unitAds = services->localUnitAds();
    unitAds.initialize("app");
    const std::size_t loads = LocalAdUnitNetwork::kKeptLoads * 4;
    // No frames run between the loads: each is noted when it is asked for, not when it finishes.
    // The ad handle returned here is dropped at the end of the statement, and the load is still
    // counted.
    for (std::size_t i = 0; i < loads; ++i) unitAds.createInterstitial("unit-" + std::to_string(i))->loadAd({});
    EXPECT_EQ(unitAds.loadCount(), loads);
    EXPECT_EQ(unitAds.loads().size(), LocalAdUnitNetwork::kKeptLoads);
    EXPECT_EQ(unitAds.loads().back().unitId, "unit-" + std::to_string(loads - 1)) << "the newest are kept";

    LocalAnalytics& analytics = services->localAnalytics();
    const std::size_t events = LocalAnalytics::kKeptEvents * 4;
    for (std::size_t i = 0; i < events; ++i)
        analytics.customEvent(i % 2 ? "level_start" : "level_complete", {{"level_index", std::int32_t(i % 10)}});
    EXPECT_EQ(analytics.events().size(), LocalAnalytics::kKeptEvents);
    // The number of events is a multiple of four, so odd and even indexes split it exactly in half
    // between the two names.
    EXPECT_EQ(analytics.count("level_start"), events / 2);
    EXPECT_EQ(analytics.count("level_complete"), events / 2);
    // The service is still running, so the lines must have reached the file without waiting for it
    // to shut down.
    std::ifstream file(dir.path() / LocalAnalytics::kFileName);
    std::size_t lines = 0;
    for (std::string line; std::getline(file, line);) ++lines;
    EXPECT_EQ(lines, events) << "the file keeps every event";

    LocalPlacementAds& placements = services->localPlacementAds();
    placements.initialize("game", false);
    // Just six past the limit, not four times it, because each show needs two seconds of frames to
    // load its video.
    const std::size_t shows = LocalPlacementAds::kKeptShows + 6;
    for (std::size_t i = 0; i < shows; ++i) {
        run(2.0);
        placements.show(i % 2 ? "video" : "rewardedVideo");
        services->overlays().press(OverlayKind::PlacementVideo, "skip");
    }
    EXPECT_EQ(placements.showCount(), shows);
    EXPECT_EQ(placements.shown().size(), LocalPlacementAds::kKeptShows);

    DesktopAndroid& android = services->desktopAndroid();
    android.setClipboardWriter([](const std::string&) { return true; });
    for (std::size_t i = 0; i < DesktopAndroid::kKeptIntents * 4; ++i)
        android.startActivity({"android.intent.action.SEND", "text/plain", {}});
    EXPECT_EQ(android.startedIntents().size(), DesktopAndroid::kKeptIntents);
}

// The tracker is driven with plain numbers for the time, so half an hour in the background needs
// no waiting. It closes sessions from what update reports, and finish closes the one still open.
TEST(UsageSessionTrackerTest, SessionsFollowForegroundTimeoutAndMinimum) {
    struct Step {
        double t;
        bool foreground;
    };
    // The steps are fed in order, then finishAt ends the run; sessions lists the expected start
    // and end pairs.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        double finishAt;
        std::vector<std::pair<double, double>> sessions;
    };
    // A stay of 9.5 s is too short to count, while one of 15 s does. Being away from 10 to 100
    // keeps one session, 0 to 130. In the last case the app leaves at 15 and is back at 2000, so
    // the first session ends at 15, not at the later background update at 1815, and a new one runs
    // from 2000 to 2020.
    const Case cases[] = {
        {"shorter than the minimum", {{0, true}, {9, true}}, 9.5, {}},
        {"ends at shutdown", {{0, true}, {20, true}}, 25, {{0, 25}}},
        {"a short absence keeps the session", {{0, true}, {10, false}, {100, true}, {120, true}}, 130, {{0, 130}}},
        {"a long absence ends it when the app left",
         {{0, true}, {15, false}, {15 + 1800, false}, {2000, true}},
         2020,
         {{0, 15}, {2000, 2020}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UsageSessionTracker tracker;
        tracker.setCollectionEnabled(true);
        for (const Step& s : c.steps) tracker.update(s.t, s.foreground);
        tracker.finish(c.finishAt);
        std::vector<std::pair<double, double>> got;
        for (const UsageSession& s : tracker.takeFinished()) got.emplace_back(s.start, s.end);
        EXPECT_EQ(got, c.sessions);
    }
}

TEST_F(LocalServicesTest, ShareCopiesTheTextAndToastsShowForTheirDuration) {
    start();
    DesktopAndroid& android = services->desktopAndroid();
    std::string clipboard;
    bool clipboardWorks = true;
    // The writer reads clipboardWorks through a reference, so the test can make the clipboard fail
    // later without installing another writer.
    android.setClipboardWriter([&](const std::string& text) {
        clipboard = text;
        return clipboardWorks;
    });
    AndroidBridge& bridge = services->android();
    JavaClass intentClass = bridge.findClass("android.content.Intent");
    // The intent is built by class and method names, the way game code reaches Java, so the lookup
    // of names is tested along with the share itself.
    JavaObject intent = intentClass.newObject();
    intent.call("setAction", intentClass.getStatic<std::string>("ACTION_SEND"));
    intent.call("setType", "text/plain");
    intent.call("putExtra", intentClass.getStatic<std::string>("EXTRA_SUBJECT"), "Quendrel");
    intent.call("putExtra", intentClass.getStatic<std::string>("EXTRA_TEXT"), "https://example.org/rate");
    bridge.hostActivity().call("startActivity", intent);
    // Only EXTRA_TEXT goes to the clipboard; the subject stays in the recorded intent, under the
    // full name that the EXTRA_SUBJECT constant stands for.
    EXPECT_EQ(clipboard, "https://example.org/rate");
    EXPECT_EQ(services->overlays().topmost(OverlayKind::Notice)->lines[0],
              "Copied to the clipboard to share: https://example.org/rate");
    ASSERT_EQ(android.startedIntents().size(), 1u);
    EXPECT_EQ(android.startedIntents()[0].extras.at("android.intent.extra.SUBJECT"), "Quendrel");

    clipboardWorks = false;
    // The same intent is sent again with a failing clipboard, and the newest notice must say so
    // and not claim a copy was made.
    bridge.hostActivity().call("startActivity", intent);
    EXPECT_NE(services->overlays().topmost(OverlayKind::Notice)->lines[0].find("not available"), std::string::npos);

    JavaClass toast = bridge.findClass("android.widget.Toast");
    const int lengthLong = toast.getStatic<std::int32_t>("LENGTH_LONG");
    // makeText only creates the toast; it appears when show is called on the object taken out of
    // the returned value.
    JavaObject::from(toast.callStatic("makeText", bridge.hostActivity(), "No video", lengthLong)).call("show");
    // Still visible after 3.4 s and gone after 3.6 s, so the long duration ends between the two.
    run(3.4);
    EXPECT_EQ(services->overlays().topmost(OverlayKind::Toast)->lines[0], "No video");
    run(0.2);
    EXPECT_EQ(services->overlays().count(OverlayKind::Toast), 0u);
}

// Wrong names are answered with empty results that the caller can carry on with, and the log names
// what was not found.
TEST_F(LocalServicesTest, UnknownAndroidNamesAreLoggedNotFatal) {
    start();
    AndroidBridge& bridge = services->android();
    EXPECT_FALSE(bridge.findClass("android.nope.Missing").newObject());
    // LENGTH_LONG exists, but as an integer; asking for it as a string counts as a miss and gives
    // an empty string.
    EXPECT_EQ(bridge.findClass("android.widget.Toast").getStatic<std::string>("LENGTH_LONG"), "");
    // A call on an object that refers to nothing returns the variant's first alternative and does
    // not crash.
    EXPECT_EQ(JavaObject().call("show").index(), 0u);
    EXPECT_TRUE(Log::anyContaining("android.nope.Missing"));
    EXPECT_TRUE(Log::anyContaining("LENGTH_LONG"));
}

}  // namespace
