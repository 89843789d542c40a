/*
 * Turns a raw motion reading into a sideways tilt in two steps: a sign chosen from the browser's
 * identity, then a gravity check on the signed axes before they go to landscapeTiltX.
 */
#include "engine/input/BrowserMotion.hpp"

#include <cmath>

#include "engine/input/SdlInputAdapter.hpp"

namespace quendrel {
namespace {
// A real accelerometer always feels gravity; a desktop browser's empty events read zero.
constexpr float kLeastGravity = 1.f;
}  // namespace

float browserMotionSign(const std::string& userAgent, const std::string& platform, int maxTouchPoints) {
    const bool apple = userAgent.find("iPhone") != std::string::npos || userAgent.find("iPad") != std::string::npos ||
                       userAgent.find("iPod") != std::string::npos || (platform == "MacIntel" && maxTouchPoints > 1);
    return apple ? -1.f : 1.f;
}

std::optional<float> browserTiltX(const float reading[3], float sign, bool flipped) {
    const float axes[3] = {sign * reading[0], sign * reading[1], sign * reading[2]};
    const float g = std::sqrt(axes[0] * axes[0] + axes[1] * axes[1] + axes[2] * axes[2]);
    // Written as a negated >= because every comparison with NaN is false. A reading of 0, 0, 0 has
    // length 0 and yields nothing.
    if (!(g >= kLeastGravity)) return std::nullopt;  // NaN too
    return landscapeTiltX(axes, flipped);
}

}  // namespace quendrel
