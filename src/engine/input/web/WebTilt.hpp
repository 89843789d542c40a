#pragma once
// The phone's tilt in the browser: the page's devicemotion events (gravity
// included, the phone's portrait axes in m/s²) become the input's sensor tilt,
// as SDL's accelerometer does in an app. A browser without a sensor sends no
// such events (or empty ones), and the tilt stays with the keys, as on a desktop.
// Only the web build compiles this (emscripten).
namespace quendrel {

class Input;

class WebTilt {
public:
    explicit WebTilt(Input& input);
    ~WebTilt();
    WebTilt(const WebTilt&) = delete;
    WebTilt& operator=(const WebTilt&) = delete;

    // Called by the browser's devicemotion event.
    void reading(const float portraitAxes[3]);

private:
    Input& input_;
    // Safari on iPhones and iPads reports the acceleration with the opposite sign
    // to the other browsers: its readings are turned over, so tilt steers the same way.
    float sign_ = 1.f;
};

}  // namespace quendrel
