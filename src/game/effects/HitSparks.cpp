/*
 * Turns the start of a contact with something tagged "Obstacle" or "Cars" into one shower of
 * sparks and dust. The physics step keeps the body's velocity, the contact handler measures it
 * against the other body's along the contact normal, and the resulting strength sets how many
 * particles fly, how fast, and how large the dust grows. With no body linked the kept velocity
 * stays zero, so only the other body's motion counts.
 */
#include "game/effects/HitSparks.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.hpp"
#include "engine/core/SceneObject.hpp"
#include "engine/physics/Collider.hpp"
#include "game/vehicle/CarController.hpp"

namespace quendrel {

float HitSparks::strengthOf(float closingSpeed) {
    return std::clamp((closingSpeed - kSoftestHit) / (kHardestHit - kSoftestHit), 0.f, 1.f);
}

int HitSparks::sparksFor(float strength) { return 10 + static_cast<int>(std::lround(40.f * std::clamp(strength, 0.f, 1.f))); }

int HitSparks::puffsFor(float strength) { return 2 + static_cast<int>(std::lround(5.f * std::clamp(strength, 0.f, 1.f))); }

void HitSparks::onPhysicsStep() {
    if (const RigidBody* rb = body.get()) lastVelocity_ = rb->velocity();
}

void HitSparks::onContactStart(const Contact& contact) {
    const std::string& tag = contact.otherCollider ? contact.otherCollider->object().tag() : contact.otherTag();
    if (tag != "Obstacle" && tag != "Cars") return;
    // The car in play shows the hit; a parked car it runs into stays quiet.
    const CarController* controller = object().get<CarController>();
    if (!controller || !controller->isActiveAndEnabled()) return;
    const double now = runtime().clock().gameTime();
    // A negative time means no shower yet, so a hit in the first quarter second of game time still
    // shows. Touches dropped here do not restart the wait.
    if (lastBurst_ >= 0.0 && now - lastBurst_ < kQuietSeconds) return;
    Vec3 other{0.f};
    if (contact.otherObject)
        if (const RigidBody* rb = contact.otherObject->get<RigidBody>()) other = rb->velocity();
    Vec3 normal = contact.normal;
    // Negated so that a NaN length also falls back to straight up; normalizing a zero vector would
    // divide by zero.
    if (!(glm::length(normal) > 1e-4f)) normal = Vec3{0.f, 1.f, 0.f};
    normal = glm::normalize(normal);
    // Away from what was hit, toward the car, whichever way the report gives it.
    Vec3 toCar = object().position() - contact.point;
    // Only the horizontal side decides the flip, so the height of the contact point against the
    // car's origin cannot turn the normal round.
    toCar.y = 0.f;
    if (glm::dot(normal, toCar) < 0.f) normal = -normal;
    // Speed along the wall does not count. Closing at 1 m/s gives (1 - 0.3) / 5.7 = 0.12, hence 15
    // sparks and 3 puffs, however fast the car scrapes past.
    const float closing = std::fabs(glm::dot(lastVelocity_ - other, normal));
    lastBurst_ = now;
    burst(contact.point, normal, strengthOf(closing));
}

void HitSparks::burst(Vec3 point, Vec3 normal, float strength) {
    EffectField* f = field.get();
    if (!f || !f->enabled()) return;
    const float s = std::clamp(strength, 0.f, 1.f);
    const int sparks = sparksFor(s);
    for (int i = 0; i < sparks; ++i) {
        ParticleSpawn spark;
        spark.look = ParticleLook::Spark;
        spark.position = point + random_.inBall() * 0.08f;
        const Vec3 spray = glm::normalize(normal * 0.8f + random_.inBall() + Vec3{0.f, 0.55f, 0.f});
        spark.velocity = spray * random_.between(2.f, 5.f) * (0.55f + 0.9f * s);
        spark.life = random_.between(0.3f, 0.75f);
        spark.startSize = spark.endSize = random_.between(0.05f, 0.09f);
        const float heat = random_.next();
        spark.colour = Colour{1.f, 0.45f + 0.35f * heat, 0.1f + 0.15f * heat, 1.f};
        spark.gravity = 9.8f;
        spark.drag = 0.8f;
        f->emit(spark);
    }
    // Grit knocked off the bodywork and the ground.
    const int puffs = puffsFor(s);
    for (int i = 0; i < puffs; ++i) {
        ParticleSpawn dust;
        dust.look = ParticleLook::Smoke;
        // Raised to at least 0.3 before the scatter of up to 0.2, so a puff starts no lower than
        // 0.1 above height zero.
        dust.position = Vec3{point.x, std::max(point.y, 0.3f), point.z} + random_.inBall() * 0.2f;
        dust.velocity = normal * random_.between(0.3f, 1.2f) + random_.flatDirection() * 0.3f + Vec3{0.f, 0.4f, 0.f};
        dust.life = random_.between(0.9f, 1.5f);
        dust.startSize = 0.3f + 0.2f * s;
        dust.endSize = random_.between(1.1f, 1.6f) * (0.7f + 0.6f * s);
        dust.colour = Colour{0.72f, 0.66f, 0.56f, 0.4f + 0.2f * s};
        dust.gravity = -0.1f;
        dust.drag = 2.f;
        f->emit(dust);
    }
}

}  // namespace quendrel
