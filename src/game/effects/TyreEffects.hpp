#pragma once
// What a player car's tyres leave behind: puffs of smoke from the driven
// wheels when it pulls away hard, stops hard or slides, and dark marks on the
// ground from every tyre that locks or slides. It reads the car's motion each
// physics step (TyreSlip) while the car is in play, and makes nothing when the
// effects are off (graphics "Low").
#include <array>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/physics/RigidBody.hpp"
#include "engine/physics/VehicleWheel.hpp"
#include "engine/view/EffectField.hpp"
#include "engine/view/SkidTrack.hpp"
#include "game/effects/EffectRandom.hpp"
#include "game/effects/TyreSlip.hpp"

namespace quendrel {

class TyreEffects : public Cloneable<TyreEffects> {
public:
    static constexpr int kWheels = 4;
    // Puffs a second from each smoking wheel at full slip.
    static constexpr float kPuffsPerSecond = 28.f;

    Ref<EffectField> field;
    Ref<RigidBody> body;
    std::array<Ref<VehicleWheel>, kWheels> wheels;
    float tyreWidth = 0.3f;

    const TyreSlip& slip() const { return meter_.last(); }

    void onPhysicsStep() override;

private:
    bool inPlay() const;
    void smoke(const VehicleWheel& wheel, int index, float amount, const Vec3& velocity, float dt);
    void stop();

    TyreSlipMeter meter_;
    std::array<SkidTrack, kWheels> tracks_{};
    std::array<float, kWheels> puffsDue_{};
    EffectRandom random_{0x51ed270bu};
};

}  // namespace quendrel
