/*
 * Builds the local services over one simulated network and one set of overlays, registers them as
 * a runtime system and drives them each frame. Both lookups, PlatformServices::of and
 * LocalPlatformServices::of, install from the environment when the runtime has no services, so an
 * explicit install must come before either of them for its settings to count. Each frame publishes
 * the loaded scene, then passes the frame clock's real time on to the services that work by time.
 */
#include "engine/platform/services/LocalPlatformServices.hpp"

#include <stdexcept>

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"

namespace quendrel {

LocalPlatformServices::LocalPlatformServices(Runtime& runtime, ServiceSettings settings)
    : runtime_(runtime),
      network_(runtime.app(), settings, [&runtime] { return runtime.screenSize(); }),
      games_(network_, overlays_, runtime.options().dataDirectory),
      placementAds_(network_, overlays_),
      analytics_(runtime.options().dataDirectory),
      usage_(settings, runtime.options().dataDirectory),
      android_(overlays_),
      unitAds_(network_, overlays_) {
    if (settings.noNetwork) runtime.app().setReachabilityOverride(Reachability::NotReachable);
    publishLoadedScene(runtime.loadedSceneIndex());
}

LocalPlatformServices::~LocalPlatformServices() = default;

LocalPlatformServices& LocalPlatformServices::install(Runtime& runtime, ServiceSettings settings) {
    if (runtime.system<PlatformServices>()) {
        Log::warning("The online services are installed already; the new settings are ignored.");
        // This cannot recurse back into install, since a system exists by now; it returns the
        // local services, or throws if those installed are of another kind.
        return of(runtime);
    }
    return runtime.addSystem(std::make_unique<LocalPlatformServices>(runtime, settings));
}

LocalPlatformServices& LocalPlatformServices::of(Runtime& runtime) {
    PlatformServices* existing = runtime.system<PlatformServices>();
    if (!existing) return install(runtime, ServiceSettings::fromEnvironment());
    if (auto* local = dynamic_cast<LocalPlatformServices*>(existing)) return *local;
    throw std::logic_error(
        "The runtime's online services are not the local stand-ins, so they cannot be driven as such.");
}

// A runtime nobody gave services to (a test, a tool) gets the stand-ins.
PlatformServices& PlatformServices::of(Runtime& runtime) {
    if (PlatformServices* existing = runtime.system<PlatformServices>()) return *existing;
    return LocalPlatformServices::install(runtime, ServiceSettings::fromEnvironment());
}

void LocalPlatformServices::setNoNetwork(bool noNetwork) {
    network_.setNoNetwork(noNetwork);
    // Switching the network back on passes an empty override, not a reachable value, so the
    // simulated network does not claim a connection on the device's behalf.
    runtime_.app().setReachabilityOverride(noNetwork ? std::optional(Reachability::NotReachable) : std::nullopt);
}

void LocalPlatformServices::waitForDeliveries() {
    unitAds_.waitForEvents();
    usage_.waitIdle();
}

void LocalPlatformServices::beginFrame() {
    publishLoadedScene(runtime_.loadedSceneIndex());
    const FrameClock& clock = runtime_.clock();
    const double now = clock.realTime();
    const float dt = clock.realDeltaTime();
    overlays_.advance(dt);
    games_.advance(now);
    placementAds_.advance(now, dt);
    unitAds_.advance(now, dt);
    usage_.advance(now, runtime_.hasFocus());
}

}  // namespace quendrel
