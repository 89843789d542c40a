#pragma once
// The loading screen: asks the ads component for an interstitial and opens the
// scene in LevelsManager::levelToLoad after 5 seconds of game time. The ads
// component cuts the wait to 1 second when the interstitial closes or fails to
// load; it does so from the ad network's event thread while the frame loop
// counts down, so Timer is atomic and counted down with fetch_sub, which cannot
// lose a store made between the read and the write.
#include <atomic>

#include "engine/core/Component.hpp"
#include "game/core/LevelState.hpp"

namespace quendrel {

class LoadingScript : public Cloneable<LoadingScript> {
public:
    static constexpr float kWaitSeconds = LevelState::kLoadingSeconds;
    // Seconds left on the game's loading screen; 5 when the game starts.
    static std::atomic<float>& Timer(Runtime& runtime) { return LevelState::of(runtime).loadingTimer; }

    void onFirstFrame() override;
    void onFrame() override;
};

}  // namespace quendrel
