#pragma once
// The second ad network of this machine: house ads served as ad units. An
// interstitial is a full-screen card whose close button wakes after a short
// countdown (shorter than the loading screen it usually covers), the
// rewarded video a 5-second video with a progress bar and a skip button, a
// banner a strip at its position. Loads finish after short delays by the fill
// setting; every event is raised on the network's worker thread, as real SDKs
// do. Ad objects are driven from the frame thread.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/services/AdUnitNetwork.hpp"
#include "engine/platform/services/EventDispatcher.hpp"
#include "engine/platform/services/LocalNetwork.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/RecentRecords.hpp"

namespace quendrel {

class LocalAdUnitNetwork : public AdUnitNetwork {
public:
    static constexpr double kInterstitialLoadSeconds = 0.8;
    static constexpr double kRewardedLoadSeconds = 1.2;
    static constexpr double kBannerLoadSeconds = 0.5;
    static constexpr double kOfflineFailSeconds = 0.3;
    // Real seconds before the card's Close works: about what phone networks
    // hold a player, and well inside the loading screen's 5 s, so closing the
    // card is what ends the loading screen a second later.
    static constexpr float kInterstitialCountdown = 2.f;
    static constexpr float kVideoSeconds = 5.f;
    static constexpr const char* kNoFillMessage = "No fill";
    static constexpr const char* kNetworkErrorMessage = "Network Error";
    static constexpr const char* kNotInitialisedMessage = "The ad network is not initialised";
    static constexpr const char* kRewardType = "continue";
    static constexpr double kRewardAmount = 1.0;
    static constexpr std::size_t kKeptLoads = 64;

    // One load asked of the network, for tests and the program's log; the
    // last kKeptLoads are kept.
    struct LoadRecord {
        std::string kind;  // "interstitial", "banner", "rewarded"
        std::string unitId;
        AdRequest request;
    };

    LocalAdUnitNetwork(LocalNetwork& network, Overlays& overlays);
    ~LocalAdUnitNetwork() override;

    void setiOSAppPauseOnBackground(bool pause) override { pauseOnBackground_ = pause; }
    bool pausesOnBackground() const { return pauseOnBackground_; }
    void initialize(const std::string& appId) override;
    bool isInitialized() const override { return initialized_; }
    const std::string& appId() const { return appId_; }
    std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) override;
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo() override;
    void disconnectAll(const void* owner) override;

    // Frame thread, once per frame: finishes loads and plays the ads on screen.
    void advance(double realNow, float realSeconds);
    // Blocks until every event raised so far has reached its handlers.
    void waitForEvents() { events_.waitIdle(); }
    bool onEventThread() const { return events_.onWorkerThread(); }
    const std::deque<LoadRecord>& loads() const { return loads_.items(); }
    std::size_t loadCount() const { return loads_.total(); }

    // Shared by the ad objects (internal).
    struct Core;
    void recordLoad(std::string kind, std::string unitId, const AdRequest& request);

private:
    std::shared_ptr<Core> core_;
    EventDispatcher events_;
    bool pauseOnBackground_ = false;
    bool initialized_ = false;
    std::string appId_;
    RecentRecords<LoadRecord> loads_{kKeptLoads};
};

}  // namespace quendrel
