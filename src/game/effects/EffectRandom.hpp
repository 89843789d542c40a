#pragma once
// The effects' own dice: a small fast generator, seeded per emitter, so a run
// shows the same smoke and sparks every time and no game rule shares its draws.
#include <cmath>
#include <cstdint>

#include "engine/core/Math.hpp"

namespace quendrel {

class EffectRandom {
public:
    explicit EffectRandom(std::uint32_t seed = 0x9e3779b9u) : state_(seed ? seed : 1u) {}

    // Uniform in [0, 1).
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (1.f / 16777216.f);
    }
    float between(float low, float high) { return low + (high - low) * next(); }
    // A direction on the ground, any way round.
    Vec3 flatDirection() {
        const float a = next() * 6.2831853f;
        return {std::cos(a), 0.f, std::sin(a)};
    }
    // A point in the unit ball.
    Vec3 inBall() {
        for (;;) {
            const Vec3 p{between(-1.f, 1.f), between(-1.f, 1.f), between(-1.f, 1.f)};
            if (glm::dot(p, p) <= 1.f) return p;
        }
    }

private:
    std::uint32_t state_;
};

}  // namespace quendrel
