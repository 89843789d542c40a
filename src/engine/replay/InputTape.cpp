/*
 * Runs an attempt's tape through the frame loop, either filling it or feeding it back. A frame
 * passes through frameSeconds, beginFrame and endFrame in that order: the first opens a tape frame
 * and sets inFrame_, and the other two do nothing without it. record and play both go through
 * stop, so one mode is cleanly left before tape_ is reused. While playing, cursor_ has already
 * moved on, so the frame in progress is at cursor_ - 1.
 */
#include "engine/replay/InputTape.hpp"

#include "engine/core/Runtime.hpp"
#include "engine/input/ControlKit.hpp"
#include "engine/input/Input.hpp"
#include "engine/physics/PhysicsWorld.hpp"
#include "engine/platform/Log.hpp"

namespace quendrel {

InputTape::InputTape(Runtime& runtime) : runtime_(runtime) {}

InputTape& InputTape::of(Runtime& runtime) {
    if (auto* existing = runtime.system<InputTape>()) return *existing;
    // After the input: the controls are read once the frame's input is in.
    Input::of(runtime);
    return runtime.addSystem(std::make_unique<InputTape>(runtime));
}

// stop comes first so that a playback still running lets go of the input before its frames are
// cleared.
void InputTape::record(const RecordingStart& start) {
    stop();
    tape_.start = start;
    tape_.frames.clear();
    // Room for the longest attempt a replay may hold, kept from one attempt to
    // the next: a frame never grows the tape. Pages are touched only as frames
    // are written, so a short attempt costs little memory.
    tape_.frames.reserve(InputRecording::kMaxFrames);
    mode_ = Mode::Recording;
}

void InputTape::mark(int mark) {
    // Needs an open frame to attach to. Setting a bit twice changes nothing: mark 3 on a frame
    // with marks 1 gives 1 | 8 = 9, however often it is set.
    if (mode_ != Mode::Recording || !inFrame_ || tape_.frames.empty() || mark < 0 || mark >= kMarkCount) return;
    tape_.frames.back().marks = static_cast<std::uint16_t>(tape_.frames.back().marks | (1u << mark));
}

void InputTape::discard() {
    if (mode_ == Mode::Recording) mode_ = Mode::Idle;
    // Cleared too, or a pending finish would end the next recording after its first frame.
    finishing_ = false;
}

void InputTape::play(InputRecording recording, MarkHandler onMark) {
    stop();
    tape_ = std::move(recording);
    onMark_ = std::move(onMark);
    cursor_ = 0;
    diverged_.reset();
    mode_ = Mode::Playing;
}

// Leaves tape_, cursor_ and diverged_ alone, so the counts and the divergence can still be asked
// for after a playback ends.
void InputTape::stop() {
    if (mode_ == Mode::Playing) Input::of(runtime_).setPlayback(nullptr);
    mode_ = Mode::Idle;
    inFrame_ = false;
    finishing_ = false;
}

std::optional<InputRecording> InputTape::takeQueued() {
    std::optional<InputRecording> taken = std::move(queued_);
    // A moved-from optional still counts as filled; without the reset the next call would hand out
    // a hollow recording.
    queued_.reset();
    return taken;
}

std::uint64_t InputTape::worldHash() const {
    PhysicsWorld* world = runtime_.system<PhysicsWorld>();
    // Without a physics world the hash is 0.
    return world ? world->stateHash() : 0;
}

double InputTape::frameSeconds(double realSeconds) {
    // Closed first, so the paths below that open no tape frame also turn off beginFrame and
    // endFrame.
    inFrame_ = false;
    if (mode_ == Mode::Recording) {
        if (tape_.frames.size() >= InputRecording::kMaxFrames) {
            // Past the cap the attempt has no replay; the last one is kept.
            Log::warning("The attempt is longer than a replay may be; it is not recorded.");
            mode_ = Mode::Idle;
            return realSeconds;
        }
        // Only the time is known yet; beginFrame adds the controls, mark the marks and endFrame
        // the hash.
        tape_.frames.push_back(InputFrame{realSeconds});
        inFrame_ = true;
        return realSeconds;
    }
    if (mode_ == Mode::Playing) {
        // Met by a recording without frames; a longer one is stopped by endFrame after its last
        // frame.
        if (cursor_ >= tape_.frames.size()) {
            stop();
            return realSeconds;
        }
        // The attempt began at the time scale its scene loaded with.
        if (cursor_ == 0) runtime_.clock().setTimeScale(tape_.start.timeScale);
        inFrame_ = true;
        return tape_.frames[cursor_++].realSeconds;
    }
    return realSeconds;
}

void InputTape::beginFrame() {
    if (!inFrame_) return;
    Input& input = Input::of(runtime_);
    if (mode_ == Mode::Recording) {
        InputFrame& f = tape_.frames.back();
        const ControlKit& kit = input.controlKit();
        f.buttons = static_cast<std::uint8_t>((kit.button("Gas") ? kGasBit : 0) | (kit.button("Brake") ? kBrakeBit : 0) |
                                              (kit.button("Left") ? kLeftBit : 0) |
                                              (kit.button("Right") ? kRightBit : 0));
        f.steering = kit.axis("SteeringWheel", "Horizontal");
        f.tilt = input.accelerationX();
        return;
    }
    const InputFrame& f = tape_.frames[cursor_ - 1];
    // Set before the marks go out, so the handler runs with this frame's controls in place.
    input.setPlayback(&f);
    if (f.marks && onMark_)
        for (int m = 0; m < kMarkCount; ++m)
            if (f.marks & (1u << m)) onMark_(m);
}

void InputTape::endFrame() {
    if (!inFrame_) return;
    if (mode_ == Mode::Recording) {
        tape_.frames.back().worldHash = worldHash();
        if (finishing_) {
            // The last attempt's storage becomes the next attempt's tape.
            std::swap(last_, tape_);
            tape_.frames.clear();
            tape_.start = {};
            hasLast_ = true;
            mode_ = Mode::Idle;
            finishing_ = false;
            inFrame_ = false;
        }
        return;
    }
    if (mode_ == Mode::Playing) {
        const std::size_t index = cursor_ - 1;
        // Only the first difference is kept and logged; after it the world is no longer hashed.
        // The index counts from 0, the message from 1.
        if (!diverged_ && worldHash() != tape_.frames[index].worldHash) {
            diverged_ = index;
            Log::warning("The replay no longer matches its recording from frame " + std::to_string(index + 1) + " of " +
                         std::to_string(tape_.frames.size()) + " on.");
        }
        if (cursor_ >= tape_.frames.size()) stop();
    }
}

}  // namespace quendrel
