/*
 * Mirrors an effect field's particle and skid mark rings in GPU buffers and draws each ring as
 * instanced quads. init has to succeed before warmUp or a draw, as it makes the programs, the
 * full-size buffers and the shared staging array. A draw returns early when nothing can show;
 * otherwise its sync step packs the records added since the last upload and sends them, and then
 * the quads are drawn. Movement and fading are worked out in the shaders from birth time and
 * current time, so a record is not sent again as it ages.
 */
#include "render/EffectPass.hpp"

#include <GLES3/gl3.h>

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>

#include "engine/view/EffectField.hpp"
#include "render/EffectShaders.hpp"

namespace quendrel::render {
namespace {

constexpr int kParticleFloats = 22;  // per instance, as kParticleVertex reads them
constexpr int kMarkFloats = 12;

// The order here is a contract with pointParticles and the shader's inputs: five groups of four
// floats, then look and clock as a pair, 22 in all. Moving a value means changing all three
// places.
void writeParticle(const Particle& p, float* out) {
    const ParticleSpawn& s = p.spawn;
    const float values[kParticleFloats] = {
        s.position.x, s.position.y, s.position.z, p.born,
        s.velocity.x, s.velocity.y, s.velocity.z, s.life,
        s.startSize, s.endSize, s.gravity, std::max(0.f, s.drag),
        s.axis.x, s.axis.z, s.spin, s.aspect,
        s.colour.x, s.colour.y, s.colour.z, s.colour.w,
        static_cast<float>(s.look), s.realTime ? 1.f : 0.f,
    };
    std::copy(std::begin(values), std::end(values), out);
}

// Three groups of four floats, matching the three attributes init sets for the mark vertex array.
// The side vectors carry only x and z, since the shader takes their height as zero.
void writeMark(const SkidSegment& m, float* out) {
    const float values[kMarkFloats] = {
        m.from.x, m.from.y, m.from.z, m.born,
        m.to.x, m.to.y, m.to.z, m.strength,
        m.sideFrom.x, m.sideFrom.z, m.sideTo.x, m.sideTo.z,
    };
    std::copy(std::begin(values), std::end(values), out);
}

// Sends the ring slots written since `sent` (all of them when more came
// than the ring holds): at most two runs, either side of the wrap.
template <class Record, class Write>
void sendNew(std::span<const Record> ring, std::uint64_t written, std::uint64_t sent, int floats, Write write,
             std::vector<float>& staging) {
    const std::uint64_t size = ring.size();
    // Also covers an empty ring that has had nothing written, so the modulo below is not reached
    // with a size of zero.
    if (written <= sent) return;
    const std::uint64_t fresh = std::min<std::uint64_t>(written - sent, size);
    // Counts run on without wrapping and only the slot wraps. With 8 slots, 10 written and 6 sent,
    // fresh is 4 and first is 6: one run fills slots 6 and 7, the next slots 0 and 1.
    std::uint64_t first = written - fresh;
    while (first < written) {
        const std::size_t slot = static_cast<std::size_t>(first % size);
        const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(written - first, size - slot));
        // Each run is packed from the start of staging, which may be reused at once because
        // glBufferSubData has taken its copy by the time it returns. Staging must hold a whole
        // ring, the longest possible run.
        for (std::size_t i = 0; i < run; ++i) write(ring[slot + i], staging.data() + i * floats);
        glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(slot * floats * sizeof(float)),
                        static_cast<GLsizeiptr>(run * floats * sizeof(float)), staging.data());
        first += run;
    }
}

// The pointer is recorded in the bound vertex array together with whichever buffer is bound to
// GL_ARRAY_BUFFER, so both must be bound before the call. The divisor of 1 advances the attribute
// once per quad instead of once per corner.
void attribute(GLuint index, int count, std::size_t offsetFloats, int strideFloats) {
    glEnableVertexAttribArray(index);
    glVertexAttribPointer(index, count, GL_FLOAT, GL_FALSE, strideFloats * static_cast<GLsizei>(sizeof(float)),
                          reinterpret_cast<void*>(static_cast<std::uintptr_t>(offsetFloats * sizeof(float))));
    glVertexAttribDivisor(index, 1);
}

