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

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    glm::vec2 position{0.f};       // pixels, bottom-left origin
    glm::vec2 deltaPosition{0.f};  // movement since the last frame
    TouchPhase phase = TouchPhase::Began;
    bool finished() const { return phase == TouchPhase::Ended || phase == TouchPhase::Canceled; }
};

// Escape and the Android back key are the one key Back.
enum class Key { Back, Digit1, Digit2, Digit3, UpArrow, DownArrow, LeftArrow, RightArrow, W, A, S, D, Count };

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
};

}  // namespace quendrel
