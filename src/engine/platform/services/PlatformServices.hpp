#pragma once
// The online services of the running game, as one engine system: the
// games-services client, the two ad networks, the two analytics services, the
// Android bridge and the overlays they put on screen. Game code sees only
// these interfaces; the program decides which clients stand behind them (see
// LocalPlatformServices for this build's stand-ins), so this header pulls in
// none of them.
#include <atomic>

#include "engine/core/EngineSystem.hpp"

namespace quendrel {

class AdUnitNetwork;
class AnalyticsService;
class AndroidBridge;
class GamesServicesClient;
class Overlays;
class PlacementAdNetwork;
class Runtime;
class UsageAnalyticsService;

class PlatformServices : public EngineSystem {
public:
    // The runtime's services; installs the local stand-ins, set up from the
    // environment, when the runtime has none.
    static PlatformServices& of(Runtime& runtime);

    virtual Overlays& overlays() = 0;
    virtual GamesServicesClient& gamesServices() = 0;
    virtual PlacementAdNetwork& placementAds() = 0;
    virtual AdUnitNetwork& unitAds() = 0;
    virtual AnalyticsService& analytics() = 0;
    virtual UsageAnalyticsService& usageAnalytics() = 0;
    virtual AndroidBridge& android() = 0;

    // Blocks until every event the services raised so far has been delivered.
    virtual void waitForDeliveries() = 0;

    // The build index of the loaded scene, readable from the services' threads
    // (published at the start of every frame).
    int loadedSceneIndex() const { return loadedScene_.load(std::memory_order_acquire); }

protected:
    void publishLoadedScene(int index) { loadedScene_.store(index, std::memory_order_release); }

private:
    std::atomic<int> loadedScene_{-1};
};

}  // namespace quendrel
