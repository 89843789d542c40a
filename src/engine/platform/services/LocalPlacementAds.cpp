#include "engine/platform/services/LocalPlacementAds.hpp"

#include <algorithm>

namespace quendrel {

namespace {
constexpr std::size_t kResultsRoom = 8;
}

LocalPlacementAds::LocalPlacementAds(LocalNetwork& network, Overlays& overlays)
    : network_(network), overlays_(overlays) {
    results_.reserve(kResultsRoom);
    delivering_.reserve(kResultsRoom);
    shapeVideo(kRewardCaption);  // the longer line, so either fits later
}

void LocalPlacementAds::shapeVideo(const char* line) {
    Overlay& video = video_;
    video.id = 0;
    video.kind = OverlayKind::PlacementVideo;
    video.modal = true;
    video.rect = {Anchor::Center, {0.f, 0.f}, {10.f, 1.f}};  // the whole screen on any aspect
    video.title = testMode_ ? "Test ad" : "Quendrel";
    video.lines.resize(1);
    video.lines.front() = line;
    video.progress = 0.f;
    video.countdown = kVideoSeconds;
    video.buttons.resize(1);
    OverlayButton& skip = video.buttons.front();
    skip.id = "skip";
    skip.label = "Skip";
    skip.rect = {Anchor::TopRight, {-0.15f, -0.1f}, {0.22f, 0.14f}};
    skip.enabled = true;
}

void LocalPlacementAds::initialize(const std::string& gameId, bool testMode) {
    if (initialized_) return;
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    for (const char* name : {kDefaultPlacement, kRewardedPlacement}) startLoad(placements_[name]);
}

void LocalPlacementAds::startLoad(Placement& p) {
    p.state = State::Loading;
    p.until = now_ + network_.delay(kLoadSeconds);
}

bool LocalPlacementAds::isReady(const std::string& placementId) const {
    const auto it = placements_.find(placementId);
    return it != placements_.end() && it->second.state == State::Ready && !playing_;
}

void LocalPlacementAds::show(const std::string& placementId, ShowOptions options) {
    const std::string name = placementId.empty() ? std::string(kDefaultPlacement) : placementId;
    if (!isReady(name)) {
        results_.emplace_back(std::move(options), ShowResult::Failed);
        return;
    }
    shown_.add(name);
    shapeVideo(caption(name, options));
    const int id = overlays_.open(std::move(video_), [this](const std::string& button) {
        finish(button == "close" ? ShowResult::Finished : ShowResult::Skipped);
    });
    playing_ = Playing{id, name, 0.f, std::move(options)};
}

const char* LocalPlacementAds::caption(const std::string& placement, const ShowOptions& options) {
    // Only a show whose result someone hears can pay out: the same rewarded
    // placement played at game over, with nobody listening, promises nothing.
    const bool rewarding = placement == kRewardedPlacement && options.resultCallback;
    return rewarding ? kRewardCaption : kPlainCaption;
}

void LocalPlacementAds::finish(ShowResult result) {
    if (!playing_) return;
    // The card comes back with its storage; closed by someone else, it is made again next time.
    video_ = overlays_.take(playing_->overlayId);
    startLoad(placements_[playing_->placement]);
    results_.emplace_back(std::move(playing_->options), result);
    playing_.reset();
}

void LocalPlacementAds::advance(double realNow, float realSeconds) {
    now_ = realNow;
    for (auto& [name, p] : placements_) {
        if (p.state == State::Loading && p.until <= now_) {
            if (network_.online() && network_.fills()) {
                p.state = State::Ready;
            } else {
                p.state = State::Waiting;
                p.until = now_ + network_.delay(kRetrySeconds);
            }
        } else if (p.state == State::Waiting && p.until <= now_) {
            startLoad(p);
        }
    }
    if (playing_) {
        playing_->elapsed = std::min(kVideoSeconds, playing_->elapsed + realSeconds);
        if (Overlay* o = overlays_.find(playing_->overlayId)) {
            o->progress = playing_->elapsed / kVideoSeconds;
            o->countdown = kVideoSeconds - playing_->elapsed;
            if (playing_->elapsed >= kVideoSeconds && !o->button("close"))
                o->buttons = {{"close", "Close", {Anchor::TopRight, {-0.15f, -0.1f}, {0.22f, 0.14f}}}};
        }
    }
    // Results of this frame's presses and failed shows, delivered once each.
    // Swapped with a kept list, so a callback's own show queues for the next frame.
    delivering_.swap(results_);
    for (auto& [options, result] : delivering_)
        if (options.resultCallback) options.resultCallback(result);
    delivering_.clear();
}

}  // namespace quendrel
