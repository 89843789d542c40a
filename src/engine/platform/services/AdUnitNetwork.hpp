#pragma once
// The second ad network: ad units served as interstitial, banner and
// rewarded-video objects, loaded with an ad request. The objects raise their
// events from the network's own thread, never from the frame thread: handlers
// must only store what the frame loop reads later. Loading, showing and
// destroying are called from the frame thread.
#include <chrono>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/services/AdEvent.hpp"

namespace quendrel {

enum class Gender { Unknown, Male, Female };

struct AdRequest {
    std::vector<std::string> testDevices;
    std::vector<std::string> keywords;
    Gender gender = Gender::Unknown;
    std::optional<std::chrono::year_month_day> birthday;
    std::optional<bool> tagForChildDirectedTreatment;
    std::map<std::string, std::string> extras;
};

struct AdSize {
    int width = 320;  // density-independent pixels
    int height = 50;
    bool fullWidth = false;  // as wide as the screen; width is then unused
    static AdSize standardBanner() { return {320, 50, false}; }
    static AdSize fullWidthBanner(int height = 50) { return {0, height, true}; }
    bool operator==(const AdSize&) const = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

struct AdEventArgs {};
struct AdFailedToLoadEventArgs {
    std::string message;
};
struct Reward {
    std::string type;
    double amount = 0.0;
};

// Events every ad object raises.
class AdObject {
public:
    virtual ~AdObject() = default;
    AdEvent<AdEventArgs> onAdLoaded;
    AdEvent<AdFailedToLoadEventArgs> onAdFailedToLoad;
    AdEvent<AdEventArgs> onAdOpening;
    AdEvent<AdEventArgs> onAdClosed;
    AdEvent<AdEventArgs> onAdLeavingApplication;

    // Removes every handler the owner connected.
    virtual void disconnect(const void* owner);
};

class InterstitialAd : public AdObject {
public:
    virtual const std::string& unitId() const = 0;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    // Releases the object. A card already on screen stays until it is closed.
    virtual void destroy() = 0;
};

class BannerView : public AdObject {
public:
    virtual const std::string& unitId() const = 0;
    virtual AdSize size() const = 0;
    virtual AdPosition position() const = 0;
    // A loaded banner shows itself unless hidden.
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
};

class RewardBasedVideoAd : public AdObject {
public:
    AdEvent<AdEventArgs> onAdStarted;
    AdEvent<Reward> onAdRewarded;

    virtual void loadAd(const AdRequest& request, const std::string& unitId) = 0;
    virtual bool isLoaded() const = 0;
    virtual void show() = 0;
    void disconnect(const void* owner) override;
};

class AdUnitNetwork {
public:
    // The network's published test units: always answered with test ads.
    static constexpr const char* kTestInterstitialUnit = "house-test/interstitial";
    static constexpr const char* kTestRewardedUnit = "house-test/rewarded-video";
    static constexpr const char* kTestBannerUnit = "house-test/banner";

    virtual ~AdUnitNetwork() = default;
    // iOS only: pause the game while an ad has the screen and the app is in the background.
    virtual void setiOSAppPauseOnBackground(bool pause) = 0;
    virtual void initialize(const std::string& appId) = 0;
    virtual bool isInitialized() const = 0;
    virtual std::shared_ptr<InterstitialAd> createInterstitial(const std::string& unitId) = 0;
    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size, AdPosition position) = 0;
    // The network's one rewarded-video object.
    virtual std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo() = 0;
    // Removes the owner's handlers from every object of the network, including
    // destroyed ones whose events may still arrive.
    virtual void disconnectAll(const void* owner) = 0;
};

}  // namespace quendrel
