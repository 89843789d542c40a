#include "engine/input/web/WebTilt.hpp"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "engine/input/Input.hpp"
#include "engine/input/SdlInputAdapter.hpp"

// clang-format off
EM_JS(int, quendrel_js_screen_angle, (), {
    if (typeof screen !== 'undefined' && screen.orientation && typeof screen.orientation.angle === 'number')
        return screen.orientation.angle;
    if (typeof window !== 'undefined' && typeof window.orientation === 'number') return window.orientation;
    return 0;
});
// Whether the browser is Safari's engine on an iPhone or iPad (iPads say they are Macs, with touch).
EM_JS(int, quendrel_js_apple_motion, (), {
    if (typeof navigator === 'undefined') return 0;
    var ua = navigator.userAgent || "";
    return /iPhone|iPad|iPod/.test(ua) || (navigator.platform === 'MacIntel' && navigator.maxTouchPoints > 1) ? 1 : 0;
});
// clang-format on

namespace quendrel {
namespace {
// A real accelerometer always feels gravity; a desktop browser's empty events read zero.
constexpr float kLeastGravity = 1.f;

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

WebTilt::WebTilt(Input& input) : input_(input), sign_(quendrel_js_apple_motion() ? -1.f : 1.f) {
    emscripten_set_devicemotion_callback(this, EM_FALSE, onMotion);
}

WebTilt::~WebTilt() { emscripten_set_devicemotion_callback(nullptr, EM_FALSE, nullptr); }

void WebTilt::reading(const float given[3]) {
    const float portraitAxes[3] = {sign_ * given[0], sign_ * given[1], sign_ * given[2]};
    const float g = std::sqrt(portraitAxes[0] * portraitAxes[0] + portraitAxes[1] * portraitAxes[1] +
                              portraitAxes[2] * portraitAxes[2]);
    if (!(g >= kLeastGravity)) return;
    // The screen turned 90° (right side up) or 270° (the other landscape).
    const int angle = quendrel_js_screen_angle();
    const bool flipped = angle == 270 || angle == -90;
    input_.sensorAccelerationX(landscapeTiltX(portraitAxes, flipped));
}

}  // namespace quendrel
