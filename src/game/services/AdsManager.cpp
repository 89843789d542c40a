/*
 * Routes the game's ad calls to two networks. The first instance registers itself and starts the
 * first network in onCreate, then starts the second on its first frame, connects the event
 * handlers and requests an interstitial and a rewarded video. Showing either of these also
 * requests the next one, while game over, level complete and pause try the first network and fall
 * back to the second's interstitial. Handlers run on the second network's thread and pass results
 * to the frame loop through atomics only. On a duplicate instance the network pointers stay null,
 * so its calls do nothing.
 */
#include "game/services/AdsManager.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Singletons.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/PlacementAdNetwork.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "game/core/BuildIndex.hpp"
#include "game/core/GameSession.hpp"
#include "game/core/LevelState.hpp"

namespace quendrel {
namespace {

// A double as its shortest round-trip text ("1", "10.5").
std::string doubleText(double value) {
    // The longest shortest-form double, such as -1.7976931348623157e+308, takes 24 characters, so
    // 32 leave room for the terminator that snprintf adds.
    char text[32];
#if defined(__cpp_lib_to_chars)
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    // to_chars writes no terminator, so the end pointer has to mark the length.
    return std::string(text, end);
#else
    // Standard libraries without floating-point to_chars (the web build's): the
    // fewest digits that read back as the same double.
    for (int digits = 1; digits <= 17; ++digits) {
        // For 10.5, one and two digits read back as other values and three give "10.5". Seventeen
        // digits are enough for any finite double, so the loop's limit loses nothing.
        std::snprintf(text, sizeof text, "%.*g", digits, value);
        if (std::strtod(text, nullptr) == value) break;
    }
    return text;
#endif
}

}  // namespace

// Written out because an atomic member rules out the default copy. Members not named here take
// their initialisers, so the copy has no network and no connected handlers until its own start-up.
AdsManager::AdsManager(const AdsManager& other) : Cloneable(other), AdsSceneSettings(other) {}

// network_ stays set after onDestroy, so the disconnect is repeated here. The handlers capture a
// raw this pointer.
AdsManager::~AdsManager() {
    // The network's thread must not call into a component that is gone.
    if (network_) network_->disconnectAll(this);
}

void AdsManager::onDestroy() {
    if (network_) network_->disconnectAll(this);
}

AdsManager* AdsManager::Instance(Runtime& runtime) { return GameSession::of(runtime).ads.get(); }

void AdsManager::onCreate() {
    // A later instance stops here with services_ still null. copy_ then keeps onFirstFrame from
    // starting the second network again and connecting a second set of handlers.
    if (!keepFirstInstance(*this, GameSession::of(runtime()).ads)) {
        copy_ = true;
        return;
    }
    services_ = &PlatformServices::of(runtime());
    loadingTimer_ = &LevelState::of(runtime()).loadingTimer;
    PlacementAdNetwork& first = services_->placementAds();
    // A network that is already running keeps the app id and test mode it was started with. The
    // second network differs: unit() reads testAds at every request.
    if (!first.isInitialized()) first.initialize(firstNetworkAppId, testAds);
}

void AdsManager::onFirstFrame() {
    if (copy_) return;
    AdUnitNetwork& second = services_->unitAds();
    second.setiOSAppPauseOnBackground(true);
    second.initialize(secondNetworkAppId);
    // Must be set before the requests below, because RequestInterstitial returns at once while it
    // is null.
    network_ = &second;
    rewardBasedVideo = second.rewardBasedVideo();
    RewardBasedVideoAd& video = *rewardBasedVideo;
    // The rewarded video is one object reused for every load, so its handlers are connected once,
    // and before the first load so that an early answer is not missed. Interstitials and banners
    // are new objects each time and are connected anew.
    video.onAdLoaded.connect(this, [this](const void* s, const AdEventArgs& a) { HandleRewardBasedVideoLoaded(s, a); });
    video.onAdFailedToLoad.connect(
        this, [this](const void* s, const AdFailedToLoadEventArgs& a) { HandleRewardBasedVideoFailedToLoad(s, a); });
    video.onAdOpening.connect(this,
                              [this](const void* s, const AdEventArgs& a) { HandleRewardBasedVideoOpened(s, a); });
    video.onAdStarted.connect(this,
                              [this](const void* s, const AdEventArgs& a) { HandleRewardBasedVideoStarted(s, a); });
    video.onAdClosed.connect(this, [this](const void* s, const AdEventArgs& a) { HandleRewardBasedVideoClosed(s, a); });
    video.onAdRewarded.connect(this, [this](const void* s, const Reward& a) { HandleRewardBasedVideoRewarded(s, a); });
    video.onAdLeavingApplication.connect(
        this, [this](const void* s, const AdEventArgs& a) { HandleRewardBasedVideoLeftApplication(s, a); });
    RequestInterstitial();
    RequestRewardBasedVideo();
    rewardedAdComplete = false;
}

// Interstitial, rewarded video and banners all send this same request. Its values are fixed; none
// is taken from the player.
AdRequest AdsManager::CreateAdRequest() {
    using namespace std::chrono;
    AdRequest request;
    request.testDevices = {"SIMULATOR", "0123456789ABCDEF0123456789ABCDEF"};
    request.keywords = {"game"};
    request.gender = Gender::Male;
    request.birthday = year{1985} / January / 1;
    request.tagForChildDirectedTreatment = false;
    request.extras["color_bg"] = "9B30FF";
    return request;
}

void AdsManager::RequestInterstitial() {
    if (!network_) return;  // before start-up, or on a copy
    const std::string& unitId = unit(interstitialUnitId, interstitialTestUnitId);
    // The old ad is destroyed before its pointer is overwritten, as the slot holds one
    // interstitial at a time.
    if (interstitialAd) interstitialAd->destroy();
    interstitialAd = network_->createInterstitial(unitId);
    InterstitialAd& ad = *interstitialAd;
    // These connections belong to this ad object alone, so each request makes them again, ahead of
    // loadAd.
    ad.onAdLoaded.connect(this, [this](const void* s, const AdEventArgs& a) { HandleInterstitialLoaded(s, a); });
    ad.onAdFailedToLoad.connect(
        this, [this](const void* s, const AdFailedToLoadEventArgs& a) { HandleInterstitialFailedToLoad(s, a); });
    ad.onAdOpening.connect(this, [this](const void* s, const AdEventArgs& a) { HandleInterstitialOpened(s, a); });
    ad.onAdClosed.connect(this, [this](const void* s, const AdEventArgs& a) { HandleInterstitialClosed(s, a); });
    ad.onAdLeavingApplication.connect(
        this, [this](const void* s, const AdEventArgs& a) { HandleInterstitialLeftApplication(s, a); });
    ad.loadAd(CreateAdRequest());
}

// When no ad is ready nothing is shown and the call does not wait; it only starts a new request.
// Callers get no result either way.
void AdsManager::ShowInterstitial() {
    if (interstitialAd && interstitialAd->isLoaded()) interstitialAd->show();
    RequestInterstitial();
}

void AdsManager::ShowInter() { ShowInterstitial(); }

void AdsManager::RequestRewardBasedVideo() {
    if (!rewardBasedVideo) return;
    rewardBasedVideo->loadAd(CreateAdRequest(), unit(rewardedUnitId, rewardedTestUnitId));
}

void AdsManager::RewardedRequest() { RequestRewardBasedVideo(); }

// The reward is not reported here: it arrives later through HandleRewardBasedVideoRewarded, which
// sets rewardedAdComplete.
void AdsManager::ShowRewardedVideo() {
    if (rewardBasedVideo && rewardBasedVideo->isLoaded()) rewardBasedVideo->show();
    RequestRewardBasedVideo();
}

// Asks the first network for one named placement, whereas GameComplete names none. The
// interstitial is used only when that placement is not ready, so a single call never shows both.
void AdsManager::GameOver() {
    if (copy_ || !services_) return;
    PlacementAdNetwork& first = services_->placementAds();
    if (first.isReady(kGameOverPlacement)) {
        first.show(kGameOverPlacement);
    } else {
        ShowInterstitial();
    }
}

void AdsManager::GameComplete() {
    if (copy_ || !services_) return;
    PlacementAdNetwork& first = services_->placementAds();
    if (first.isReady()) {
        first.show();
    } else {
        ShowInterstitial();
    }
}

void AdsManager::GamePause() { GameComplete(); }

// Requests no replacement: the next interstitial starts loading at the next RequestInterstitial or
// ShowInterstitial.
void AdsManager::DestroyInter() {
    if (interstitialAd) interstitialAd->destroy();
}

// The slot is passed by reference and refilled, so banners sharing a slot replace each other.
// ShowBannerTopLeft after ShowBannerTop destroys the centred banner first, because both use
// bannerViewTop.
void AdsManager::ShowBanner(std::shared_ptr<BannerView>& slot, AdSize size, AdPosition position) {
    if (!network_) return;
    const std::string& unitId = unit(bannerUnitId, bannerTestUnitId);
    if (slot) slot->destroy();
    slot = network_->createBanner(unitId, size, position);
    BannerView& banner = *slot;
    banner.onAdLoaded.connect(this, [this](const void* s, const AdEventArgs& a) { HandleAdLoaded(s, a); });
    banner.onAdFailedToLoad.connect(
        this, [this](const void* s, const AdFailedToLoadEventArgs& a) { HandleAdFailedToLoad(s, a); });
    banner.onAdOpening.connect(this, [this](const void* s, const AdEventArgs& a) { HandleAdOpened(s, a); });
    banner.onAdClosed.connect(this, [this](const void* s, const AdEventArgs& a) { HandleAdClosed(s, a); });
    banner.onAdLeavingApplication.connect(
        this, [this](const void* s, const AdEventArgs& a) { HandleAdLeftApplication(s, a); });
    banner.loadAd(CreateAdRequest());
}

void AdsManager::ShowBannerTop() { ShowBanner(bannerViewTop, AdSize::standardBanner(), AdPosition::Top); }
void AdsManager::TopBanner() { ShowBannerTop(); }
void AdsManager::ShowBannerTopLeft() { ShowBanner(bannerViewTop, AdSize::standardBanner(), AdPosition::TopLeft); }
void AdsManager::TopLeftBanner() { ShowBannerTopLeft(); }
void AdsManager::ShowBannerBottom() { ShowBanner(bannerViewBottom, AdSize::standardBanner(), AdPosition::Bottom); }
void AdsManager::BottomBanner() { ShowBannerBottom(); }
void AdsManager::ShowBannerBottomLeft() {
    ShowBanner(bannerViewBottom, AdSize::standardBanner(), AdPosition::BottomLeft);
}
void AdsManager::BottomLeftBanner() { ShowBannerBottomLeft(); }
void AdsManager::ShowBannerBottomRight() {
    ShowBanner(bannerViewBottom, AdSize::standardBanner(), AdPosition::BottomRight);
}
void AdsManager::BottomRightBanner() { ShowBannerBottomRight(); }
// The adaptive banners have a slot of their own, so this replaces an adaptive banner at the bottom
// but leaves one in bannerViewTop in place.
void AdsManager::ShowAdaptiveBannerTop() {
    ShowBanner(bannerViewAdaptive, AdSize::fullWidthBanner(50), AdPosition::Top);
}
void AdsManager::ShowAdaptiveBannerBottom() {
    ShowBanner(bannerViewAdaptive, AdSize::fullWidthBanner(50), AdPosition::Bottom);
}
// The hidden banner stays in its slot. ShowBannerTop does not bring it back but destroys it and
// loads a new one.
void AdsManager::HideBannerTop() {
    if (bannerViewTop) bannerViewTop->hide();
}
void AdsManager::HideBannerBottom() {
    if (bannerViewBottom) bannerViewBottom->hide();
}
void AdsManager::HideAdaptiveBanner() {
    if (bannerViewAdaptive) bannerViewAdaptive->hide();
}

// ---- event handlers: called on the ad network's thread ----

void AdsManager::ShortenLoadingScreen() {
    // The scene check limits this to the loading screen: an interstitial that fails or closes
    // during a level leaves the wait untouched. The store is atomic because the frame loop reads
    // the value on another thread.
    if (services_ && loadingTimer_ && services_->loadedSceneIndex() == scenes::kLoading) loadingTimer_->store(1.f);
}

void AdsManager::HandleAdLoaded(const void*, const AdEventArgs&) { Log::debug("HandleAdLoaded event received"); }
// A failed banner is only logged, with no retry; another ShowBanner... call has to start the next
// load.
void AdsManager::HandleAdFailedToLoad(const void*, const AdFailedToLoadEventArgs& args) {
    Log::debug("HandleFailedToReceiveAd event received with message: " + args.message);
}
void AdsManager::HandleAdOpened(const void*, const AdEventArgs&) { Log::debug("HandleAdOpened event received"); }
void AdsManager::HandleAdClosed(const void*, const AdEventArgs&) { Log::debug("HandleAdClosed event received"); }
void AdsManager::HandleAdLeftApplication(const void*, const AdEventArgs&) {
    Log::debug("HandleAdLeftApplication event received");
}

void AdsManager::HandleInterstitialLoaded(const void*, const AdEventArgs&) {
    Log::debug("HandleInterstitialLoaded event received");
}
// With no interstitial coming, the loading screen has nothing left to wait for. No new request is
// made from here.
void AdsManager::HandleInterstitialFailedToLoad(const void*, const AdFailedToLoadEventArgs&) { ShortenLoadingScreen(); }
void AdsManager::HandleInterstitialOpened(const void*, const AdEventArgs&) {
    Log::debug("HandleInterstitialOpened event received");
}
void AdsManager::HandleInterstitialClosed(const void*, const AdEventArgs&) { ShortenLoadingScreen(); }
void AdsManager::HandleInterstitialLeftApplication(const void*, const AdEventArgs&) {
    Log::debug("HandleInterstitialLeftApplication event received");
}

void AdsManager::HandleRewardBasedVideoLoaded(const void*, const AdEventArgs&) {
    Log::debug("HandleRewardBasedVideoLoaded event received");
}
void AdsManager::HandleRewardBasedVideoFailedToLoad(const void*, const AdFailedToLoadEventArgs& args) {
    Log::debug("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}
void AdsManager::HandleRewardBasedVideoOpened(const void*, const AdEventArgs&) {
    Log::debug("HandleRewardBasedVideoOpened event received");
}
void AdsManager::HandleRewardBasedVideoStarted(const void*, const AdEventArgs&) {
    Log::debug("HandleRewardBasedVideoStarted event received");
}
// Closing the video grants nothing by itself; only the rewarded event sets the flag.
void AdsManager::HandleRewardBasedVideoClosed(const void*, const AdEventArgs&) {
    Log::debug("HandleRewardBasedVideoClosed event received");
}
void AdsManager::HandleRewardBasedVideoRewarded(const void*, const Reward& args) {
    Log::debug("HandleRewardBasedVideoRewarded event received for " + doubleText(args.amount) + " " + args.type);
    // The flag stays true once set, and no handler clears it. Whoever grants the reward has to
    // reset it, or the same reward would be seen again.
    rewardedAdComplete.store(true);
}
void AdsManager::HandleRewardBasedVideoLeftApplication(const void*, const AdEventArgs&) {
    Log::debug("HandleRewardBasedVideoLeftApplication event received");
}

}  // namespace quendrel
