#pragma once
// Settings of the local stand-ins for the online services (games services, ad
// networks, analytics), so that every failure path can be played on a desktop
// and set up by a test. The program reads them from the environment:
//   QUENDREL_AD_FILL=always|never|random   whether ad loads are filled
//   QUENDREL_NO_NETWORK=1                  every online request fails as offline
//   QUENDREL_SIGN_IN_FAILS=1               the games-services sign-in is refused
//   QUENDREL_ANALYTICS_DEPENDENCIES_FAIL=1 the usage analytics check reports missing parts
#include <cstdint>
#include <functional>
#include <optional>

namespace quendrel {

enum class AdFill { Always, Never, Random };

struct ServiceSettings {
    AdFill adFill = AdFill::Always;
    double randomFillChance = 0.7;  // share of filled loads with AdFill::Random
    bool noNetwork = false;
    bool signInFails = false;
    bool dependencyCheckFails = false;
    // Multiplies every simulated network delay (0 answers in the next frame).
    float delayScale = 1.f;
    // Seed of the random fill; 0 draws one from the system.
    std::uint32_t seed = 0;

    // Reads the QUENDREL_... variables above; a value that cannot be read is
    // reported in the log and leaves its default.
    static ServiceSettings fromEnvironment();
    static ServiceSettings fromEnvironment(const std::function<const char*(const char*)>& lookup);
};

}  // namespace quendrel
