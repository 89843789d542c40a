#include "engine/input/SdlInputAdapter.hpp"

#include <SDL2/SDL.h>

#include <algorithm>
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
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return Key::Confirm;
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

// A gamepad's buttons by their place on the pad (A is the bottom face button).
std::optional<Key> padKeyOf(std::uint8_t button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::Confirm;
        case SDL_CONTROLLER_BUTTON_B: return Key::Back;
        case SDL_CONTROLLER_BUTTON_X: return Key::LookBack;
        case SDL_CONTROLLER_BUTTON_Y: return Key::Camera;
        case SDL_CONTROLLER_BUTTON_START: return Key::Pause;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::UpArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::DownArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::LeftArrow;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::RightArrow;
        default: return std::nullopt;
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
    for (const Pad& pad : pads_)
        if (pad.controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad.controller));
}

void SdlInputAdapter::padAdded(int deviceIndex) {
    // SDL names a pad by its device index when it arrives and by its instance
    // id from then on. A pad that cannot be opened (one a test announces) is
    // still counted under its index, so that its removal is seen.
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    const std::int32_t id =
        controller ? SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller)) : deviceIndex;
    for (const Pad& pad : pads_)
        if (pad.id == id) {  // SDL also reports the pads found at start-up
            if (controller) SDL_GameControllerClose(controller);
            return;
        }
    pads_.push_back({id, controller});
    input_.padAdded();
}

void SdlInputAdapter::padRemoved(std::int32_t instanceId) {
    auto it = std::find_if(pads_.begin(), pads_.end(), [instanceId](const Pad& p) { return p.id == instanceId; });
    if (it == pads_.end()) return;
    if (it->controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(it->controller));
    pads_.erase(it);
    input_.padRemoved();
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
        case SDL_CONTROLLERDEVICEADDED:
            padAdded(event.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            padRemoved(event.cdevice.which);
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            if (auto key = padKeyOf(event.cbutton.button))
                input_.padKey(*key, event.type == SDL_CONTROLLERBUTTONDOWN);
            break;
        case SDL_CONTROLLERAXISMOTION: {
            const float value = event.caxis.value / 32767.f;
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) input_.padAxis(PadAxis::SteerX, value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT) input_.padAxis(PadAxis::Gas, value);
            if (event.caxis.axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT) input_.padAxis(PadAxis::Brake, value);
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
