/*
 * Creates one object each for the ads, the leaderboard and the analytics, and gives the first two
 * their ids.
 */
#include "content/ServiceObjects.hpp"

#include <string>

#include "engine/core/Runtime.hpp"
#include "game/services/AdsManager.hpp"
#include "game/services/AnalyticsStarter.hpp"
#include "game/services/Leaderboard.hpp"

namespace quendrel::content {

void addServiceObjects(SceneBuild& build) {
    Runtime& rt = build.runtime();
    AdsManager& ads = rt.createObject("AdsManager").add<AdsManager>();
    ads.firstNetworkAppId = "quendrel-placements";
    ads.secondNetworkAppId = "quendrel-house-ads";
    ads.interstitialUnitId = "quendrel/interstitial";
    ads.bannerUnitId = "quendrel/banner";
    ads.rewardedUnitId = "quendrel/rewarded-video";

    Leaderboard& board = rt.createObject("Leaderboard").add<Leaderboard>();
    board.leaderboardId = "quendrel.coins";
    // Ids are appended in level order, so on a fresh list level n sits at index n - 1:
    // "quendrel.level1.clean" comes first, "quendrel.level10.clean" last.
    for (int level = 1; level <= 10; ++level)
        board.achievementIds.push_back("quendrel.level" + std::to_string(level) + ".clean");

    rt.createObject("AnalyticsStarter").add<AnalyticsStarter>();
}

}  // namespace quendrel::content
