/*
 * Gives service tests a fresh data folder and lets each test choose settings and components before
 * anything is built. SetUp only quiets and clears the log; start() then installs the services,
 * registers the scenes and loads the menu, and run() steps frames and waits for the services. The
 * accessors and run() need start() first, since rt and services are null until then.
 */
#pragma once
// A runtime with the local online services, a menu scene (0) carrying the three
// service components and a loading scene (2), run on real frame time.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Runtime.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/LocalPlatformServices.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsStarter.hpp"
#include "game/services/Leaderboard.hpp"
#include "support/TempDir.hpp"

namespace quendrel::testing {

class ServicesTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 0.1;

    void SetUp() override {
        // Log is reached through static calls, so entries from an earlier test would otherwise
        // still be in the history.
        Log::setEcho(false);
        Log::clearHistory();
    }

    // Builds the runtime; call after changing settings.
    void start(bool withLeaderboard = true, bool withAds = true, bool withAnalytics = true) {
        rt = std::make_unique<Runtime>(RuntimeOptions{dir.path(), false});
        rt->app().setReachabilityOverride(Reachability::ViaLocalArea);
        services = &LocalPlatformServices::install(*rt, settings);
        // The flags are captured by value because the builder runs again on later loads of scene
        // 0, after start() has returned; testAds is read through this, so each load sees its
        // current value.
        rt->scenes().add(0, "menu", [=, this](SceneBuild& b) {
            SceneObject& o = b.runtime().createObject("Services");
            if (withLeaderboard) {
                auto& l = o.add<Leaderboard>();
                l.leaderboardId = "total_coins";
                for (int i = 1; i <= 10; ++i) l.achievementIds.push_back("level_" + std::to_string(i));
            }
            if (withAds) {
                auto& a = o.add<AdsManager>();
                a.firstNetworkAppId = "game-1";
                a.secondNetworkAppId = "app-2";
                a.interstitialUnitId = "prod/interstitial";
                a.bannerUnitId = "prod/banner";
                a.rewardedUnitId = "prod/rewarded";
                a.testAds = testAds;
            }
            if (withAnalytics) o.add<AnalyticsStarter>();
        });
        rt->scenes().add(1, "gameplay", [](SceneBuild& b) { b.runtime().createObject("Level"); });
        rt->scenes().add(2, "loading", [](SceneBuild& b) { b.runtime().createObject("Loading"); });
        // Last, so the components are built with the services already installed.
        rt->loadScene(0);
    }
    // Destroys the runtime while its data folder still exists.
    void TearDown() override { rt.reset(); }

    // Runs frames for the given real seconds and waits for the services' events.
    void run(double seconds) {
        // The margin absorbs rounding: ten steps of 0.1 add up to just under 1.0, so run(1.0)
        // would otherwise take an eleventh frame. A part of a frame counts as a whole one.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) rt->runFrame(kFrame);
        services->waitForDeliveries();
    }
    Overlays& overlays() { return services->overlays(); }
    LocalGamesServices& games() { return services->localGamesServices(); }
    LocalAdUnitNetwork& unitAds() { return services->localUnitAds(); }
    AdsManager& ads() { return *AdsManager::Instance(*rt); }
    Leaderboard& board() { return *Leaderboard::Instance(*rt); }

    TempDir dir;
    ServiceSettings settings;
    bool testAds = false;
    std::unique_ptr<Runtime> rt;
    LocalPlatformServices* services = nullptr;
};

}  // namespace quendrel::testing
