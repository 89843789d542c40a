#pragma once
// A hit shows where it happened: sparks fly from the point of contact and a
// puff of dust rises there, more and faster the harder the car struck. The
// strength is the speed at which the car closed on what it hit, from its
// velocity before the step that brought the touch. It shows the hits that cost
// health (obstacles and other cars) and makes nothing with the effects off.
#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/Contact.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/view/EffectField.hpp"
#include "game/effects/EffectRandom.hpp"

namespace quendrel {

class HitSparks : public Cloneable<HitSparks> {
public:
    // Closing speeds (m/s) from a touch to a full-strength crash.
    static constexpr float kSoftestHit = 0.3f;
    static constexpr float kHardestHit = 6.f;
    // Touches this soon after a shower make no new one (a scrape along a wall).
    static constexpr double kQuietSeconds = 0.25;

    Ref<EffectField> field;
    Ref<RigidBody> body;

    // 0 (a touch) to 1 (a crash) for a closing speed.
    static float strengthOf(float closingSpeed);
    static int sparksFor(float strength);
    static int puffsFor(float strength);

    // A shower of the given strength at a point; normal points away from what was hit.
    void burst(Vec3 point, Vec3 normal, float strength);

    void onPhysicsStep() override;
    void onContactStart(const Contact& contact) override;

private:
    Vec3 lastVelocity_{0.f};
    double lastBurst_ = -1.0;
    EffectRandom random_{0x2545f491u};
};

}  // namespace quendrel
