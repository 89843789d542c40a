/*
 * Answers two questions for the local services from their current settings: whether the device
 * counts as online, and whether one ad load gets filled.
 */
#include "engine/platform/services/LocalNetwork.hpp"

namespace quendrel {

// A nonzero seed makes the Random fill decisions repeatable; seed 0 takes one from the random
// device.
LocalNetwork::LocalNetwork(AppServices& app, ServiceSettings settings, std::function<glm::vec2()> screenSize)
    : app_(app),
      settings_(settings),
      screenSize_(std::move(screenSize)),
      random_(settings.seed ? settings.seed : std::random_device{}()) {}

bool LocalNetwork::online() const {
    return !settings_.noNetwork && app_.internetReachability() != Reachability::NotReachable;
}

bool LocalNetwork::fills() {
    switch (settings_.adFill) {
        case AdFill::Always:
            return true;
        case AdFill::Never:
            return false;
        case AdFill::Random:
            return std::bernoulli_distribution(settings_.randomFillChance)(random_);
    }
    return true;
}

}  // namespace quendrel
