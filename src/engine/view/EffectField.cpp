/*
 * Stamps each effect with its birth time and stores it in a ring; nothing here advances or removes
 * it afterwards. The running count modulo the ring size picks the slot, so a full ring loses its
 * oldest entry. onCreate() sets the epochs from which births and ages are measured.
 */
#include "engine/view/EffectField.hpp"

#include <algorithm>
#include <atomic>

#include "engine/core/Runtime.hpp"
#include "engine/view/GraphicsQuality.hpp"

namespace quendrel {
namespace {

std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1);
}

}  // namespace

// The rings are made whole at once: emitting never allocates.
EffectField::EffectField() : particles_(kMaxParticles), skids_(kMaxSkidSegments), serial_(nextSerial()) {}

// A copied template starts empty, as a field of its own.
EffectField::EffectField(const EffectField& other)
    : Cloneable<EffectField>(other),
      markSeconds(other.markSeconds),
      particles_(kMaxParticles),
      skids_(kMaxSkidSegments),
      serial_(nextSerial()) {}

void EffectField::onCreate() {
    GraphicsQuality::of(runtime());  // made now, not at the first emit of a frame
    gameEpoch_ = runtime().clock().gameTime();
    realEpoch_ = runtime().clock().realTime();
}

bool EffectField::enabled() const {
    return hasObject() && isActiveAndEnabled() && GraphicsQuality::of(runtime()).effects();
}

float EffectField::gameNow() const {
    // Subtracted as doubles before narrowing, so a large clock value does not cost the float its
    // precision.
    return hasObject() ? static_cast<float>(runtime().clock().gameTime() - gameEpoch_) : 0.f;
}

float EffectField::realNow() const {
    return hasObject() ? static_cast<float>(runtime().clock().realTime() - realEpoch_) : 0.f;
}

void EffectField::emit(const ParticleSpawn& spawn) {
    // The negated test also refuses a NaN life.
    if (!enabled() || !(spawn.life > 0.f)) return;
    Particle& p = particles_[particlesEmitted_ % kMaxParticles];
    p.spawn = spawn;
    p.born = (spawn.realTime ? realNow() : gameNow()) + std::max(0.f, spawn.delay);
    float& end = spawn.realTime ? lastRealEnd_ : lastGameEnd_;
    // A later spawn may end sooner: after an end at 5, one at 3 leaves 5.
    end = std::max(end, p.born + spawn.life);
    ++particlesEmitted_;
}

void EffectField::addSkid(const SkidSegment& segment) {
    if (!enabled()) return;
    SkidSegment& s = skids_[skidsLaid_ % kMaxSkidSegments];
    s = segment;
    s.born = gameNow();
    s.strength = std::clamp(segment.strength, 0.f, 1.f);
    lastMarkEnd_ = s.born + markSeconds;
    ++skidsLaid_;
}

void EffectField::clear() {
    particlesEmitted_ = 0;
    skidsLaid_ = 0;
    lastGameEnd_ = lastRealEnd_ = lastMarkEnd_ = -1.f;
    // The counts restart at zero, so this tells a reader that its remembered totals no longer
    // apply.
    ++clears_;
}

std::size_t EffectField::liveParticles() const {
    // Slots never filled are skipped: 10 emitted gives 10, 3000 gives 1024.
    const std::size_t slots = static_cast<std::size_t>(std::min<std::uint64_t>(particlesEmitted_, kMaxParticles));
    const float game = gameNow(), real = realNow();
    std::size_t live = 0;
    for (std::size_t i = 0; i < slots; ++i) {
        const Particle& p = particles_[i];
        const float age = (p.spawn.realTime ? real : game) - p.born;
        // A negative age means the delay is still running, so the particle is not counted yet.
        if (age >= 0.f && age < p.spawn.life) ++live;
    }
    return live;
}

}  // namespace quendrel
