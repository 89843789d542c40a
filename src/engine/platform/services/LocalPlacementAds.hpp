#pragma once
// The first ad network of this machine: house ads in two placements, the
// default "video" and "rewardedVideo", each a 5-second video with a progress
// bar and a skip button. Placements load after a short delay, by the fill
// setting, and reload after each show; results arrive on the frame thread.
// A video promises a reward only when its show asks for the result.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/services/LocalNetwork.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/PlacementAdNetwork.hpp"
#include "engine/platform/services/RecentRecords.hpp"

namespace quendrel {

class LocalPlacementAds : public PlacementAdNetwork {
public:
    static constexpr const char* kDefaultPlacement = "video";
    static constexpr const char* kRewardedPlacement = "rewardedVideo";
    static constexpr double kLoadSeconds = 1.5;
    static constexpr double kRetrySeconds = 20.0;  // after no fill or no network
    static constexpr float kVideoSeconds = 5.f;
    static constexpr std::size_t kKeptShows = 64;
    static constexpr const char* kRewardCaption = "Watch to the end for your reward.";
    static constexpr const char* kPlainCaption = "Park like a pro.";

    LocalPlacementAds(LocalNetwork& network, Overlays& overlays);

    void initialize(const std::string& gameId, bool testMode) override;
    bool isInitialized() const override { return initialized_; }
    bool isReady() const override { return isReady(kDefaultPlacement); }
    bool isReady(const std::string& placementId) const override;
    void show(const std::string& placementId = {}, ShowOptions options = {}) override;

    void advance(double realNow, float realSeconds);

    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    // The placements shown last (at most kKeptShows), oldest first, and how many in all.
    const std::deque<std::string>& shown() const { return shown_.items(); }
    std::size_t showCount() const { return shown_.total(); }

private:
    enum class State { Loading, Ready, Waiting };
    struct Placement {
        State state = State::Loading;
        double until = 0.0;
    };
    struct Playing {
        int overlayId = 0;
        std::string placement;
        float elapsed = 0.f;
        ShowOptions options;
    };
    // The line under the video's title.
    static const char* caption(const std::string& placement, const ShowOptions& options);
    // Sets the video's card up for a show. The card is kept between shows (the
    // overlays hand it back when it closes), so a show allocates nothing.
    void shapeVideo(const char* line);
    void startLoad(Placement& p);
    void finish(ShowResult result);

    LocalNetwork& network_;
    Overlays& overlays_;
    bool initialized_ = false;
    bool testMode_ = false;
    std::string gameId_;
    double now_ = 0.0;
    std::map<std::string, Placement> placements_;
    std::vector<std::pair<ShowOptions, ShowResult>> results_;  // delivered next frame
    std::vector<std::pair<ShowOptions, ShowResult>> delivering_;  // this frame's, while they are delivered
    Overlay video_;                                               // the card, while no video plays
    std::optional<Playing> playing_;
    RecentRecords<std::string> shown_{kKeptShows};
};

}  // namespace quendrel
