// The continue after an empty meter: by a rewarded video of either ad network,
// or straight away with the continue button.
#include "engine/core/Runtime.hpp"
#include "engine/platform/AppServices.hpp"
#include "engine/platform/Log.hpp"
#include "engine/platform/services/AndroidBridge.hpp"
#include "engine/platform/services/PlacementAdNetwork.hpp"
#include "engine/platform/services/PlatformServices.hpp"
#include "engine/replay/InputTape.hpp"
#include "game/core/AttemptReplay.hpp"
#include "game/core/GameAudio.hpp"
#include "game/hud/General.hpp"
#include "game/services/AdsManager.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {
namespace {
constexpr const char* kRewardedPlacement = "rewardedVideo";
constexpr const char* kNoVideoMessage = "Sorry! No Video Available Right Now. Try Again Later";
}  // namespace

// Tries the sources in order: offline it returns without a message, then the placement network,
// then the loaded video of AdsManager, and a toast only if neither has one. Nothing is refilled
// here; the reward arrives later.
void General::ViewVideoAd() {
    Runtime& rt = runtime();
    if (rt.app().internetReachability() == Reachability::NotReachable) return;
    PlatformServices& services = PlatformServices::of(rt);
    // Ask about the placement that is then shown, not the network's default one.
    if (services.placementAds().isReady(kRewardedPlacement)) {
        ShowAD(kRewardedPlacement);
        return;
    }
    AdsManager* ads = AdsManager::Instance(runtime());
    if (ads && ads->rewardBasedVideo && ads->rewardBasedVideo->isLoaded()) {
        // No callback is passed here: onFrame polls rewardedAdComplete, calls continueRefill and
        // clears the flag, so one reward refills once.
        ads->ShowRewardedVideo();
        return;
    }
    AndroidBridge& android = services.android();
    JavaClass toast = android.findClass("android.widget.Toast");
    const std::int32_t duration = toast.getStatic<std::int32_t>("LENGTH_LONG");
    JavaObject shown =
        JavaObject::from(toast.callStatic("makeText", android.hostActivity(), kNoVideoMessage, duration));
    // makeText only builds the toast; without show nothing would appear.
    if (shown) shown.call("show");
}

void General::ShowAD(const std::string& zone) {
    // The callback may run after the scene has changed, so it holds a Ref and checks it instead of
    // capturing a bare this.
    Ref<General> self = this;
    ShowOptions options;
    options.resultCallback = [self](ShowResult result) {
        if (General* hub = self.get()) hub->AdCallbackhanler(static_cast<int>(result));
    };
    PlatformServices::of(runtime()).placementAds().show(zone, std::move(options));
}

// Only a video watched to its end pays; a failed or skipped one leaves the continue offer as it
// was.
void General::AdCallbackhanler(int result) {
    switch (static_cast<ShowResult>(result)) {
        case ShowResult::Failed:
            Log::debug("Ad failed");
            break;
        case ShowResult::Skipped:
            Log::debug("Ad Skipped");
            break;
        case ShowResult::Finished:
            // The same mark as onFrame sets for the other network's reward, also ahead of the
            // refill.
            InputTape::of(runtime()).mark(static_cast<int>(HudMark::VideoReward));
            continueRefill();
            break;
        default:
            break;
    }
}

void General::continueRefill() {
    // A won level stays won: a late video reward must not restart time and
    // driving under the complete panel.
    if (levelWon_) return;
    CarController::healthValue(runtime()) += CarController::kHit;
    // While the fill is not above 0, onFrame raises beforeGameOver and switches the car off every
    // frame, so the continue holds only with a refilled meter.
    if (Image* meter = starsFG.get()) meter->setFillAmount(CarController::kHit);
    if (SceneObject* car = activeCarController.get())
        if (CarController* controller = car->get<CarController>()) controller->setEnabled(true);
    if (levelComplete(runtime())) levelComplete(runtime()) = false;
    // Cleared along with the latch: left true with _once false, decideEndSequence would start
    // BeforeGameOverScreen again.
    beforeGameOver(runtime()) = false;
    // winHeld_ stays as it is: if the last car was parked during the loss sequence, the next
    // decideEndSequence finds the latch free and starts the win.
    _once = false;
    runtime().clock().setTimeScale(1.f);
    // Reverses BeforeGameOverScreen, which hid the controls and put up the offer.
    if (SceneObject* controls = mainControls.get()) controls->setActive(true);
    if (SceneObject* offer = beforeGameOverPanel.get()) offer->setActive(false);
    if (SceneObject* paused = pausePanel.get()) paused->setActive(false);  // driving again, not paused
    setGlobalAudioPause(runtime(), false);
}

}  // namespace quendrel
