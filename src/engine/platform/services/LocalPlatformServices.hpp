#pragma once
// This build's services: the local stand-ins for the games-services client, the
// two ad networks, the two analytics services and the Android bridge, over a
// simulated network. A phone build would construct the real clients instead;
// only the code that makes the services (and tests that drive the stand-ins)
// includes this header.
//
// The system advances the services once per frame on the frame loop's real
// time, so ads, prompts and notices work while the game's time scale is 0.
#include "engine/platform/services/DesktopAndroid.hpp"
#include "engine/platform/services/LocalAdUnitNetwork.hpp"
#include "engine/platform/services/LocalAnalytics.hpp"
#include "engine/platform/services/LocalGamesServices.hpp"
#include "engine/platform/services/LocalNetwork.hpp"
#include "engine/platform/services/LocalPlacementAds.hpp"
#include "engine/platform/services/LocalUsageAnalytics.hpp"
#include "engine/platform/services/Overlays.hpp"
#include "engine/platform/services/PlatformServices.hpp"

namespace quendrel {

class LocalPlatformServices final : public PlatformServices {
public:
    LocalPlatformServices(Runtime& runtime, ServiceSettings settings);
    ~LocalPlatformServices() override;

    // Adds the stand-ins to the runtime (a second install keeps the services
    // there and warns). With noNetwork the device also reports no internet
    // connection.
    static LocalPlatformServices& install(Runtime& runtime, ServiceSettings settings);
    // The runtime's stand-ins; installs them from the environment when the
    // runtime has no services. Fails when other services are installed.
    static LocalPlatformServices& of(Runtime& runtime);

    Overlays& overlays() override { return overlays_; }
    GamesServicesClient& gamesServices() override { return games_; }
    PlacementAdNetwork& placementAds() override { return placementAds_; }
    AdUnitNetwork& unitAds() override { return unitAds_; }
    AnalyticsService& analytics() override { return analytics_; }
    UsageAnalyticsService& usageAnalytics() override { return usage_; }
    AndroidBridge& android() override { return android_; }

    LocalNetwork& network() { return network_; }
    LocalGamesServices& localGamesServices() { return games_; }
    LocalPlacementAds& localPlacementAds() { return placementAds_; }
    LocalAdUnitNetwork& localUnitAds() { return unitAds_; }
    LocalAnalytics& localAnalytics() { return analytics_; }
    LocalUsageAnalytics& localUsageAnalytics() { return usage_; }
    DesktopAndroid& desktopAndroid() { return android_; }

    // Switches the simulated network off or on, for the services and the device.
    void setNoNetwork(bool noNetwork);

    void waitForDeliveries() override;

    void beginFrame() override;

private:
    Runtime& runtime_;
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
