#pragma once
// Records an attempt frame by frame and plays it back. Recording, each frame
// keeps the seconds the loop was given, the driving controls as the game read
// them after the frame's input, the marks the game set (HUD buttons) and the
// physics world's hash after the frame; up to InputRecording::kMaxFrames frames
// are recorded without an allocation inside a frame. Playing, the frame loop gets the
// recorded seconds, the controls read the recorded values, the marks are handed
// to the game at the point where the buttons fired (right after the input), and
// each frame's world hash is compared with the recorded one.
#include <cstdint>
#include <functional>
#include <optional>

#include "engine/core/EngineSystem.hpp"
#include "engine/replay/InputRecording.hpp"

namespace quendrel {

class Runtime;

class InputTape : public EngineSystem {
public:
    using MarkHandler = std::function<void(int mark)>;
    static constexpr int kMarkCount = 10;

    explicit InputTape(Runtime& runtime);
    // The runtime's tape; one is added (after its input) when it has none.
    static InputTape& of(Runtime& runtime);

    // --- recording ---
    // Starts a recording from the next frame on; one in progress is dropped.
    void record(const RecordingStart& start);
    bool recording() const { return mode_ == Mode::Recording; }
    // Adds a mark to the frame in progress (recording only).
    void mark(int mark);
    // The recording ends with the frame in progress; it becomes the last attempt.
    void finishAfterThisFrame() { finishing_ = recording(); }
    // Drops a recording in progress.
    void discard();
    // The attempt recorded last, whole; none before one ended.
    const InputRecording* lastAttempt() const { return hasLast_ ? &last_ : nullptr; }

    // --- playing ---
    // Plays the recording from the next frame on; marks go to onMark.
    void play(InputRecording recording, MarkHandler onMark);
    bool playing() const { return mode_ == Mode::Playing; }
    // Frames played so far, and in all, of the recording playing (or played last).
    std::size_t playedFrames() const { return cursor_; }
    std::size_t totalFrames() const { return tape_.frames.size(); }
    const InputRecording& tape() const { return tape_; }
    // The first frame (0-based) whose world differed from the recording's.
    std::optional<std::size_t> divergedAt() const { return diverged_; }
    void stop();
    // Frames played per shown frame: 1 or 2.
    int speed() const { return speed_; }
    void setSpeed(int framesPerShownFrame) { speed_ = framesPerShownFrame >= 2 ? 2 : 1; }

    // A recording waiting for the next scene that asks for it (a replay is
    // started by loading its scene again).
    void queue(InputRecording recording) { queued_ = std::move(recording); }
    std::optional<InputRecording> takeQueued();

    double frameSeconds(double realSeconds) override;
    void beginFrame() override;
    void endFrame() override;

private:
    enum class Mode { Idle, Recording, Playing };
    std::uint64_t worldHash() const;  // of the runtime's physics world

    Runtime& runtime_;
    Mode mode_ = Mode::Idle;
    InputRecording tape_;  // being recorded, or being played
    InputRecording last_;  // when hasLast_
    bool hasLast_ = false;
    std::optional<InputRecording> queued_;
    MarkHandler onMark_;
    std::size_t cursor_ = 0;  // playing: frames begun
    bool inFrame_ = false;    // a frame of the tape is in progress
    bool finishing_ = false;
    std::optional<std::size_t> diverged_;
    int speed_ = 1;
};

}  // namespace quendrel
