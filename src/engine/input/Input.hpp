#pragma once
// The player's input as the game sees it, fixed for the length of a frame:
// touches, keys and the tilt of the phone. Events arrive between frames (from
// the SDL adapter, or from a test or the demo through the same calls) and are
// turned into the frame's state in beginFrame. Each touch or key changes phase
// at most once per frame, so a tap shorter than a frame still shows as down in
// one frame and up in the next.
//
// Pixels have their origin at the bottom left of the screen, y up.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.hpp"
#include "engine/core/FlatMap.hpp"
#include "engine/input/InputFrame.hpp"

namespace quendrel {

class Runtime;
class ControlKit;
class UiInput;
class ButtonFocus;

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};       // pixels, bottom-left origin
    glm::vec2 deltaPosition{0.f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    bool finished() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

// Escape, the Android back key and a gamepad's B are the one key Back. A
// gamepad's buttons arrive as keys too: its D-pad as the arrows, A (and Enter
// on a keyboard) as Confirm, and LookBack, Camera and Pause for the level.
enum class Key {
    Back, Digit1, Digit2, Digit3, UpArrow, DownArrow, LeftArrow, RightArrow, W, A, S, D,
    Confirm, LookBack, Camera, Pause, Count
};

// A gamepad's analogue inputs: the left stick's sideways axis and the two triggers.
enum class PadAxis { SteerX, Gas, Brake };

class Input : public EngineSystem {
public:
    // How fast the desktop's key-driven tilt moves toward its target, per second.
    static constexpr float kKeyTiltRate = 4.f;

    explicit Input(Runtime& runtime);
    ~Input() override;

    // The runtime's input; one is added when it has none.
    static Input& of(Runtime& runtime);

    // --- the frame's state ---
    // Touches down this frame, plus those that ended this frame (phase Ended/Canceled).
    int touchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& touch(int index) const { return touches_.at(static_cast<std::size_t>(index)); }
    const std::vector<Touch>& touches() const { return touches_; }
    bool keyHeld(Key key) const;
    bool keyWentDown(Key key) const;  // pressed in this frame
    bool keyWentUp(Key key) const;    // released in this frame
    // Sideways tilt, -1 (left) .. 1 (right), in units of g: the phone's
    // accelerometer, or on desktop the tilt keys (left/right arrows, A/D).
    float accelerationX() const { return playback_ ? playback_->tilt : accelerationX_; }
    bool hasTiltSensor() const { return sensorSeen_; }

    // While a replay plays, the driving controls (the kit's buttons and wheel,
    // the tilt) read this recorded frame instead of the player; null: the player.
    void setPlayback(const InputFrame* frame) { playback_ = frame; }
    const InputFrame* playback() const { return playback_; }

    Runtime& runtime() const { return runtime_; }
    ControlKit& controlKit() { return *kit_; }
    const ControlKit& controlKit() const { return *kit_; }

    // --- events (the SDL adapter, tests and the demo) ---
    void touchDown(std::int64_t id, glm::vec2 pixels);
    void touchMove(std::int64_t id, glm::vec2 pixels);
    void touchUp(std::int64_t id, glm::vec2 pixels);
    void touchCancel(std::int64_t id);
    void keyDown(Key key);
    void keyUp(Key key);
    // A sensor reading, in g; from then on the sensor, not the keys, gives the tilt.
    void sensorAccelerationX(float g);
    // Lifts every finger and key (focus lost).
    void releaseAll();

    // --- gamepads (the SDL adapter and tests) ---
    // A pad's button, as the key it stands for; the pad's keys are let go when it leaves.
    void padKey(Key key, bool down);
    // A pad's analogue reading: the stick -1 (left) .. 1 (right), a trigger 0 .. 1.
    void padAxis(PadAxis axis, float value);
    void padAdded();
    // A pad was unplugged: its keys and axes are let go, and padLost() reads
    // true for the next frame, so a level can pause.
    void padRemoved();

    // Stick steering after its dead zone, -1 .. 1; the D-pad gives a full turn
    // while the stick rests.
    float padSteering() const;
    bool padGas() const { return padGas_ >= kTriggerPressed; }
    bool padBrake() const { return padBrake_ >= kTriggerPressed; }
    bool padLost() const { return padLost_; }
    int padCount() const { return padCount_; }
    // How far a trigger goes down before it counts as pressed, and the stick's dead zone.
    static constexpr float kTriggerPressed = 0.25f;
    static constexpr float kStickDeadZone = 0.15f;

    void beginFrame() override;

private:
    enum class EventKind { Down, Move, Up, Cancel };
    struct TouchEvent {
        EventKind kind;
        std::int64_t id;
        glm::vec2 pixels;
    };
    struct KeyEvent {
        Key key;
        bool down;
    };
    void applyTouchEvents();
    void applyKeyEvents();
    void easeKeyTilt(float dt);
    int freeFingerId() const;

    Runtime& runtime_;
    std::unique_ptr<ControlKit> kit_;
    std::unique_ptr<UiInput> ui_;
    std::unique_ptr<ButtonFocus> focus_;
    // The queues, and what waits in them for the next frame. Kept between
    // frames so that queueing allocates nothing once they have grown.
    std::vector<TouchEvent> touchEvents_, deferredTouches_;
    std::vector<KeyEvent> keyEvents_, deferredKeys_;
    std::vector<std::int64_t> changedIds_, deferredIds_;
    std::vector<Touch> touches_;
    FlatMap<std::int64_t, int> fingerOfId_;  // live touches: event id -> finger id
    FlatMap<int, glm::vec2> frameStart_;     // by finger id: where the touch was when the frame began
    bool held_[static_cast<int>(Key::Count)] = {};
    bool wentDown_[static_cast<int>(Key::Count)] = {};
    bool wentUp_[static_cast<int>(Key::Count)] = {};
    float accelerationX_ = 0.f;
    float sensorX_ = 0.f;
    bool sensorSeen_ = false;
    const InputFrame* playback_ = nullptr;
    bool padHeld_[static_cast<int>(Key::Count)] = {};  // keys a pad holds down
    float padStick_ = 0.f, padGas_ = 0.f, padBrake_ = 0.f;
    int padCount_ = 0;
    bool padLostPending_ = false, padLost_ = false;
};

}  // namespace quendrel
