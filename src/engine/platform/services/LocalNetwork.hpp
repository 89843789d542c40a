#pragma once
// What the local services share: their settings, whether the device is online,
// the fill decision of ad loads, the length of simulated delays, the screen.
#include <functional>
#include <glm/vec2.hpp>
#include <mutex>
#include <random>

#include "engine/platform/AppServices.hpp"
#include "engine/platform/services/ServiceSettings.hpp"

namespace quendrel {

class LocalNetwork {
public:
    LocalNetwork(AppServices& app, ServiceSettings settings, std::function<glm::vec2()> screenSize);

    const ServiceSettings& settings() const { return settings_; }
    void setNoNetwork(bool noNetwork) { settings_.noNetwork = noNetwork; }
    void setAdFill(AdFill fill) { settings_.adFill = fill; }
    void setSignInFails(bool fails) { settings_.signInFails = fails; }

    // Frame thread. Offline when the setting says so or the device reports no connection.
    bool online() const;
    // Whether one ad load is filled, by the fill setting.
    bool fills();
    // A simulated network delay of the given seconds.
    double delay(double seconds) const { return seconds * settings_.delayScale; }
    glm::vec2 screenSize() const { return screenSize_ ? screenSize_() : glm::vec2{1280.f, 720.f}; }

private:
    AppServices& app_;
    ServiceSettings settings_;
    std::function<glm::vec2()> screenSize_;
    std::mt19937 random_;
};

}  // namespace quendrel
