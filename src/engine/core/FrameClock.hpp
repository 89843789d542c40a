#pragma once
// The runtime's clocks: game time (scaled, capped per frame), real time, the
// frame counter and the fixed physics step.
#include <cstdint>

namespace quendrel {

class FrameClock {
public:
    static constexpr float kFixedStep = 0.02f;
    // The frame the program runs at: a 60 Hz display, and every fixed-time mode.
    static constexpr double kProgramFrame = 1.0 / 60.0;

    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0.f ? 0.f : scale; }
    float maxFrameGameTime() const { return maxFrameGameTime_; }
    void setMaxFrameGameTime(float seconds) { maxFrameGameTime_ = seconds; }

    // Game seconds of this frame (the fixed step while a physics step runs).
    float deltaTime() const { return inPhysicsStep_ ? kFixedStep : deltaTime_; }
    float realDeltaTime() const { return realDeltaTime_; }
    // Game time now: the frame's time, or a physics step's own time inside it.
    double gameTime() const { return inPhysicsStep_ ? physicsTime_ : gameTime_; }
    double realTime() const { return realTime_; }
    std::uint64_t frame() const { return frame_; }
    bool inPhysicsStep() const { return inPhysicsStep_; }

    // Advances one frame; returns the game seconds it adds.
    float beginFrame(double realSeconds) {
        if (realSeconds < 0) realSeconds = 0;
        ++frame_;
        realDeltaTime_ = static_cast<float>(realSeconds);
        realTime_ += realSeconds;
        const double capped = realSeconds > maxFrameGameTime_ ? maxFrameGameTime_ : realSeconds;
        deltaTime_ = static_cast<float>(capped * timeScale_);
        gameTime_ += deltaTime_;
        return deltaTime_;
    }
    void enterPhysicsStep(double stepTime) {
        inPhysicsStep_ = true;
        physicsTime_ = stepTime;
    }
    void leavePhysicsStep() { inPhysicsStep_ = false; }

private:
    float timeScale_ = 1.f;
    float maxFrameGameTime_ = 0.1f;
    float deltaTime_ = 0.f;
    float realDeltaTime_ = 0.f;
    double gameTime_ = 0.0;
    double realTime_ = 0.0;
    double physicsTime_ = 0.0;
    std::uint64_t frame_ = 0;
    bool inPhysicsStep_ = false;
};

}  // namespace quendrel
