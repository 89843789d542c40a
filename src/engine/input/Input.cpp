/*
 * Queues touch and key events as they arrive and turns them into one frame's state in beginFrame.
 * applyTouchEvents and applyKeyEvents replay the queues in order; an event that would change the
 * same touch or key a second time is deferred, with what follows it for that touch or key, and
 * starts the next frame's queue. The key tilt, the UI and the button focus are updated afterwards,
 * from the settled state. Gamepad buttons pass through the key queue too, while stick, trigger and
 * sensor readings overwrite a stored value at once.
 */
#include "engine/input/Input.hpp"

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/core/Runtime.hpp"
#include "engine/input/ButtonFocus.hpp"
#include "engine/input/ControlKit.hpp"
#include "engine/input/UiInput.hpp"

namespace quendrel {

// ControlKit's constructor just stores the two addresses, so it can be given *this while this
// object is still being built.
Input::Input(Runtime& runtime)
    : runtime_(runtime), kit_(std::make_unique<ControlKit>(*this, runtime)), ui_(std::make_unique<UiInput>(runtime)),
      focus_(std::make_unique<ButtonFocus>(runtime)) {
    // Room for every finger of a hand or two and their events in one frame, so
    // a press of more controls at once than ever before does not grow a queue.
    constexpr std::size_t kFingers = 10, kEvents = 64;
    for (auto* queue : {&touchEvents_, &deferredTouches_}) queue->reserve(kEvents);
    for (auto* queue : {&keyEvents_, &deferredKeys_}) queue->reserve(kEvents);
    for (auto* ids : {&changedIds_, &deferredIds_}) ids->reserve(kEvents);
    touches_.reserve(kFingers);
    fingerOfId_.reserve(kFingers);
    frameStart_.reserve(kFingers);
}

// Defined here because the header only forward-declares the classes behind the unique_ptrs, and
// deleting them needs their full types.
Input::~Input() = default;

Input& Input::of(Runtime& runtime) {
    if (auto* existing = runtime.system<Input>()) return *existing;
    return runtime.addSystem(std::make_unique<Input>(runtime));
}

// Key::Count is no key: the check keeps it from indexing past the array, and it reads as not held.
bool Input::keyHeld(Key key) const { return key < Key::Count && held_[static_cast<int>(key)]; }
bool Input::keyWentDown(Key key) const { return key < Key::Count && wentDown_[static_cast<int>(key)]; }
bool Input::keyWentUp(Key key) const { return key < Key::Count && wentUp_[static_cast<int>(key)]; }

// ----------------------------------------------------------------- events

void Input::touchDown(std::int64_t id, glm::vec2 pixels) { touchEvents_.push_back({EventKind::Down, id, pixels}); }
void Input::touchMove(std::int64_t id, glm::vec2 pixels) { touchEvents_.push_back({EventKind::Move, id, pixels}); }
void Input::touchUp(std::int64_t id, glm::vec2 pixels) { touchEvents_.push_back({EventKind::Up, id, pixels}); }
void Input::touchCancel(std::int64_t id) { touchEvents_.push_back({EventKind::Cancel, id, {}}); }

// Key::Count is dropped here, so applyKeyEvents can index its arrays without checking.
void Input::keyDown(Key key) {
    if (key < Key::Count) keyEvents_.push_back({key, true});
}
void Input::keyUp(Key key) {
    if (key < Key::Count) keyEvents_.push_back({key, false});
}

void Input::sensorAccelerationX(float g) {
    sensorX_ = g;
    sensorSeen_ = true;
}

// Queues cancels and key releases instead of clearing the state, so the next frame still reports
// Canceled touches and keys that went up.
void Input::releaseAll() {
    // Lift what will be down once the queued events are applied.
    std::set<std::int64_t> live;
    for (auto& [id, finger] : fingerOfId_) live.insert(id);
    for (const TouchEvent& e : touchEvents_) {
        if (e.kind == EventKind::Down) live.insert(e.id);
        if (e.kind == EventKind::Up || e.kind == EventKind::Cancel) live.erase(e.id);
    }
    // Cancels are queued after the loop above has ended, since touchCancel appends to the vector
    // that loop walks.
    for (std::int64_t id : live) touchCancel(id);
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        bool down = held_[k];
        for (const KeyEvent& e : keyEvents_)
            if (static_cast<int>(e.key) == k) down = e.down;
        if (down) keyUp(static_cast<Key>(k));
        // Cleared at once, not through the queue, so padSteering stops seeing the D-pad now and a
        // later padRemoved queues no second release.
        padHeld_[k] = false;
    }
}

