/*
 * Builds the service clients, several of them sharing one network and one overlay list, attaches
 * them to the runtime as a single system, and drives them each frame. beginFrame publishes the
 * scene index and then advances the timers and services from the runtime's clock. The first call
 * to install or of fixes the settings for that runtime, so an install with chosen settings has to
 * come before any call to of.
 */
#include "engine/platform/services/PlatformServices.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/platform/Log.hpp"

namespace quendrel {

PlatformServices::PlatformServices(Runtime& runtime, ServiceSettings settings)
    : runtime_(runtime),
      network_(runtime.app(), settings, [&runtime] { return runtime.screenSize(); }),
      games_(network_, overlays_, runtime.options().dataDirectory),
      placementAds_(network_, overlays_),
      analytics_(runtime.options().dataDirectory),
      usage_(settings, runtime.options().dataDirectory),
      android_(overlays_),
      unitAds_(network_, overlays_) {
    if (settings.noNetwork) runtime.app().setReachabilityOverride(Reachability::NotReachable);
    loadedScene_.store(runtime.loadedSceneIndex(), std::memory_order_release);
}

PlatformServices::~PlatformServices() = default;

PlatformServices& PlatformServices::install(Runtime& runtime, ServiceSettings settings) {
    if (PlatformServices* existing = runtime.system<PlatformServices>()) {
        Log::warning("The online services are installed already; the new settings are ignored.");
        return *existing;
    }
    return runtime.addSystem(std::make_unique<PlatformServices>(runtime, settings));
}

PlatformServices& PlatformServices::of(Runtime& runtime) {
    if (PlatformServices* existing = runtime.system<PlatformServices>()) return *existing;
    return install(runtime, ServiceSettings::fromEnvironment());
}

// Both are switched together so that the services' requests and the app's reported reachability
// agree; passing nullopt forces no value.
void PlatformServices::setNoNetwork(bool noNetwork) {
    network_.setNoNetwork(noNetwork);
    runtime_.app().setReachabilityOverride(noNetwork ? std::optional(Reachability::NotReachable) : std::nullopt);
}

void PlatformServices::waitForDeliveries() {
    unitAds_.waitForEvents();
    usage_.waitIdle();
}

void PlatformServices::beginFrame() {
    loadedScene_.store(runtime_.loadedSceneIndex(), std::memory_order_release);
    const FrameClock& clock = runtime_.clock();
    const double now = clock.realTime();
    const float dt = clock.realDeltaTime();
    // Overlays are advanced before the services, so one opened during this frame's service updates
    // is not charged this frame's time.
    overlays_.advance(dt);
    games_.advance(now);
    placementAds_.advance(now, dt);
    unitAds_.advance(now, dt);
    usage_.advance(now, runtime_.hasFocus());
}

}  // namespace quendrel