// The particle records from ring slot `first` on (GLES 3.0 draws have no base instance).
void pointParticles(std::size_t first) {
    const std::size_t base = first * kParticleFloats;
    attribute(0, 4, base + 0, kParticleFloats);
    attribute(1, 4, base + 4, kParticleFloats);
    attribute(2, 4, base + 8, kParticleFloats);
    attribute(3, 4, base + 12, kParticleFloats);
    attribute(4, 4, base + 16, kParticleFloats);
    attribute(5, 2, base + 20, kParticleFloats);
}

// There is no vertex buffer for the corners: the index arrives in the shader as gl_VertexID and
// picks one of its four corner constants.
constexpr GLushort kQuad[6] = {0, 1, 2, 0, 2, 3};

}  // namespace

// After an init that failed halfway some names are still 0, which the GL delete calls ignore, so
// one path serves both cases.
EffectPass::~EffectPass() {
    if (!particleProgram_ && !markProgram_) return;  // never set up: no context to call
    glDeleteProgram(particleProgram_);
    glDeleteProgram(markProgram_);
    const GLuint buffers[] = {particleBuffer_, markBuffer_, quadIndices_};
    glDeleteBuffers(3, buffers);
    const GLuint arrays[] = {particleVao_, markVao_};
    glDeleteVertexArrays(2, arrays);
}

bool EffectPass::init(LinkProgram link, std::string& error) {
    particleProgram_ = link(shaders::kParticleVertex, shaders::kParticleFragment, "particle", error);
    if (!particleProgram_) return false;
    markProgram_ = link(shaders::kSkidVertex, shaders::kSkidFragment, "skid mark", error);
    // The particle program made above is kept on this failure and is deleted by the destructor.
    if (!markProgram_) return false;
    particleView_ = glGetUniformLocation(particleProgram_, "uView");
    particleProjection_ = glGetUniformLocation(particleProgram_, "uProjection");
    particleNow_ = glGetUniformLocation(particleProgram_, "uNow");
    markViewProjection_ = glGetUniformLocation(markProgram_, "uViewProjection");
    markNow_ = glGetUniformLocation(markProgram_, "uNow");
    markSeconds_ = glGetUniformLocation(markProgram_, "uMarkSeconds");

    glGenVertexArrays(1, &particleVao_);
    glGenBuffers(1, &particleBuffer_);
    glBindVertexArray(particleVao_);
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(EffectField::kMaxParticles * kParticleFloats * sizeof(float)), nullptr,
                 GL_DYNAMIC_DRAW);
    pointParticles(0);
    glGenBuffers(1, &quadIndices_);
    // The element buffer binding belongs to the vertex array, so it is made while that array is
    // bound, and again for the marks below. The draws then need to bind only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, sizeof kQuad, kQuad, GL_STATIC_DRAW);

    glGenVertexArrays(1, &markVao_);
    glGenBuffers(1, &markBuffer_);
    glBindVertexArray(markVao_);
    glBindBuffer(GL_ARRAY_BUFFER, markBuffer_);
    glBufferData(GL_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(EffectField::kMaxSkidSegments * kMarkFloats * sizeof(float)), nullptr,
                 GL_DYNAMIC_DRAW);
    attribute(0, 4, 0, kMarkFloats);
    attribute(1, 4, 4, kMarkFloats);
    attribute(2, 4, 8, kMarkFloats);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);

    // Sized for whichever full ring needs more floats, because both sync steps share it and
    // sendNew does no bounds check of its own.
    staging_.resize(std::max(EffectField::kMaxParticles * kParticleFloats, EffectField::kMaxSkidSegments * kMarkFloats));
    return true;
}

// The blend functions and enabled states follow drawMarks and drawParticles. A change of state
// there belongs here too, or the driver may still have to build a variant during play.
void EffectPass::warmUp() {
    // The caller has the scissor at one pixel and the depth test on.
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glUseProgram(markProgram_);
    glBindVertexArray(markVao_);
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, 1);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(particleProgram_);
    glBindVertexArray(particleVao_);
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, 1);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void EffectPass::syncParticles(const EffectField& field) {
    glBindBuffer(GL_ARRAY_BUFFER, particleBuffer_);
    // A different field or a clear makes the uploaded count meaningless, so it restarts at 0 and
    // sendNew uploads what the ring now holds, up to its full size.
    if (field.serial() != particleSerial_ || field.clears() != particleClears_) {
        particleSerial_ = field.serial();
        particleClears_ = field.clears();
        particlesSent_ = 0;
    }
    sendNew(field.particleSlots(), field.particlesEmitted(), particlesSent_, kParticleFloats, writeParticle, staging_);
    // The count moves to the total even if more came than the ring holds, since the overwritten
    // records no longer exist to be sent.
    particlesSent_ = field.particlesEmitted();
}