// --------------------------------------------------------------- gamepads

void Input::padKey(Key key, bool down) {
    if (key >= Key::Count) return;
    // Kept apart from held_, which mixes keyboard and pad: padRemoved needs to know which keys a
    // pad pressed.
    padHeld_[static_cast<int>(key)] = down;
    down ? keyDown(key) : keyUp(key);
}

void Input::padAxis(PadAxis axis, float value) {
    switch (axis) {
        // The clamp matters at the end of the range: a raw -32768 divided by 32767 is slightly
        // below -1.
        case PadAxis::SteerX: padStick_ = std::clamp(value, -1.f, 1.f); break;
        case PadAxis::Gas: padGas_ = std::clamp(value, 0.f, 1.f); break;
        case PadAxis::Brake: padBrake_ = std::clamp(value, 0.f, 1.f); break;
    }
}

void Input::padAdded() { ++padCount_; }

void Input::padRemoved() {
    padCount_ = std::max(0, padCount_ - 1);
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        if (padHeld_[k]) padKey(static_cast<Key>(k), false);
    padStick_ = padGas_ = padBrake_ = 0.f;
    padLostPending_ = true;
}

float Input::padSteering() const {
    const float size = std::abs(padStick_);
    // Rescales what lies beyond the dead zone so steering starts from 0 without a jump: 0.575
    // gives (0.575 - 0.15) / 0.85 = 0.5, and -0.575 gives -0.5.
    if (size > kStickDeadZone) return std::copysign((size - kStickDeadZone) / (1.f - kStickDeadZone), padStick_);
    // Reads the pad's own keys, so keyboard arrows do not turn the wheel; left and right together
    // cancel out.
    const bool right = padHeld_[static_cast<int>(Key::RightArrow)], left = padHeld_[static_cast<int>(Key::LeftArrow)];
    return (right ? 1.f : 0.f) - (left ? 1.f : 0.f);
}

// ------------------------------------------------------------------ frame

int Input::freeFingerId() const {
    // Picks the lowest number not in use: with fingers 0 and 2 listed it gives 1. A touch that
    // ended this frame is still listed, so its number is not reused until the next.
    int id = 0;
    while (std::any_of(touches_.begin(), touches_.end(), [id](const Touch& t) { return t.fingerId == id; })) ++id;
    return id;
}

