#pragma once
// Draws the scene's EffectField: every skid mark in one call (multiplied into
// the ground, after the opaque meshes) and every particle in one call (after
// the see-through meshes, in premultiplied alpha; two calls when the live ones
// run across the end of their ring). Each record is sent to the
// GPU once, when it is new: the buffers are made at their full size up front,
// so a frame sends only what was emitted since the last and allocates nothing.
// Needs the GL context that is current when it is made.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.hpp"

namespace quendrel {
class EffectField;
}

namespace quendrel::render {

class EffectPass {
public:
    // Builds a program from two shader sources, or returns 0 with the reason.
    using LinkProgram = unsigned (*)(const char* vertex, const char* fragment, const char* name, std::string& error);

    EffectPass() = default;
    ~EffectPass();
    EffectPass(const EffectPass&) = delete;
    EffectPass& operator=(const EffectPass&) = delete;

    bool init(LinkProgram link, std::string& error);
    // One draw of nothing in each state the pass draws in, so the driver
    // builds both programs' machine code before the first frame.
    void warmUp();

    // Each returns the draw calls it made: marks 0 or 1, particles 0 to 2 (a
    // run of live ones across the ring's end). The depth test is left on.
    int drawMarks(const EffectField* field, const glm::mat4& viewProjection);
    int drawParticles(const EffectField* field, const glm::mat4& view, const glm::mat4& projection);

private:
    // Brings the GPU copy of the field's rings up to date.
    void syncParticles(const EffectField& field);
    void syncMarks(const EffectField& field);

    unsigned particleProgram_ = 0, markProgram_ = 0;
    unsigned particleVao_ = 0, particleBuffer_ = 0, markVao_ = 0, markBuffer_ = 0, quadIndices_ = 0;
    int particleView_ = -1, particleProjection_ = -1, particleNow_ = -1;
    int markViewProjection_ = -1, markNow_ = -1, markSeconds_ = -1;
    // What the GPU holds: whose field, after which clear, and how much of it.
    std::uint64_t particleSerial_ = 0, particleClears_ = 0, particlesSent_ = 0;
    std::uint64_t markSerial_ = 0, markClears_ = 0, marksSent_ = 0;
    std::vector<float> staging_;  // made once at its largest
};

}  // namespace quendrel::render
