/*
 * Simulates an ad network: interstitials, banners and one rewarded video load after a delay,
 * appear as overlays and report back through events. The ads share one Core, which holds the
 * clock, the simulated connection, the overlays and the event dispatcher. A load only notes when
 * it is due; advance(), called once per frame, sets the clock, ends due loads and moves countdowns
 * on. Events are posted to the dispatcher, so handlers do not run inside the call that caused
 * them. Callers own the interstitials and banners they create, while the Core keeps the rewarded
 * video.
 */
#include "engine/platform/services/LocalAdUnitNetwork.hpp"

#include <algorithm>

#include "engine/platform/Log.hpp"

namespace quendrel {
namespace {

constexpr float kDpPerScreenHeight = 360.f;  // a landscape phone is about 360 dp high

// An ad object of this network, advanced once per frame on the frame thread.
struct LocalAd {
    // Ads are held and destroyed through this base, whose virtual functions also make the dynamic
    // cast in rewardBasedVideo() possible.
    virtual ~LocalAd() = default;
    virtual void advance(float realSeconds) = 0;
    virtual AdObject& adObject() = 0;
};

}  // namespace

// Shared by the network and its ads, so it can outlive the network. The network and overlays
// references are not owned and must stay valid as long as an ad uses them.
struct LocalAdUnitNetwork::Core {
    LocalNetwork& network;
    Overlays& overlays;
    EventDispatcher* events;  // null once the network is gone
    // Not cleared when the network goes, so the ads test events before they reach for it.
    LocalAdUnitNetwork* owner;
    // Time of the latest advance(). A load begun between two frames is timed from the earlier one.
    double now = 0.0;
    // Weak, so this list does not keep an ad alive that its creator has dropped.
    std::vector<std::weak_ptr<LocalAd>> objects;
    std::shared_ptr<LocalAd> rewarded;
    // Objects whose card is on screen stay alive until it closes.
    std::vector<std::shared_ptr<LocalAd>> onScreen;
    // The snapshot advance() works on, kept so the tick allocates nothing.
    std::vector<std::shared_ptr<LocalAd>> snapshot;

    Core(LocalNetwork& n, Overlays& o, EventDispatcher* e, LocalAdUnitNetwork* w)
        : network(n), overlays(o), events(e), owner(w) {}
    // Drops the job silently once the network is gone.
    void post(std::function<void()> job) {
        if (events) events->post(std::move(job));
    }
    void keepOnScreen(std::shared_ptr<LocalAd> ad) { onScreen.push_back(std::move(ad)); }
    void releaseFromScreen(LocalAd* ad) {
        std::erase_if(onScreen, [ad](const std::shared_ptr<LocalAd>& p) { return p.get() == ad; });
    }
};

namespace {

using Core = LocalAdUnitNetwork::Core;

// One load: how long it takes and how it ends, decided by the simulated network.
struct LoadState {
    // Idle covers both never loaded and used up: showing, failing or destroying an ad returns it
    // here.
    enum Phase { Idle, Loading, Loaded } phase = Idle;
    double due = 0.0;
    std::string failure;  // set when the load will fail

