#pragma once
// The scene's short-lived effects: particles (tyre smoke, sparks, dust,
// confetti, the flash over a bay) and the skid marks tyres leave on the
// ground. Game code emits into the field; the renderer draws every particle
// in one call and every mark in another.
//
//   EffectField& field = ...;              // one per scene, set by the builder
//   if (field.enabled()) {
//       ParticleSpawn puff;
//       puff.position = wheel.contactPoint();
//       puff.velocity = {0.f, 0.6f, 0.f};
//       puff.startSize = 0.3f;
//       puff.endSize = 1.4f;
//       field.emit(puff);
//   }
//
// A particle moves on its own once emitted: from its position and velocity,
// under its gravity and air drag, growing from its start to its end size and
// fading out over its life; nothing is stepped per frame. Both kinds live in
// fixed rings made with the field, so a busy scene overwrites its oldest
// effects instead of asking for memory.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Math.hpp"
#include "engine/ui/UiElement.hpp"

namespace quendrel {

enum class ParticleLook : std::uint8_t {
    Smoke,     // a soft round puff facing the camera (smoke, dust)
    Spark,     // a hot streak along its motion that bounces off the ground
    Confetti,  // a small paper square that flutters as it falls
    Flash,     // a glowing rectangle flat on the ground (a bay lighting up)
};

struct ParticleSpawn {
    Vec3 position{0.f};
    Vec3 velocity{0.f};
    float life = 1.f;   // seconds
    float delay = 0.f;  // seconds before it shows (a rocket's burst after its climb)
    float startSize = 0.2f, endSize = 0.2f;  // scene units across
    Colour colour{1.f};  // as the screen shows it; alpha is the peak opacity
    float gravity = 0.f;  // units per second squared, downward (negative rises)
    float drag = 0.f;     // per second: the share of its speed the air takes
    float spin = 0.f;     // turns per second (confetti)
    // Flat looks: the direction of their length on the ground, and length / width.
    Vec3 axis{0.f, 0.f, 1.f};
    float aspect = 1.f;
    ParticleLook look = ParticleLook::Smoke;
    // Ages in real time: a celebration plays on while game time stands still
    // under the level-complete panel.
    bool realTime = false;
};

struct Particle {
    ParticleSpawn spawn;
    float born = 0.f;  // seconds of the field's clock (game or real, as the spawn says)
};

// One piece of a tyre's mark: a strip from `from` to `to` whose edges run
// from `from ± sideFrom` to `to ± sideTo` (half widths on the ground), so the
// pieces of one mark join without gaps or overlaps.
struct SkidSegment {
    Vec3 from{0.f}, to{0.f};
    Vec3 sideFrom{0.f}, sideTo{0.f};
    float born = 0.f;      // game seconds of the field's clock
    float strength = 1.f;  // 0..1: how dark
};

class EffectField : public Cloneable<EffectField> {
public:
    static constexpr std::size_t kMaxParticles = 1024;
    static constexpr std::size_t kMaxSkidSegments = 2048;

    // A mark stays this long, fading over its last half.
    float markSeconds = 30.f;

    EffectField();
    EffectField(const EffectField& other);
    EffectField& operator=(const EffectField&) = delete;

    // Whether effects are made: the field is in the scene and the graphics
    // quality wants them. Emitting while it is false does nothing.
    bool enabled() const;

    void emit(const ParticleSpawn& spawn);
    void addSkid(const SkidSegment& segment);  // `born` is set to now
    // Everything goes (a quality switched to Low, a level restarted).
    void clear();

    // The field's clocks, from its making: game seconds (still while the game
    // is paused) and real seconds.
    float gameNow() const;
    float realNow() const;

    // The rings as they are: slot i of a ring holds the i-th thing emitted
    // modulo its size. Spent particles stay in their slots until overwritten.
    std::span<const Particle> particleSlots() const { return particles_; }
    std::span<const SkidSegment> skidSlots() const { return skids_; }
    // How many have ever been emitted or laid: the renderer sends only what
    // came since it last looked.
    std::uint64_t particlesEmitted() const { return particlesEmitted_; }
    std::uint64_t skidsLaid() const { return skidsLaid_; }
    // Particles still alive now.
    std::size_t liveParticles() const;
    // The last moment anything in the field is still to be seen, on each clock.
    float lastParticleGameEnd() const { return lastGameEnd_; }
    float lastParticleRealEnd() const { return lastRealEnd_; }
    float lastMarkEnd() const { return lastMarkEnd_; }
    // Distinguishes fields (a scene load makes a new one at maybe the same address).
    std::uint64_t serial() const { return serial_; }
    // Bumped by clear(): what was sent before is gone.
    std::uint64_t clears() const { return clears_; }

    void onCreate() override;

private:
    std::vector<Particle> particles_;
    std::vector<SkidSegment> skids_;
    std::uint64_t particlesEmitted_ = 0, skidsLaid_ = 0;
    float lastGameEnd_ = -1.f, lastRealEnd_ = -1.f, lastMarkEnd_ = -1.f;
    double gameEpoch_ = 0.0, realEpoch_ = 0.0;
    std::uint64_t serial_;
    std::uint64_t clears_ = 0;
};

}  // namespace quendrel
