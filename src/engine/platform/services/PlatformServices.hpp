#pragma once
// The online services of the running game, as one engine system: the
// games-services client, the two ad networks, the two analytics services, the
// Android bridge and the overlays they put on screen. This build carries the
// local stand-ins; a phone build would construct the real clients here, and the
// game, which sees only the interfaces, would not change.
//
// The system advances the services once per frame on the frame loop's real
// time, so ads, prompts and notices work while the game's time scale is 0.
#include <atomic>
#include <memory>

#include "engine/core/EngineSystem.hpp"
#include "engine/platform/services/DesktopAndroid.hpp"
#include "engine/platform/services/LocalAdUnitNetwork.hpp"
#include "engine/platform/services/LocalAnalytics.hpp"
#include "engine/platform/services/LocalGamesServices.hpp"
#include "engine/platform/services/LocalNetwork.hpp"
#include "engine/platform/services/LocalPlacementAds.hpp"
#include "engine/platform/services/LocalUsageAnalytics.hpp"
#include "engine/platform/services/Overlays.hpp"

namespace quendrel {

class Runtime;

class PlatformServices : public EngineSystem {
public:
    PlatformServices(Runtime& runtime, ServiceSettings settings);
    ~PlatformServices() override;

    // Adds the services to the runtime (a second install keeps the first and
    // warns). With noNetwork the device also reports no internet connection.
    static PlatformServices& install(Runtime& runtime, ServiceSettings settings);
    // The runtime's services; installs them from the environment when missing.
    static PlatformServices& of(Runtime& runtime);

    Overlays& overlays() { return overlays_; }
    GamesServicesClient& gamesServices() { return games_; }
    PlacementAdNetwork& placementAds() { return placementAds_; }
    AdUnitNetwork& unitAds() { return unitAds_; }
    AnalyticsService& analytics() { return analytics_; }
    UsageAnalyticsService& usageAnalytics() { return usage_; }
    AndroidBridge& android() { return android_; }

    // The local stand-ins, for tests and the desktop program.
    LocalNetwork& network() { return network_; }
    LocalGamesServices& localGamesServices() { return games_; }
    LocalPlacementAds& localPlacementAds() { return placementAds_; }
    LocalAdUnitNetwork& localUnitAds() { return unitAds_; }
    LocalAnalytics& localAnalytics() { return analytics_; }
    LocalUsageAnalytics& localUsageAnalytics() { return usage_; }
    DesktopAndroid& desktopAndroid() { return android_; }

    // Switches the simulated network off or on, for the services and the device.
    void setNoNetwork(bool noNetwork);

    // The build index of the loaded scene, readable from the services' threads
    // (published at the start of every frame).
    int loadedSceneIndex() const { return loadedScene_.load(std::memory_order_acquire); }

    // Blocks until every event the services raised so far has been delivered.
    void waitForDeliveries();

    void beginFrame() override;

private:
    Runtime& runtime_;
    std::atomic<int> loadedScene_{-1};
    Overlays overlays_;
    LocalNetwork network_;
    LocalGamesServices games_;
    LocalPlacementAds placementAds_;
    LocalAnalytics analytics_;
    LocalUsageAnalytics usage_;
    DesktopAndroid android_;
    LocalAdUnitNetwork unitAds_;  // last: its event thread stops first
};

}  // namespace quendrel