    // Starts over whatever the phase was: a second load during the first replaces its due time, so
    // one result is delivered, and a loaded ad stops being loaded.
    void begin(Core& core, double loadSeconds) {
        phase = Loading;
        failure.clear();
        if (!core.owner->isInitialized()) {
            failure = LocalAdUnitNetwork::kNotInitialisedMessage;
            // Due at once, yet the failure is still reported from the next advance(), never from
            // inside loadAd().
            due = core.now;
        } else if (!core.network.online()) {
            failure = LocalAdUnitNetwork::kNetworkErrorMessage;
            due = core.now + core.network.delay(LocalAdUnitNetwork::kOfflineFailSeconds);
        } else {
            // With now at 10 and a delay() result of 2, due is 12, and the first frame at or after
            // 12 ends the load.
            due = core.now + core.network.delay(loadSeconds);
        }
    }
    // At the end of a load: nothing while it runs, else the failure ("" = filled).
    std::optional<std::string> finish(Core& core) {
        // An empty optional means nothing to report, which differs from an empty string, the sign
        // of success. Since the phase leaves Loading below, each load is reported once.
        if (phase != Loading || due > core.now) return std::nullopt;
        // The connection is tested again because it may have dropped during the load. A failure
        // noted in begin() stands even if the connection has returned, and fills() is asked only
        // when nothing else went wrong.
        if (failure.empty() && !core.network.online()) failure = LocalAdUnitNetwork::kNetworkErrorMessage;
        if (failure.empty() && !core.network.fills()) failure = LocalAdUnitNetwork::kNoFillMessage;
        phase = failure.empty() ? Loaded : Idle;
        return failure;
    }
};

template <class Self>
void raise(Core& core, const std::shared_ptr<Self>& self, AdEvent<AdEventArgs> AdObject::*event) {
    // The job holds a shared pointer, so the ad lives until its handlers have run even if the
    // caller drops it meanwhile. The sender is passed as an AdObject pointer, whichever ad class
    // raises the event.
    core.post([self, event] { ((*self).*event).raise(static_cast<const AdObject*>(self.get()), AdEventArgs{}); });
}
template <class Self>
void raiseFailed(Core& core, const std::shared_ptr<Self>& self, std::string message) {
    core.post([self, message] {
        self->onAdFailedToLoad.raise(static_cast<const AdObject*>(self.get()), AdFailedToLoadEventArgs{message});
    });
}
// A load that ends this frame raises loaded or failed-to-load; true when it loaded.
template <class Self>
bool deliverLoad(Core& core, const std::shared_ptr<Self>& self, LoadState& load) {
    // Banners use the result to place their strip; the other two ignore it and wait for show().
    auto failure = load.finish(core);
    if (!failure) return false;
    if (!failure->empty()) {
        raiseFailed(core, self, *failure);
        return false;
    }
    raise(core, self, &AdObject::onAdLoaded);
    return true;
}

OverlayButton cornerButton(const char* id, const char* label, bool enabled = true) {
    // The offset locates the button's centre: with a width of 0.22 and a height of 0.14, its right
    // edge is 0.04 from the screen's side and its top edge 0.03 from the top.
    return {id, label, {Anchor::TopRight, {-0.15f, -0.1f}, {0.22f, 0.14f}}, enabled};
}

OverlayButton visitButton() { return {"visit", "Find out more", {Anchor::Center, {0.f, -0.2f}, {0.6f, 0.14f}}}; }

class LocalInterstitial : public InterstitialAd,
                          public LocalAd,
                          public std::enable_shared_from_this<LocalInterstitial> {
public:
    LocalInterstitial(std::shared_ptr<Core> core, std::string unit) : core_(std::move(core)), unit_(std::move(unit)) {}
    const std::string& unitId() const override { return unit_; }
    AdObject& adObject() override { return *this; }

    void loadAd(const AdRequest& request) override {
        // Tested first because the lines below use owner, which is only valid while events is set.
        if (!core_->events) return;  // the network is gone
        if (destroyed_) {
            Log::warning("An interstitial of the unit '" + unit_ + "' was loaded after it was destroyed.");
            return;
        }
        core_->owner->recordLoad("interstitial", unit_, request);
        load_.begin(*core_, LocalAdUnitNetwork::kInterstitialLoadSeconds);
    }
    bool isLoaded() const override { return !destroyed_ && load_.phase == LoadState::Loaded; }
    void show() override {
        // A non-zero cardId_ means the card is still up. Returning before the phase changes keeps
        // an ad loaded in the meantime for a later show().
        if (!isLoaded() || cardId_) return;
        load_.phase = LoadState::Idle;  // one show per load
        countdown_ = LocalAdUnitNetwork::kInterstitialCountdown;
        Overlay card;
        card.kind = OverlayKind::Interstitial;
        card.modal = true;
        card.rect = {Anchor::Center, {0.f, 0.f}, {10.f, 1.f}};
        card.title = isTestUnit() ? "Test ad" : "Quendrel";
        card.lines = {"Ten levels of tight parking.", "Tap to find out more."};
        // The Close button starts disabled, and advance() enables it when this countdown reaches
        // zero.
        card.countdown = countdown_;
        card.buttons = {cornerButton("close", "Close", false), visitButton()};
        auto self = shared_from_this();
        // The callback captures a bare this, so keepOnScreen() below has to hold the ad while the
        // card is open, even if the caller lets go of it.
        cardId_ = core_->overlays.open(std::move(card), [this](const std::string& b) { pressed(b); });
        core_->keepOnScreen(self);
        raise(*core_, self, &AdObject::onAdOpening);
    }
    void destroy() override {
        destroyed_ = true;
        // finish() reports only in the Loading phase, so leaving it cancels the load.
        load_.phase = LoadState::Idle;  // a running load ends without events
    }
    void advance(float realSeconds) override {
        deliverLoad(*core_, shared_from_this(), load_);
        // Looked up by id each frame rather than stored, and skipped when there is no card.
        if (Overlay* card = cardId_ ? core_->overlays.find(cardId_) : nullptr) {
            countdown_ = std::max(0.f, countdown_ - realSeconds);
            card->countdown = countdown_;
            if (countdown_ <= 0.f) card->button("close")->enabled = true;
        }
    }

private:
    bool isTestUnit() const { return unit_ == AdUnitNetwork::kTestInterstitialUnit; }
    void pressed(const std::string& button) {
        // Keeps the ad alive to the end of this function, as releaseFromScreen() may drop the last
        // other reference to it.
        auto self = shared_from_this();
        if (button == "visit") {
            raise(*core_, self, &AdObject::onAdLeavingApplication);
            return;
        }
        // Any button but "visit" closes the card. Clearing the id afterwards lets a later show()
        // open a new one.
        core_->overlays.close(cardId_);
        cardId_ = 0;
        raise(*core_, self, &AdObject::onAdClosed);
        core_->releaseFromScreen(this);
    }
    std::shared_ptr<Core> core_;
    std::string unit_;
    LoadState load_;
    bool destroyed_ = false;
    int cardId_ = 0;
    float countdown_ = 0.f;
};

class LocalBanner : public BannerView, public LocalAd, public std::enable_shared_from_this<LocalBanner> {
public:
    LocalBanner(std::shared_ptr<Core> core, std::string unit, AdSize size, AdPosition position)
        : core_(std::move(core)), unit_(std::move(unit)), size_(size), position_(position) {}
    const std::string& unitId() const override { return unit_; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }
    AdObject& adObject() override { return *this; }

