#pragma once
// What a way of parking says of the car in play, for the HUD's hint line: the
// correction its own check asks for, or nothing while the car touches no bay.
#include <optional>

#include "game/parking/BayLineUp.hpp"

namespace quendrel {

class SceneObject;

class ParkingJudge {
public:
    virtual std::optional<ParkHint> parkingHint(const SceneObject& car) const = 0;

protected:
    ~ParkingJudge() = default;
};

}  // namespace quendrel
