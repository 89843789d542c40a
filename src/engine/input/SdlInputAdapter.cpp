#include "engine/input/SdlInputAdapter.hpp"

#include <SDL2/SDL.h>

#include <optional>

#include "engine/core/Runtime.hpp"
#include "engine/input/Input.hpp"

namespace quendrel {
namespace {
constexpr float kStandardGravity = 9.80665f;

std::optional<Key> keyOf(const SDL_KeyboardEvent& k) {
    switch (k.keysym.sym) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            return Key::Back;
        default:
            break;
    }
    // The rest by position, so WASD and the digit row work on any layout.
    switch (k.keysym.scancode) {
        case SDL_SCANCODE_1:
            return Key::Digit1;
        case SDL_SCANCODE_2:
            return Key::Digit2;
        case SDL_SCANCODE_3:
            return Key::Digit3;
        case SDL_SCANCODE_UP:
            return Key::UpArrow;
        case SDL_SCANCODE_DOWN:
            return Key::DownArrow;
        case SDL_SCANCODE_LEFT:
            return Key::LeftArrow;
        case SDL_SCANCODE_RIGHT:
            return Key::RightArrow;
        case SDL_SCANCODE_W:
            return Key::W;
        case SDL_SCANCODE_A:
            return Key::A;
        case SDL_SCANCODE_S:
            return Key::S;
        case SDL_SCANCODE_D:
            return Key::D;
        default:
            return std::nullopt;
    }
}

// SDL numbers fingers per touch device; the mouse is device SDL_MOUSE_TOUCHID.
std::int64_t touchKey(const SDL_TouchFingerEvent& f) {
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(f.touchId) << 20) ^
                                     static_cast<std::uint64_t>(f.fingerId));
}
}  // namespace

float landscapeTiltX(const float portraitAxes[3], bool flipped) {
    // Landscape with the phone's right side up: the screen's right is the
    // phone's -y, and the sensor reads the push against gravity, so tipping the
    // right edge down raises the y reading.
    const float x = portraitAxes[1] / kStandardGravity;
    return flipped ? -x : x;
}

void SdlInputAdapter::setHints() {
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_ACCELEROMETER_AS_JOYSTICK, "0");
}

void SdlInputAdapter::openSensors() {
    if (sensor_) return;
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        sensor_ = SDL_SensorOpen(i);
        if (sensor_) return;
    }
}

SdlInputAdapter::~SdlInputAdapter() {
    if (sensor_) SDL_SensorClose(static_cast<SDL_Sensor*>(sensor_));
}

void SdlInputAdapter::handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            const glm::vec2 screen = input_.runtime().screenSize();
            // SDL: 0..1 from the top left; the game: pixels from the bottom left.
            const glm::vec2 pixels{f.x * screen.x, (1.f - f.y) * screen.y};
            const std::int64_t id = touchKey(f);
            if (event.type == SDL_FINGERDOWN) input_.touchDown(id, pixels);
            if (event.type == SDL_FINGERMOTION) input_.touchMove(id, pixels);
            if (event.type == SDL_FINGERUP) input_.touchUp(id, pixels);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            // The mouse already came as a finger (SDL_HINT_MOUSE_TOUCH_EVENTS), and
            // mouse events made from real touches (which == SDL_TOUCH_MOUSEID) would
            // count a finger twice: touches come from finger events only.
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (event.key.repeat) break;
            if (auto key = keyOf(event.key)) {
                if (event.type == SDL_KEYDOWN)
                    input_.keyDown(*key);
                else
                    input_.keyUp(*key);
            }
            break;
        }
        case SDL_SENSORUPDATE: {
            // Only the accelerometer is opened, so every update is its reading.
            const bool flipped = SDL_GetDisplayOrientation(0) == SDL_ORIENTATION_LANDSCAPE_FLIPPED;
            input_.sensorAccelerationX(landscapeTiltX(event.sensor.data, flipped));
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.releaseAll();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            input_.releaseAll();
            break;
        default:
            break;
    }
}

}  // namespace quendrel