void Input::applyTouchEvents() {
    // Touches that ended last frame are gone; the rest start the frame still.
    std::erase_if(touches_, [this](const Touch& t) {
        if (t.finished()) frameStart_.erase(t.fingerId);
        return t.finished();
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0.f, 0.f};
        frameStart_[t.fingerId] = t.position;
    }
    auto find = [this](std::int64_t id) -> Touch* {
        auto it = fingerOfId_.find(id);
        if (it == fingerOfId_.end()) return nullptr;
        for (Touch& t : touches_)
            if (t.fingerId == it->second && !t.finished()) return &t;
        return nullptr;
    };

    // One phase change per touch per frame: a second change waits for the next frame.
    auto listed = [](const std::vector<std::int64_t>& ids, std::int64_t id) {
        return std::find(ids.begin(), ids.end(), id) != ids.end();
    };
    changedIds_.clear();
    deferredIds_.clear();
    std::vector<TouchEvent>& deferred = deferredTouches_;
    deferred.clear();
    for (const TouchEvent& e : touchEvents_) {
        // Later events of a waiting id must wait too, or they would overtake it. Down, up, down,
        // up queued at once plays out over four frames: Began, Ended, Began, Ended.
        if (listed(deferredIds_, e.id)) {
            deferred.push_back(e);
            continue;
        }
        Touch* t = find(e.id);
        const bool isChange =
            (e.kind == EventKind::Down && !t) || (e.kind != EventKind::Down && e.kind != EventKind::Move);
        if (isChange && listed(changedIds_, e.id)) {
            deferredIds_.push_back(e.id);
            deferred.push_back(e);
            continue;
        }
        switch (e.kind) {
            case EventKind::Down:
                if (!t) {
                    Touch fresh;
                    fresh.fingerId = freeFingerId();
                    fresh.position = e.pixels;
                    fresh.phase = TouchPhase::Began;
                    touches_.push_back(fresh);
                    fingerOfId_[e.id] = fresh.fingerId;
                    frameStart_[fresh.fingerId] = e.pixels;
                    changedIds_.push_back(e.id);
                    break;
                }
                [[fallthrough]];  // a repeated down of a finger already down is a move
            case EventKind::Move:
                if (!t) break;
                t->position = e.pixels;
                if (t->phase != TouchPhase::Began) {
                    // Measured from the start of the frame, not from the previous event: moves
                    // from x 100 to 110 and then 130 give 30. A touch that returns to its start
                    // reads Stationary.
                    t->deltaPosition = t->position - frameStart_[t->fingerId];
                    t->phase = t->deltaPosition == glm::vec2(0.f) ? TouchPhase::Stationary : TouchPhase::Moved;
                }
                break;
            case EventKind::Up:
            case EventKind::Cancel:
                if (!t) break;
                // A cancel carries no position, so the touch keeps its last one.
                if (e.kind == EventKind::Up) {
                    t->position = e.pixels;
                    t->deltaPosition = t->position - frameStart_[t->fingerId];
                }
                t->phase = e.kind == EventKind::Up ? TouchPhase::Ended : TouchPhase::Canceled;
                // The event id is forgotten now, but the touch stays in touches_ until the next
                // frame so its end can be seen.
                fingerOfId_.erase(e.id);
                changedIds_.push_back(e.id);
                break;
        }
    }
    // Deferred events now stand ahead of whatever arrives next, and the two vectors trade storage
    // instead of copying.
    touchEvents_.swap(deferred);
}

void Input::applyKeyEvents() {
    std::fill(std::begin(wentDown_), std::end(wentDown_), false);
    std::fill(std::begin(wentUp_), std::end(wentUp_), false);
    bool changed[static_cast<int>(Key::Count)] = {};
    bool waiting[static_cast<int>(Key::Count)] = {};
    std::vector<KeyEvent>& deferred = deferredKeys_;
    deferred.clear();
    for (const KeyEvent& e : keyEvents_) {
        const int k = static_cast<int>(e.key);
        // Must come before the comparison with held_: in down, up, down the up waits, and the
        // second down would match held_ and be lost, leaving the key up.
        if (waiting[k]) {
            deferred.push_back(e);
            continue;
        }
        if (e.down == held_[k]) continue;  // auto-repeat, or a release of a key not down
        if (changed[k]) {                  // one change per key per frame; the rest waits
            waiting[k] = true;
            deferred.push_back(e);
            continue;
        }
        held_[k] = e.down;
        (e.down ? wentDown_ : wentUp_)[k] = true;
        changed[k] = true;
    }
    keyEvents_.swap(deferred);
}

void Input::easeKeyTilt(float dt) {
    if (sensorSeen_) {
        accelerationX_ = sensorX_;
        return;
    }
    const float right = keyHeld(Key::RightArrow) || keyHeld(Key::D) ? 1.f : 0.f;
    const float left = keyHeld(Key::LeftArrow) || keyHeld(Key::A) ? 1.f : 0.f;
    const float target = right - left;
    // At 60 frames a second this covers about 0.067 of the remaining distance. From 0.25 s upward
    // it is 1, so a long frame lands on the target instead of overshooting.
    const float step = std::clamp(kKeyTiltRate * dt, 0.f, 1.f);
    accelerationX_ += (target - accelerationX_) * step;
    // Each step covers a fraction of what is left, so without this snap the tilt would creep
    // toward its target.
    if (std::abs(target - accelerationX_) < 1e-4f) accelerationX_ = target;
}

void Input::beginFrame() {
    const float dt = runtime_.clock().realDeltaTime();
    applyTouchEvents();
    applyKeyEvents();
    // Comes after the key events, so the tilt follows the keys held in this frame.
    easeKeyTilt(dt);
    // Moves the flag over for one frame, so a pad lost between frames is reported once.
    padLost_ = padLostPending_;
    padLostPending_ = false;
    ui_->update(touches_, dt);
    focus_->update(*this);
}

}  // namespace quendrel
