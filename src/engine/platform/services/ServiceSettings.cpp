/*
 * Turns environment variables into a settings record, starting from the defaults and overwriting
 * only what a variable validly sets. The lookup is passed in, so another source can replace the
 * process environment; a null from it means unset.
 */
#include "engine/platform/services/ServiceSettings.hpp"

#include <cstdlib>
#include <string>

#include "engine/platform/Log.hpp"

namespace quendrel {
namespace {

// "1", "true", "yes", "on" and their opposites; nothing for anything else.
std::optional<bool> readFlag(const char* name, const char* value) {
    const std::string v = value;
    if (v == "1" || v == "true" || v == "yes" || v == "on") return true;
    // A variable that is set but empty counts as off, without a warning. Matching is exact, so
    // TRUE is rejected.
    if (v == "0" || v == "false" || v == "no" || v == "off" || v.empty()) return false;
    Log::warning(std::string("The environment variable ") + name + " has the value '" + v +
                 "'; expected 1 or 0. It is ignored.");
    return std::nullopt;
}

}  // namespace

ServiceSettings ServiceSettings::fromEnvironment() {
    return fromEnvironment([](const char* name) { return std::getenv(name); });
}

ServiceSettings ServiceSettings::fromEnvironment(const std::function<const char*(const char*)>& lookup) {
    ServiceSettings s;
    if (const char* fill = lookup("QUENDREL_AD_FILL")) {
        const std::string v = fill;
        if (v == "always") {
            s.adFill = AdFill::Always;
        } else if (v == "never") {
            s.adFill = AdFill::Never;
        } else if (v == "random") {
            s.adFill = AdFill::Random;
        } else {
            // Nothing is assigned here, so adFill keeps its default, Always. An empty value lands
            // here too, unlike an empty flag.
            Log::warning("The environment variable QUENDREL_AD_FILL has the value '" + v +
                         "'; expected always, never or random. Ads are always filled.");
        }
    }
    auto flag = [&](const char* name, bool& target) {
        if (const char* v = lookup(name))
            if (auto f = readFlag(name, v)) target = *f;
    };
    flag("QUENDREL_NO_NETWORK", s.noNetwork);
    flag("QUENDREL_SIGN_IN_FAILS", s.signInFails);
    flag("QUENDREL_ANALYTICS_DEPENDENCIES_FAIL", s.dependencyCheckFails);
    return s;
}

}  // namespace quendrel
