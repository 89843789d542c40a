#pragma once
// Feeds SDL's events to the Input system. The program's loop owns
// SDL_PollEvent and hands every event here. Touches come from finger events
// only: on desktop SDL_HINT_MOUSE_TOUCH_EVENTS makes the mouse arrive as a
// finger too, and every mouse event is ignored, so a click is one touch, never two.
// Game controllers (SDL_INIT_GAMECONTROLLER) are opened as they are plugged in.
#include <cstdint>
#include <vector>

union SDL_Event;

namespace quendrel {

class Input;

class SdlInputAdapter {
public:
    explicit SdlInputAdapter(Input& input) : input_(input) {}

    // Before SDL_Init: mouse as touch, the Android back key as a key, the
    // accelerometer as a sensor rather than a joystick.
    static void setHints();
    // After SDL_Init with SDL_INIT_SENSOR: opens the accelerometer if the device has one.
    void openSensors();
    ~SdlInputAdapter();

    void handle(const SDL_Event& event);

private:
    void padAdded(int deviceIndex);
    void padRemoved(std::int32_t instanceId);

    struct Pad {
        std::int32_t id;
        void* controller;  // SDL_GameController*, null when it could not be opened
    };
    Input& input_;
    std::vector<Pad> pads_;
    void* sensor_ = nullptr;  // SDL_Sensor*
};

// The sideways tilt in g from an accelerometer reading (m/s², the phone's
// portrait axes) for a phone held in landscape; flipped for the other landscape.
float landscapeTiltX(const float portraitAxes[3], bool flipped);

}  // namespace quendrel
