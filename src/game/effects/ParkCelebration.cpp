/*
 * Celebrates a parked car by filling the effect field with glow rings, paper, sparkles and, on the
 * last car, overhead bursts. The entry point settles a centre, a flat unit heading and a size,
 * from the nearest bay or else from the car, and hands them to the helpers. Those helpers use the
 * field without testing it, so they may run only after the entry point has checked it. They share
 * one random generator, so adding or reordering draws changes the look of what follows.
 */
#include "game/effects/ParkCelebration.hpp"

#include <vector>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "game/parking/ParkingSpot.hpp"

namespace quendrel {
namespace {

// Bright, cheerful and told apart on grey asphalt.
constexpr Colour kPaper[] = {
    {1.f, 0.82f, 0.18f, 1.f},  // gold
    {0.25f, 0.85f, 0.45f, 1.f},  // green
    {0.25f, 0.7f, 1.f, 1.f},     // sky blue
    {1.f, 0.38f, 0.55f, 1.f},    // pink
    {1.f, 1.f, 1.f, 1.f},        // white
    {1.f, 0.55f, 0.15f, 1.f},    // orange
};
constexpr Colour kGold{1.f, 0.78f, 0.25f, 1.f};

}  // namespace

// Room for 64 bays is set aside once, so the list need not grow during play until a scene holds
// more.
void ParkCelebration::onCreate() { spots_.reserve(64); }

const ParkingSpot* ParkCelebration::bayOf(const SceneObject& car) {
    runtime().collectComponents(spots_);
    const ParkingSpot* nearest = nullptr;
    // Starting from the reach makes it the limit as well: a bay exactly 4 units away is refused,
    // and of two equally near bays the first one listed wins. Height is ignored.
    float best = kBayReach;
    for (const ParkingSpot* spot : spots_) {
        Vec3 d = spot->object().position() - car.position();
        d.y = 0.f;
        const float distance = glm::length(d);
        if (distance < best) {
            best = distance;
            nearest = spot;
        }
    }
    return nearest;
}

void ParkCelebration::celebrate(const SceneObject* car, bool levelDone) {
    EffectField* f = field.get();
    if (!f || !f->enabled() || !car) return;
    // Over the bay the car stands in; a car parked by no bay gets its own footprint.
    Vec3 centre = car->position();
    Vec3 along = car->forward();
    float width = 2.4f, length = 4.8f;
    if (const ParkingSpot* bay = bayOf(*car)) {
        centre = bay->object().position();
        along = bay->object().forward();
        width = bay->geometry.width;
        length = bay->geometry.length;
    }
    centre.y = 0.f;
    along.y = 0.f;
    // A heading that points almost straight up or down has no flat part to normalize, so the
    // world's forward stands in.
    along = glm::length(along) > 1e-4f ? glm::normalize(along) : kForward;
    flash(centre, along, width, length, levelDone);
    confetti(centre, along, width, length, levelDone ? kLevelConfetti : kParkConfetti, levelDone ? 1.35f : 1.f);
    // The delays are 0.35, 0.8, 1.25 and 1.7 seconds, so the bursts follow one another although
    // all are emitted in this call.
    if (levelDone)
        for (int i = 0; i < kLevelRockets; ++i)
            rocket(centre + random_.flatDirection() * random_.between(1.f, 3.f), 0.35f + 0.45f * static_cast<float>(i));
}

void ParkCelebration::flash(Vec3 centre, Vec3 along, float width, float length, bool levelDone) {
    for (int ring = 0; ring < (levelDone ? 3 : 2); ++ring) {
        ParticleSpawn glow;
        glow.look = ParticleLook::Flash;
        glow.realTime = true;
        glow.position = centre;
        glow.axis = along;
        // Sizes are measured across the bay and the aspect stretches them along it: a 2.4 by 4.8
        // bay gives 2. Later rings start larger, grow further and last longer; the third goes from
        // 1.1 to 1.85 widths in 1.6 seconds.
        glow.aspect = length / width;
        glow.startSize = width * (1.f + 0.05f * ring);
        glow.endSize = width * (1.15f + 0.35f * ring);
        glow.life = 0.9f + 0.35f * ring;
        glow.colour = ring == 0 ? Colour{0.55f, 1.f, 0.65f, 1.2f} : Colour{1.f, 0.92f, 0.55f, 1.f};
        field->emit(glow);
    }
}

void ParkCelebration::confetti(Vec3 centre, Vec3 along, float width, float length, int count, float lift) {
    // The heading turned a quarter turn on the ground; it has unit length only because the heading
    // passed in is flat and normalized.
    const Vec3 across{along.z, 0.f, -along.x};
    for (int i = 0; i < count; ++i) {
        ParticleSpawn paper;
        paper.look = ParticleLook::Confetti;
        paper.realTime = true;
        // From all round the bay's edge, up and a little outward.
        const float u = random_.between(-0.5f, 0.5f), v = random_.between(-0.5f, 0.5f);
        const Vec3 from = centre + across * (u * width) + along * (v * length);
        paper.position = from + Vec3{0.f, random_.between(0.3f, 1.2f), 0.f};
        Vec3 out = from - centre;
        // A piece that starts at the very centre has no outward direction, so it gets a random
        // one.
        out = glm::length(out) > 1e-3f ? glm::normalize(out) : random_.flatDirection();
        paper.velocity = (out * random_.between(0.8f, 2.6f) + random_.flatDirection() * 0.6f +
                          Vec3{0.f, random_.between(4.5f, 8.f), 0.f}) *
                         lift;
        // Lift scales the speed fully but the life only slightly: 1.35 makes paper 35% faster and
        // about 5% longer lived.
        paper.life = random_.between(2.2f, 3.4f) * (0.85f + 0.15f * lift);
        paper.startSize = paper.endSize = random_.between(0.13f, 0.2f);
        paper.colour = kPaper[static_cast<std::size_t>(random_.next() * 6.f) % 6];
        paper.gravity = 6.f;
        paper.drag = 1.6f;  // paper flutters down slowly
        paper.spin = random_.between(0.6f, 1.6f);
        field->emit(paper);
    }
    // Gold sparkles shoot up with the paper and fall faster.
    for (int i = 0; i < count / 3; ++i) {
        ParticleSpawn sparkle;
        sparkle.look = ParticleLook::Spark;
        sparkle.realTime = true;
        sparkle.position = centre + across * random_.between(-0.4f, 0.4f) * width + Vec3{0.f, 0.3f, 0.f};
        sparkle.velocity = (random_.flatDirection() * random_.between(0.5f, 2.5f) +
                            Vec3{0.f, random_.between(5.f, 9.f), 0.f}) *
                           lift;
        sparkle.life = random_.between(0.8f, 1.4f);
        sparkle.startSize = sparkle.endSize = random_.between(0.04f, 0.07f);
        sparkle.colour = kGold;
        sparkle.gravity = 9.f;
        sparkle.drag = 1.2f;
        field->emit(sparkle);
    }
}

void ParkCelebration::rocket(Vec3 at, float delay) {
    // A ring of sparks bursting high over the lot.
    const Vec3 burst = at + Vec3{0.f, random_.between(5.f, 7.5f), 0.f};
    // Draws from the first four colours only, so the order of kPaper matters here. It is drawn
    // once, giving the whole burst one tint.
    const Colour tint = kPaper[static_cast<std::size_t>(random_.next() * 4.f) % 4];
    for (int i = 0; i < 40; ++i) {
        ParticleSpawn spark;
        spark.look = ParticleLook::Spark;
        spark.realTime = true;
        spark.position = burst;
        spark.delay = delay;
        // The small upward nudge keeps a draw at the exact centre of the ball from normalizing a
        // zero vector.
        spark.velocity = glm::normalize(random_.inBall() + Vec3{0.f, 1e-3f, 0.f}) * random_.between(4.f, 6.f);
        spark.life = random_.between(1.f, 1.6f);
        spark.startSize = spark.endSize = 0.07f;
        spark.colour = tint;
        spark.gravity = 3.f;
        spark.drag = 1.8f;
        field->emit(spark);
    }
}

}  // namespace quendrel
