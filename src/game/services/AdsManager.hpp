#pragma once
// The game's ads: starts both ad networks, keeps an interstitial and a rewarded
// video of the second network loading or loaded, shows an ad on the loading
// screen and at pause, game over and level complete, offers banners to the
// scene, and turns the reward event into rewardedAdComplete. One instance lives
// across scene loads.
//
// The second network calls the Handle... methods from its own thread: they only
// log, or make one atomic store that the frame loop reads later.
#include <atomic>
#include <memory>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/platform/services/AdUnitNetwork.hpp"

namespace quendrel {

class PlatformServices;

// What the scene sets on the ads component: all that a copy of it takes. A
// field the scene sets belongs here, so a copy cannot leave it out.
struct AdsSceneSettings {
    std::string firstNetworkAppId;
    std::string secondNetworkAppId;
    std::string interstitialUnitId;
    std::string bannerUnitId;
    std::string rewardedUnitId;
    bool testAds = false;
    std::string interstitialTestUnitId = AdUnitNetwork::kTestInterstitialUnit;
    std::string rewardedTestUnitId = AdUnitNetwork::kTestRewardedUnit;
    std::string bannerTestUnitId = AdUnitNetwork::kTestBannerUnit;

    bool operator==(const AdsSceneSettings&) const = default;
};

class AdsManager : public Cloneable<AdsManager>, public AdsSceneSettings {
public:
    // The game's ads component: the first one, which lives across scene loads.
    static AdsManager* Instance(Runtime& runtime);

    // The ad objects and the reward flag belong to one instance: a copy starts without them.
    std::shared_ptr<BannerView> bannerViewTop;
    std::shared_ptr<BannerView> bannerViewBottom;
    std::shared_ptr<BannerView> bannerViewAdaptive;
    std::shared_ptr<InterstitialAd> interstitialAd;
    std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo;
    std::atomic<bool> rewardedAdComplete{false};

    AdsManager() = default;
    // A copy takes the scene's settings only; ad objects belong to one instance.
    AdsManager(const AdsManager& other);
    ~AdsManager() override;

    void onCreate() override;
    void onFirstFrame() override;
    void onDestroy() override;

    void ShowInterstitial();
    void ShowInter();
    void RequestInterstitial();
    void ShowRewardedVideo();
    void RequestRewardBasedVideo();
    void RewardedRequest();
    void GameOver();
    void GameComplete();
    void GamePause();
    void DestroyInter();

    void ShowBannerTop();
    void TopBanner();
    void ShowBannerTopLeft();
    void TopLeftBanner();
    void ShowBannerBottom();
    void BottomBanner();
    void ShowBannerBottomLeft();
    void BottomLeftBanner();
    void ShowBannerBottomRight();
    void BottomRightBanner();
    void ShowAdaptiveBannerTop();
    void ShowAdaptiveBannerBottom();
    void HideBannerTop();
    void HideBannerBottom();
    void HideAdaptiveBanner();

    static AdRequest CreateAdRequest();

    // Banner events.
    void HandleAdLoaded(const void* sender, const AdEventArgs& args);
    void HandleAdFailedToLoad(const void* sender, const AdFailedToLoadEventArgs& args);
    void HandleAdOpened(const void* sender, const AdEventArgs& args);
    void HandleAdClosed(const void* sender, const AdEventArgs& args);
    void HandleAdLeftApplication(const void* sender, const AdEventArgs& args);
    // Interstitial events.
    void HandleInterstitialLoaded(const void* sender, const AdEventArgs& args);
    void HandleInterstitialFailedToLoad(const void* sender, const AdFailedToLoadEventArgs& args);
    void HandleInterstitialOpened(const void* sender, const AdEventArgs& args);
    void HandleInterstitialClosed(const void* sender, const AdEventArgs& args);
    void HandleInterstitialLeftApplication(const void* sender, const AdEventArgs& args);
    // Rewarded-video events.
    void HandleRewardBasedVideoLoaded(const void* sender, const AdEventArgs& args);
    void HandleRewardBasedVideoFailedToLoad(const void* sender, const AdFailedToLoadEventArgs& args);
    void HandleRewardBasedVideoOpened(const void* sender, const AdEventArgs& args);
    void HandleRewardBasedVideoStarted(const void* sender, const AdEventArgs& args);
    void HandleRewardBasedVideoClosed(const void* sender, const AdEventArgs& args);
    void HandleRewardBasedVideoRewarded(const void* sender, const Reward& args);
    void HandleRewardBasedVideoLeftApplication(const void* sender, const AdEventArgs& args);

    static constexpr const char* kGameOverPlacement = "rewardedVideo";

private:
    void ShowBanner(std::shared_ptr<BannerView>& slot, AdSize size, AdPosition position);
    void ShortenLoadingScreen();
    const std::string& unit(const std::string& production, const std::string& test) const {
        return testAds ? test : production;
    }
    // Set on the frame thread before any handler is connected; read by handlers.
    PlatformServices* services_ = nullptr;
    // The game's loading-screen wait, found here because the handlers must not
    // look up the game's session from the network's thread.
    std::atomic<float>* loadingTimer_ = nullptr;
    AdUnitNetwork* network_ = nullptr;
    bool copy_ = false;
};

}  // namespace quendrel
