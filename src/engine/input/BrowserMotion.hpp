#pragma once
// A browser's devicemotion reading as the game's sideways tilt. Browsers give the
// acceleration including gravity on the phone's portrait axes in m/s², as SDL's
// accelerometer does, except Safari on iPhones and iPads, which gives it with the
// opposite sign: its readings are turned over first, so tilting the phone the
// same way steers the same way in every browser.
#include <optional>
#include <string>

namespace quendrel {

// -1 for Safari's engine on an iPhone, iPod or iPad (an iPad says it is a Mac
// with touch points), +1 for every other browser.
float browserMotionSign(const std::string& userAgent, const std::string& platform, int maxTouchPoints);

// The sideways tilt in g for a phone in landscape (flipped: the other
// landscape), or nothing when the reading feels no gravity (a desktop
// browser's empty event, or a reading that did not arrive).
std::optional<float> browserTiltX(const float readingAxes[3], float motionSign, bool flipped);

}  // namespace quendrel