    void loadAd(const AdRequest& request) override {
        if (destroyed_ || !core_->events) return;
        core_->owner->recordLoad("banner", unit_, request);
        load_.begin(*core_, LocalAdUnitNetwork::kBannerLoadSeconds);
    }
    void show() override {
        hidden_ = false;
        place();
    }
    void hide() override {
        // Remembered so that a load ending while hidden does not bring the strip up. The phase
        // stays Loaded, so show() can place it again without a new load.
        hidden_ = true;
        remove();
    }
    void destroy() override {
        destroyed_ = true;
        load_.phase = LoadState::Idle;
        remove();
    }
    void advance(float) override {
        // A banner appears by itself when its load ends, unless hidden. If a strip is already up,
        // place() leaves it alone.
        if (deliverLoad(*core_, shared_from_this(), load_)) place();
    }

private:
    void place() {
        // show() and the end of a load both come here, in either order; the strip opens once both
        // conditions hold, and the stripId_ test prevents a second one.
        if (destroyed_ || hidden_ || stripId_ || load_.phase != LoadState::Loaded) return;
        const glm::vec2 screen = core_->network.screenSize();
        const float aspect = screen.y > 0.f ? screen.x / screen.y : 16.f / 9.f;
        // Sizes are in screen heights: a height of 50 dp becomes 50 / 360, about 0.14. A
        // full-width banner on a 1920 by 1080 screen is 1.78 wide; 16:9 stands in when the screen
        // height is zero.
        const glm::vec2 s{size_.fullWidth ? aspect : size_.width / kDpPerScreenHeight,
                          size_.height / kDpPerScreenHeight};
        Overlay strip;
        strip.kind = OverlayKind::Banner;
        strip.title = unit_ == AdUnitNetwork::kTestBannerUnit ? "Test ad" : "Quendrel: park like a pro";
        strip.rect = rectFor(s);
        // An unlabelled button over the whole strip makes a press anywhere on it count.
        strip.buttons = {{"visit", "", strip.rect}};
        stripId_ = core_->overlays.open(std::move(strip), [this](const std::string&) {
            // The player follows the banner and comes back.
            auto self = shared_from_this();
            // Posted in this order for a single press. The strip itself stays open.
            raise(*core_, self, &AdObject::onAdOpening);
            raise(*core_, self, &AdObject::onAdLeavingApplication);
            raise(*core_, self, &AdObject::onAdClosed);
        });
    }
    OverlayRect rectFor(glm::vec2 s) const {
        // Offsets go to the rectangle's centre, so moving inward by half the size puts its edges
        // on the screen's edges. A strip of 0.8 by 0.1 at the bottom right gets the offset (-0.4,
        // 0.05).
        const glm::vec2 h = s * 0.5f;
        switch (position_) {
            case AdPosition::Top:
                return {Anchor::Top, {0.f, -h.y}, s};
            case AdPosition::Bottom:
                return {Anchor::Bottom, {0.f, h.y}, s};
            case AdPosition::TopLeft:
                return {Anchor::TopLeft, {h.x, -h.y}, s};
            case AdPosition::TopRight:
                return {Anchor::TopRight, {-h.x, -h.y}, s};
            case AdPosition::BottomLeft:
                return {Anchor::BottomLeft, {h.x, h.y}, s};
            case AdPosition::BottomRight:
                return {Anchor::BottomRight, {-h.x, h.y}, s};
            case AdPosition::Center:
                return {Anchor::Center, {0.f, 0.f}, s};
        }
        // Reached only by a value that is none of the enumerators; it is placed like Bottom.
        return {Anchor::Bottom, {0.f, h.y}, s};
    }
    void remove() {
        if (stripId_) core_->overlays.close(stripId_);
        stripId_ = 0;
    }
    std::shared_ptr<Core> core_;
    std::string unit_;
    AdSize size_;
    AdPosition position_;
    LoadState load_;
    bool hidden_ = false;
    bool destroyed_ = false;
    int stripId_ = 0;
};

class LocalRewardedVideo : public RewardBasedVideoAd,
                           public LocalAd,
                           public std::enable_shared_from_this<LocalRewardedVideo> {
public:
    explicit LocalRewardedVideo(std::shared_ptr<Core> core) : core_(std::move(core)) {}
    AdObject& adObject() override { return *this; }

    void loadAd(const AdRequest& request, const std::string& unitId) override {
        if (!core_->events) return;
        core_->owner->recordLoad("rewarded", unitId, request);
        // The unit comes with each load, since one video object serves them all.
        unit_ = unitId;
        load_.begin(*core_, LocalAdUnitNetwork::kRewardedLoadSeconds);
    }
    bool isLoaded() const override { return load_.phase == LoadState::Loaded; }
    void show() override {
        if (!isLoaded() || videoId_) return;
        load_.phase = LoadState::Idle;
        elapsed_ = 0.f;
        // Reset for each showing, so every complete viewing can earn one reward.
        rewarded_ = false;
        Overlay video;
        video.kind = OverlayKind::RewardedVideo;
        video.modal = true;
        video.rect = {Anchor::Center, {0.f, 0.f}, {10.f, 1.f}};
        video.title = unit_ == AdUnitNetwork::kTestRewardedUnit ? "Test ad" : "Quendrel";
        video.lines = {"Watch to the end to drive on."};
        video.progress = 0.f;
        video.countdown = LocalAdUnitNetwork::kVideoSeconds;
        video.buttons = {cornerButton("skip", "Skip"), visitButton()};
        auto self = shared_from_this();
        // No keepOnScreen() here: the Core already holds the video through its rewarded member.
        videoId_ = core_->overlays.open(std::move(video), [this](const std::string& b) {
            if (b == "visit") {
                raise(*core_, shared_from_this(), &AdObject::onAdLeavingApplication);
            } else {
                // Both "skip" and "close" arrive here. After a skip elapsed_ no longer advances,
                // so no reward follows.
                close();
            }
        });
        raise(*core_, self, &AdObject::onAdOpening);
        core_->post([self] { self->onAdStarted.raise(static_cast<const AdObject*>(self.get()), AdEventArgs{}); });
    }
    void advance(float realSeconds) override {
        deliverLoad(*core_, shared_from_this(), load_);
        Overlay* video = videoId_ ? core_->overlays.find(videoId_) : nullptr;
        if (!video) return;
        // Capped at the full length so that a long frame cannot push progress above 1 or the
        // countdown below 0.
        elapsed_ = std::min(LocalAdUnitNetwork::kVideoSeconds, elapsed_ + realSeconds);
        video->progress = elapsed_ / LocalAdUnitNetwork::kVideoSeconds;
        video->countdown = LocalAdUnitNetwork::kVideoSeconds - elapsed_;
        // elapsed_ stays at the cap while the finished video is open, so without the flag the
        // reward would be posted again on each frame.
        if (elapsed_ >= LocalAdUnitNetwork::kVideoSeconds && !rewarded_) {
            rewarded_ = true;
            // Replaces Skip with Close. The reward is posted now, not on closing, so it is queued
            // ahead of onAdClosed.
            video->buttons = {cornerButton("close", "Close"), visitButton()};
            auto self = shared_from_this();
            core_->post([self] {
                self->onAdRewarded.raise(static_cast<const AdObject*>(self.get()),
                                         Reward{LocalAdUnitNetwork::kRewardType, LocalAdUnitNetwork::kRewardAmount});
            });
        }
    }

private:
    void close() {
        core_->overlays.close(videoId_);
        videoId_ = 0;
        raise(*core_, shared_from_this(), &AdObject::onAdClosed);
    }
    std::shared_ptr<Core> core_;
    std::string unit_;
    LoadState load_;
    int videoId_ = 0;
    float elapsed_ = 0.f;
    bool rewarded_ = false;
};

}  // namespace

// The Core starts without a dispatcher and gets the address of events_ in the body, when the
// members have been constructed.
LocalAdUnitNetwork::LocalAdUnitNetwork(LocalNetwork& network, Overlays& overlays)
    : core_(std::make_shared<Core>(network, overlays, nullptr, this)) {
    core_->events = &events_;
}

LocalAdUnitNetwork::~LocalAdUnitNetwork() {
    // Ad objects may outlive the network; they stop posting events.
    core_->events = nullptr;
    // The ads held here hold the Core in turn, so these references are cleared to break the cycle;
    // otherwise neither would be freed.
    core_->onScreen.clear();
    core_->rewarded.reset();
}

void LocalAdUnitNetwork::initialize(const std::string& appId) {
    initialized_ = true;
    appId_ = appId;
}

// The caller's pointer is what keeps the ad in the frame loop. Dropping it during a load ends that
// load without an event.
std::shared_ptr<InterstitialAd> LocalAdUnitNetwork::createInterstitial(const std::string& unitId) {
    auto ad = std::make_shared<LocalInterstitial>(core_, unitId);
    core_->objects.push_back(ad);
    return ad;
}

std::shared_ptr<BannerView> LocalAdUnitNetwork::createBanner(const std::string& unitId, AdSize size,
                                                             AdPosition position) {
    auto ad = std::make_shared<LocalBanner>(core_, unitId, size, position);
    core_->objects.push_back(ad);
    return ad;
}

// Created on first request and shared afterwards, so handlers added by different callers are
// attached to the same object.
std::shared_ptr<RewardBasedVideoAd> LocalAdUnitNetwork::rewardBasedVideo() {
    if (!core_->rewarded) {
        auto video = std::make_shared<LocalRewardedVideo>(core_);
        core_->rewarded = video;
        core_->objects.push_back(video);
    }
    // LocalAd and RewardBasedVideoAd are unrelated bases of the same object, which takes a dynamic
    // cast to cross. The result shares ownership with the Core.
    return std::dynamic_pointer_cast<RewardBasedVideoAd>(core_->rewarded);
}

void LocalAdUnitNetwork::disconnectAll(const void* owner) {
    // Ads that no longer exist are skipped; their handlers went with them.
    for (auto& weak : core_->objects)
        if (auto ad = weak.lock()) ad->adObject().disconnect(owner);
}

void LocalAdUnitNetwork::recordLoad(std::string kind, std::string unitId, const AdRequest& request) {
    loads_.add(LoadRecord{std::move(kind), std::move(unitId), request});
}

// Loads are timed against realNow, while countdowns and the video add up realSeconds. The clock is
// set first so that loads due this frame end in it.
void LocalAdUnitNetwork::advance(double realNow, float realSeconds) {
    core_->now = realNow;
    std::erase_if(core_->objects, [](const std::weak_ptr<LocalAd>& w) { return w.expired(); });
    // Advancing may create or release objects: work on a snapshot.
    std::vector<std::shared_ptr<LocalAd>> live;
    // Takes over last frame's empty vector with its capacity. The strong pointers put into it keep
    // each ad alive until the loop ends, even if another ad's step releases it.
    live.swap(core_->snapshot);
    for (auto& weak : core_->objects)
        if (auto ad = weak.lock()) live.push_back(std::move(ad));
    for (auto& ad : live) ad->advance(realSeconds);
    // Cleared before the swap back, so that the snapshot keeps only the memory and holds no ad
    // between frames.
    live.clear();
    core_->snapshot.swap(live);
}

}  // namespace quendrel
