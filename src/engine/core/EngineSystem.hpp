#pragma once
// A part of the engine that joins the frame loop: input, physics, audio.

namespace quendrel {

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before anything else in a frame (input is read here).
    virtual void beginFrame() {}
    // One fixed physics step of dt game seconds, after the components'
    // physics-step work: simulate, then report contacts and triggers.
    virtual void physicsStep(float /*dt*/) {}
    // After drawing, before destruction and scene loads.
    virtual void endFrame() {}
};

}  // namespace quendrel