void EffectPass::syncMarks(const EffectField& field) {
    glBindBuffer(GL_ARRAY_BUFFER, markBuffer_);
    if (field.serial() != markSerial_ || field.clears() != markClears_) {
        markSerial_ = field.serial();
        markClears_ = field.clears();
        marksSent_ = 0;
    }
    sendNew(field.skidSlots(), field.skidsLaid(), marksSent_, kMarkFloats, writeMark, staging_);
    marksSent_ = field.skidsLaid();
}

int EffectPass::drawMarks(const EffectField* field, const glm::mat4& viewProjection) {
    if (!field || !field->enabled() || field->skidsLaid() == 0) return 0;
    const float now = field->gameNow();
    // Returning before the sync loses nothing: the sent count stays put, so records skipped now go
    // up with the next draw that gets past this test.
    if (now > field->lastMarkEnd()) return 0;
    syncMarks(*field);
    // Multiplied into the lit ground, like the patches under the cars.
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    // The result is source times destination, so overlapping marks darken one another and their
    // order in the ring does not matter. That is why slots can be drawn from 0 without finding the
    // oldest.
    glBlendFunc(GL_DST_COLOR, GL_ZERO);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Negative values pull the marks toward the camera in depth, so they win against the ground
    // they lie on.
    glPolygonOffset(-1.f, -2.f);
    glUseProgram(markProgram_);
    glUniformMatrix4fv(markViewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1f(markNow_, now);
    glUniform1f(markSeconds_, field->markSeconds);
    glBindVertexArray(markVao_);
    // Until the ring has filled, only the slots written so far are drawn, as the rest of the
    // buffer has no defined content. Faded marks are included and the vertex shader moves them out
    // of view.
    const auto count = static_cast<GLsizei>(std::min<std::uint64_t>(field->skidsLaid(), EffectField::kMaxSkidSegments));
    glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, count);
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return 1;
}

int EffectPass::drawParticles(const EffectField* field, const glm::mat4& view, const glm::mat4& projection) {
    if (!field || !field->enabled() || field->particlesEmitted() == 0) return 0;
    const float game = field->gameNow(), real = field->realNow();
    // Particles run on either game or real time, so the pass is skipped only when both clocks are
    // past their last end.
    if (game > field->lastParticleGameEnd() && real > field->lastParticleRealEnd()) return 0;
    syncParticles(*field);
    glDisable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(particleProgram_);
    glUniformMatrix4fv(particleView_, 1, GL_FALSE, glm::value_ptr(view));
    glUniformMatrix4fv(particleProjection_, 1, GL_FALSE, glm::value_ptr(projection));
    glUniform2f(particleNow_, game, real);
    glBindVertexArray(particleVao_);
    // Only from the oldest particle still alive to the newest: the spent ones
    // before it cost no vertices. Across the ring's end that is two runs.
    const std::uint64_t emitted = field->particlesEmitted();
    const std::uint64_t size = EffectField::kMaxParticles;
    // Older records have been overwritten. With 8 slots and 10 emitted, the oldest one left is
    // number 2, in slot 2.
    std::uint64_t first = emitted > size ? emitted - size : 0;
    const auto slots = field->particleSlots();
    while (first < emitted) {
        const Particle& p = slots[static_cast<std::size_t>(first % size)];
        // Stops at the first live particle, judged by its own clock. Spent ones behind it are
        // still drawn and hidden by the shader, because lives differ and the ring is not sorted by
        // end time.
        if ((p.spawn.realTime ? real : game) < p.born + p.spawn.life) break;
        ++first;
    }
    int calls = 0;
    while (first < emitted) {
        const std::size_t slot = static_cast<std::size_t>(first % size);
        const std::size_t run = static_cast<std::size_t>(std::min<std::uint64_t>(emitted - first, size - slot));
        // Writes pointers into the buffer that syncParticles left bound, so no other
        // GL_ARRAY_BUFFER may be bound in between. If numbers 2 to 9 are drawn from 8 slots, the
        // first call takes slots 2 to 7 and the second slots 0 and 1.
        pointParticles(slot);
        glDrawElementsInstanced(GL_TRIANGLES, 6, GL_UNSIGNED_SHORT, nullptr, static_cast<GLsizei>(run));
        ++calls;
        first += run;
    }
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return calls;
}

}  // namespace quendrel::render
