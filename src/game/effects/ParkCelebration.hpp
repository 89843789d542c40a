#pragma once
// A park celebrated over its bay: the bay's outline flashes and a burst of
// confetti and gold sparkles goes up from it; the level's last car gets a
// bigger burst with sparkles bursting overhead. The park fanfare calls it at
// each park. The celebration plays in real time, on through the level-complete
// panel that stops game time; with the effects off it makes nothing.
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/Ref.hpp"
#include "engine/view/EffectField.hpp"
#include "game/effects/EffectRandom.hpp"

namespace quendrel {

class ParkingSpot;

class ParkCelebration : public Cloneable<ParkCelebration> {
public:
    static constexpr int kParkConfetti = 80;
    static constexpr int kLevelConfetti = 260;
    static constexpr int kLevelRockets = 4;
    // A bay further than this from the parked car is not its bay.
    static constexpr float kBayReach = 4.f;

    Ref<EffectField> field;

    void celebrate(const SceneObject* car, bool levelDone);
    // The bay the car stands in, if any.
    const ParkingSpot* bayOf(const SceneObject& car);

    void onCreate() override;

private:
    void flash(Vec3 centre, Vec3 along, float width, float length, bool levelDone);
    void confetti(Vec3 centre, Vec3 along, float width, float length, int count, float lift);
    void rocket(Vec3 at, float delay);

    EffectRandom random_{0x68e31da4u};
    std::vector<ParkingSpot*> spots_;  // kept, so a park asks for no memory
};

}  // namespace quendrel
