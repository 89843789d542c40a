#include "game/menus/LoadingScript.hpp"

#include "engine/core/Runtime.hpp"
#include "game/core/LevelState.hpp"
#include "game/services/AdsManager.hpp"

namespace quendrel {

void LoadingScript::onFirstFrame() {
    runtime().clock().setTimeScale(1.f);
    Timer(runtime()).store(kWaitSeconds);
    // Without an ads component the screen simply waits its 5 seconds.
    if (AdsManager* ads = AdsManager::Instance(runtime())) ads->ShowInterstitial();
}

void LoadingScript::onFrame() {
    Runtime& rt = runtime();
    // fetch_sub as a compare-and-swap loop: the web build's standard library has no float fetch_sub.
    const float dt = rt.clock().deltaTime();
    std::atomic<float>& left = Timer(rt);
    float timer = left.load();
    while (!left.compare_exchange_weak(timer, timer - dt)) {
    }
    // Read again: a shortcut stored by the ad thread just now still counts.
    if (left.load() <= 0.f) rt.loadScene(LevelState::of(rt).levelToLoad);
}

}  // namespace quendrel
