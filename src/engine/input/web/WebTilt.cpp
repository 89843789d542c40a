#include "engine/input/web/WebTilt.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "engine/input/BrowserMotion.hpp"
#include "engine/input/Input.hpp"

// clang-format off
EM_JS(int, quendrel_js_screen_angle, (), {
    if (typeof screen !== 'undefined' && screen.orientation && typeof screen.orientation.angle === 'number')
        return screen.orientation.angle;
    if (typeof window !== 'undefined' && typeof window.orientation === 'number') return window.orientation;
    return 0;
});
// What browserMotionSign() needs to know Safari on an iPhone or iPad: the user
// agent, the platform, the touch points, as "agent\nplatform\npoints".
EM_JS(int, quendrel_js_motion_browser, (char* out, int size), {
    var n = typeof navigator === 'undefined' ? {} : navigator;
    var text = (n.userAgent || "") + '\n' + (n.platform || "") + '\n' + (n.maxTouchPoints || 0);
    stringToUTF8(text, out, size);
    return lengthBytesUTF8(text);
});
// clang-format on

namespace quendrel {
namespace {
float motionSignOfThisBrowser() {
    std::string text(1024, '\0');
    const int length = quendrel_js_motion_browser(text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::clamp(length, 0, static_cast<int>(text.size()) - 1)));
    const std::size_t a = text.find('\n'), b = text.find('\n', a == std::string::npos ? a : a + 1);
    if (a == std::string::npos || b == std::string::npos) return browserMotionSign(text, "", 0);
    return browserMotionSign(text.substr(0, a), text.substr(a + 1, b - a - 1), std::atoi(text.c_str() + b + 1));
}

// emscripten 3.1.6 never fills supportedFields: a missing reading arrives as NaN
// (or zero), which reading() turns away.
EM_BOOL onMotion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
    const float axes[3] = {static_cast<float>(e->accelerationIncludingGravityX),
                           static_cast<float>(e->accelerationIncludingGravityY),
                           static_cast<float>(e->accelerationIncludingGravityZ)};
    static_cast<WebTilt*>(user)->reading(axes);
    return EM_FALSE;
}
}  // namespace

WebTilt::WebTilt(Input& input) : input_(input), sign_(motionSignOfThisBrowser()) {
    emscripten_set_devicemotion_callback(this, EM_FALSE, onMotion);
}

WebTilt::~WebTilt() { emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr); }

void WebTilt::reading(const float given[3]) {
    // The screen turned 90° (right side up) or 270° (the other landscape).
    const int angle = quendrel_js_screen_angle();
    const bool flipped = angle == 270 || angle == -90;
    if (const std::optional<float> tilt = browserTiltX(given, sign_, flipped)) input_.sensorAccelerationX(*tilt);
}

}  // namespace quendrel
