#pragma once
// A part of the engine that joins the frame loop: input, physics, audio.

namespace quendrel {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // First of all in a frame: may replace the real seconds the loop was given
    // (a replay plays its frames with the times they were recorded with).
    virtual double frameSeconds(double realSeconds) { return realSeconds; }
    // Before anything else in a frame (input is read here).
    virtual void beginFrame() {}
    // One fixed physics step of dt game seconds, after the components'
    // physics-step work: simulate, then report contacts and triggers.
    virtual void physicsStep(float /*dt*/) {}
    // After drawing, before destruction and scene loads.
    virtual void endFrame() {}
};

}  // namespace quendrel
