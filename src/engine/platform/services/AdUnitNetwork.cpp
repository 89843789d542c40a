/*
 * Removes an owner's handlers from an ad object by going through its events one by one, so a new
 * event needs its own line here.
 */
#include "engine/platform/services/AdUnitNetwork.hpp"

namespace quendrel {

void AdObject::disconnect(const void* owner) {
    onAdLoaded.disconnect(owner);
    onAdFailedToLoad.disconnect(owner);
    onAdOpening.disconnect(owner);
    onAdClosed.disconnect(owner);
    onAdLeavingApplication.disconnect(owner);
}

void RewardBasedVideoAd::disconnect(const void* owner) {
    AdObject::disconnect(owner);
    onAdStarted.disconnect(owner);
    onAdRewarded.disconnect(owner);
}

}  // namespace quendrel
